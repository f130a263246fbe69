// The products' saved state through their bundles, as hosts save and restore it: the component's state
// (IComponent::getState and setState) and the controller's copy of it (IEditController::setComponentState).

#include "TestSignals.h"
#include "Watchdog.h"

#if defined(TONEDIAL_KELVOR_BUNDLE) || defined(TONEDIAL_QLX_BUNDLE) || defined(TONEDIAL_OSTREL_BUNDLE)

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace tonedial::host::testing
{
namespace
{

constexpr double rate = 48000.0;
constexpr int block = 256;

struct Bundle
{
    // Also ends the parameterised test's name, so GoogleTest needs it unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* path;
};

// The #if near the top of the file leaves at least one entry here; an array without elements would
// not be valid C++.
const Bundle bundles[] = {
#ifdef TONEDIAL_KELVOR_BUNDLE
    {"Kelvor", TONEDIAL_KELVOR_BUNDLE},
#endif
#ifdef TONEDIAL_QLX_BUNDLE
    {"QLX", TONEDIAL_QLX_BUNDLE},
#endif
#ifdef TONEDIAL_OSTREL_BUNDLE
    {"Ostrel", TONEDIAL_OSTREL_BUNDLE},
#endif
};

bool isStepped(const juce::AudioProcessorParameter& p)
{
    // With two steps or more, the divisions by the last step's index in stepMeant and hostValue
    // cannot divide by zero. JUCE gives a parameter without real steps a huge step count by
    // default, which the upper bound turns away.
    return p.isDiscrete() && p.getNumSteps() >= 2 && p.getNumSteps() < 1000;
}

// The value of the step nearest to `normalised`, for `steps` of 2 or more. With three steps the
// last index is 2, so 0.6 becomes 1.2, rounds to 1 and comes back as 0.5.
float stepMeant(float normalised, int steps)
{
    const auto last = static_cast<float>(steps - 1);
    return std::round(normalised * last) / last;
}

// For a switch or a choice mostly a value between two steps, as automation curves send them.
float hostValue(const juce::AudioProcessorParameter& p, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (!isStepped(p))
        return unit(random);
    const int last = p.getNumSteps() - 1;
    const int step = std::uniform_int_distribution<int>(0, last)(random);
    // The offset stays under half a step, so rounding still finds the chosen step. With five
    // steps, step 2 is sent as 0.3775 to 0.6225, which is 1.51 to 2.49 steps and rounds to 2.
    const float offset = std::uniform_real_distribution<float>(-0.49f, 0.49f)(random) / static_cast<float>(last);
    // An offset can push the first step below 0 or the last above 1; clamping puts it exactly on
    // that step.
    return std::clamp(static_cast<float>(step) / static_cast<float>(last) + offset, 0.0f, 1.0f);
}

// Sets every parameter in a random order and plays a block, so that both the controller and the processor
// have the values. Returns what was sent, in host order.
std::vector<float> setAllInRandomOrder(HostedPlugin& plugin, std::mt19937& random)
{
    const auto& list = plugin.instance().getParameters();
    std::vector<int> order(static_cast<size_t>(list.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Order and values come from the one generator, so with the same standard library a seed
    // repeats the whole sequence.
    std::shuffle(order.begin(), order.end(), random);
    std::vector<float> sent(order.size());
    for (const int i : order)
    {
        // Stored under the parameter's own index and not its place in the shuffle, so the result
        // lines up with valuesOf.
        sent[static_cast<size_t>(i)] = hostValue(*list[i], random);
        list[i]->setValue(sent[static_cast<size_t>(i)]);
    }
    plugin.process(sine(plugin.inputChannels(), block, 220.0, rate, 0.1f));
    return sent;
}

std::vector<float> valuesOf(HostedPlugin& plugin)
{
    std::vector<float> values;
    for (auto* p : plugin.instance().getParameters())
        values.push_back(p->getValue());
    return values;
}

class ProductState : public ::testing::TestWithParam<Bundle>
{
};

// For each seed: set everything, note what the plug-in holds, save, overwrite with other values,
// restore and compare. The instance is kept between seeds, so a later round starts from the values
// the earlier one left behind.
TEST_P(ProductState, EveryParameterComesBackThroughTheComponentAndController)
{
    auto plugin = loadOrFail(juce::File(GetParam().path), rate, block);
    ASSERT_NE(plugin, nullptr);
    plugin->prepare(rate, block);
    const auto& list = plugin->instance().getParameters();
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        std::mt19937 random(seed);
        const auto sent = setAllInRandomOrder(*plugin, random);
        // A host reads its parameters back from the controller after a restore; one restore of the
        // state as it stands shows the values the plug-in holds.
        plugin->setComponentState(plugin->componentState());
        const auto before = valuesOf(*plugin);
        for (int i = 0; i < list.size(); ++i)
        {
            if (isStepped(*list[i]))
            {
                // Exact equality: a stepped value must have snapped to its step, not stayed where
                // the host sent it. Continuous parameters are not compared with what was sent,
                // only before against after the restore.
                EXPECT_EQ(before[static_cast<size_t>(i)],
                          stepMeant(sent[static_cast<size_t>(i)], list[i]->getNumSteps()))
                    << list[i]->getName(64).toStdString() << " sent " << sent[static_cast<size_t>(i)];
            }
        }

        // Odd seeds go through the whole host state (component and controller), even ones through the
        // component's block alone.
        const bool whole = seed % 2 == 1;
        const auto saved = whole ? plugin->state() : plugin->componentState();
        // The generator has moved on, so this draws new values. Without them a restore that did
        // nothing would pass the comparison below.
        setAllInRandomOrder(*plugin, random);
        if (whole)
            plugin->setState(saved);
        else
            plugin->setComponentState(saved);

        const auto after = valuesOf(*plugin);
        for (int i = 0; i < list.size(); ++i)
            EXPECT_NEAR(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)], 1.0e-6f)
                << list[i]->getName(64).toStdString() << ", seed " << seed;
    }
}

// Plays 1024 samples of a sine and looks at each output sample. The finite check is needed beside
// the bound, because a NaN compares false with 100 and would pass.
bool playsFinitelyAndBounded(HostedPlugin& plugin)
{
    const auto output = plugin.process(sine(plugin.inputChannels(), 4 * block, 110.0, rate, 0.3f));
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            if (!std::isfinite(output.getSample(channel, i)) || std::abs(output.getSample(channel, i)) > 100.0f)
                return false;
    return true;
}

// The component's block with the plug-in's own document replaced, the wrapper's trailer kept.
juce::MemoryBlock withDocument(const juce::MemoryBlock& component, const juce::XmlElement& document)
{
    // copyXmlToBinary writes a four-byte marker, a four-byte little-endian text length, the text
    // and a closing zero that the length leaves out, hence the + 1. A text of 100 bytes puts the
    // trailer at 8 + 101 = 109.
    constexpr size_t headerBytes = 8;
    const auto textBytes =
        static_cast<size_t>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(component.getData()) + 4)) + 1;
    juce::MemoryBlock damaged;
    // This writes a new header too, so the length fits the changed document and the trailer
    // follows its closing zero.
    juce::AudioProcessor::copyXmlToBinary(document, damaged);
    // Also keeps the unsigned subtraction below from wrapping when nothing follows the document.
    if (headerBytes + textBytes < component.getSize())
        damaged.append(static_cast<const char*>(component.getData()) + headerBytes + textBytes,
                       component.getSize() - headerBytes - textBytes);
    return damaged;
}

