// Every parameter of every product comes back from a saved project as it read when the project was saved,
// whatever order the host changed them in and whatever it sent between the steps of a switch or a choice.
#include "variants/first/TonedialProcessor.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
struct Product
{
    const char* name;
    juce::AudioProcessor* (*create)();
};

const Product products[] = {
    {"Kelvor", first::createPluginFilter}, {"QLX", second::createPluginFilter}, {"Ostrel", third::createPluginFilter}};

// The step a normalised value means for a parameter of `steps` steps: the nearest of 0, 1/(steps-1), ... 1.
float stepMeant(float normalised, int steps)
{
    const auto last = (float)(steps - 1);
    return std::round(normalised * last) / last;
}

// A host's value for the parameter: for a switch or a choice, one between two steps about as often as one on
// a step, so that both halves of every step are tried.
float hostValue(const juce::AudioProcessorParameter& p, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (!p.isDiscrete() || p.getNumSteps() < 2)
        return unit(random);
    const int last = p.getNumSteps() - 1;
    const int step = std::uniform_int_distribution<int>(0, last)(random);
    if (unit(random) < 0.3f)
        return (float)step / (float)last;
    const float offset = std::uniform_real_distribution<float>(-0.49f, 0.49f)(random) / (float)last;
    return std::clamp((float)step / (float)last + offset, 0.0f, 1.0f);
}

// Sets every parameter, in a random order, as the VST3 wrapper does for a host's change.
void setAllInRandomOrder(juce::AudioProcessor& processor, std::mt19937& random)
{
    auto list = processor.getParameters();
    std::shuffle(list.begin(), list.end(), random);
    for (auto* p : list)
        p->setValueNotifyingHost(hostValue(*p, random));
}

juce::String idOf(const juce::AudioProcessorParameter& p)
{
    if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*>(&p))
        return withId->paramID;
    return p.getName(64);
}

class ParameterRestore : public ::testing::TestWithParam<Product>
{
};

TEST_P(ParameterRestore, EveryParameterReadsBackWhatItReadWhenSaved)
{
    std::unique_ptr<juce::AudioProcessor> processor(GetParam().create());
    processor->setRateAndBufferSizeDetails(48000.0, 256);
    processor->prepareToPlay(48000.0, 256);
    const auto& list = processor->getParameters();
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        std::mt19937 random(seed);
        setAllInRandomOrder(*processor, random);
        std::vector<float> before;
        for (auto* p : list)
            before.push_back(p->getValue());

        juce::MemoryBlock saved;
        processor->getStateInformation(saved);
        setAllInRandomOrder(*processor, random);
        processor->setStateInformation(saved.getData(), (int)saved.getSize());

        for (int i = 0; i < list.size(); ++i)
        {
            const auto& p = *list[i];
            EXPECT_NEAR(p.getValue(), before[(size_t)i], 1.0e-6f) << idOf(p) << ", seed " << seed;
            if (p.isDiscrete() && p.getNumSteps() >= 2)
            {
                EXPECT_EQ(p.getValue(), stepMeant(p.getValue(), p.getNumSteps())) << idOf(p) << " between steps";
            }
        }
    }
}

TEST_P(ParameterRestore, AValueBetweenTheStepsOfASwitchOrChoiceReadsAsTheStepItMeans)
{
    std::unique_ptr<juce::AudioProcessor> processor(GetParam().create());
    for (auto* p : processor->getParameters())
    {
        if (!p->isDiscrete() || p->getNumSteps() < 2)
            continue;
        const float stepWidth = 1.0f / (float)(p->getNumSteps() - 1);
        for (const float fraction : {0.3f, 0.49f, 0.51f, 0.7f})
        {
            const float sent = std::min(1.0f, fraction * stepWidth);
            p->setValueNotifyingHost(sent);
            EXPECT_EQ(p->getValue(), stepMeant(sent, p->getNumSteps())) << idOf(*p) << " sent " << sent;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllProducts, ParameterRestore, ::testing::ValuesIn(products),
                         [](const auto& each) { return std::string(each.param.name); });
} // namespace