// All the damaged blocks are made first from one good state, then given to the same instance in
// turn. The good state is not restored between them, so each block meets whatever the one before
// left.
TEST_P(ProductState, ADamagedComponentStateNeitherHangsNorStopsThePlugInPlaying)
{
    auto plugin = loadOrFail(juce::File(GetParam().path), rate, block);
    ASSERT_NE(plugin, nullptr);
    plugin->prepare(rate, block);
    const auto good = plugin->componentState();
    const auto document = juce::AudioProcessor::getXmlFromBinary(good.getData(), static_cast<int>(good.getSize()));
    ASSERT_NE(document, nullptr);

    std::vector<std::pair<std::string, juce::MemoryBlock>> damaged;
    int index = 0;
    for (auto* filter : document->getChildByName("FILTERGRAPH")->getChildWithTagNameIterator("FILTER"))
    {
        juce::ignoreUnused(filter);
        // JUCE's text form of a MemoryBlock is a byte count, a dot and the encoded characters. The
        // last three give a negative count, a count of 12 with four characters, and a very large
        // count with four.
        for (const char* text : {"", "-1.", "12.AAAA", "99999999.QUJD"})
        {
            // A new copy for each text, so a block has one damaged module and the others intact.
            juce::XmlElement copy(*document);
            // getChildElement counts children of any tag while the loop visits FILTER elements, so
            // `index` names the same element only while these come first in FILTERGRAPH.
            auto* state = copy.getChildByName("FILTERGRAPH")->getChildElement(index)->getChildByName("STATE");
            state->deleteAllTextElements();
            state->addTextElement(text);
            damaged.emplace_back("module " + std::to_string(index) + " state \"" + text + "\"",
                                 withDocument(good, copy));
        }
        ++index;
    }
    // Nothing at all, part of the header, the header without text, half the block, and all but the
    // last byte.
    for (const size_t cut : {size_t{0}, size_t{3}, size_t{8}, good.getSize() / 2, good.getSize() - 1})
        damaged.emplace_back("cut to " + std::to_string(cut) + " bytes", juce::MemoryBlock(good.getData(), cut));
    juce::Random random(5);
    for (int n = 0; n < 8; ++n)
    {
        auto bytes = good;
        // From 1 change at n = 0 up to 29 at n = 7. A position can be drawn twice or get the byte
        // it had, so these are upper limits.
        for (int flips = 0; flips < 1 + n * 4; ++flips)
            bytes[static_cast<size_t>(random.nextInt(static_cast<int>(bytes.getSize())))] =
                static_cast<char>(random.nextInt(256));
        damaged.emplace_back("bytes changed (" + std::to_string(n) + ")", bytes);
    }
    juce::MemoryBlock noise(5000);
    random.fillBitsRandomly(noise.getData(), noise.getSize());
    damaged.emplace_back("random bytes", noise);

    for (const auto& [what, bytes] : damaged)
    {
        {
            // The inner braces end the watchdog's life before playback, so its ten seconds cover
            // one setComponentState.
            const Watchdog watchdog(std::chrono::seconds(10),
                                    std::string(GetParam().name) + ": IComponent::setState with " + what);
            plugin->setComponentState(bytes);
        }
        EXPECT_TRUE(playsFinitelyAndBounded(*plugin)) << what;
    }
    plugin->setComponentState(good);
    EXPECT_TRUE(playsFinitelyAndBounded(*plugin));
}

INSTANTIATE_TEST_SUITE_P(Products, ProductState, ::testing::ValuesIn(bundles),
                         [](const auto& each) { return std::string(each.param.name); });

} // namespace
} // namespace tonedial::host::testing
#endif
