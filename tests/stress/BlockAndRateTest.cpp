// Every product at every common sample rate and in every bus layout gives finite output, and the same
// sound whatever lengths the host's blocks have: empty, single samples, odd, changing from block to
// block and longer than the length it announced when preparing.
#include "StressRig.h"

#include "dsp/amp/AmpProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr int preparedBlock = 256;
constexpr double renderSeconds = 0.4;
// A difference of a thousandth of the signal's energy is -30 dB: far below anything audible, far above
// rounding, and far below what a dropped, repeated or misplaced block of samples gives.
constexpr double sameSoundRatio = 1e-3;

constexpr float audibleLevel = 0.01f; // -40 dB of full scale: any amp at its defaults plays far louder

const double sampleRates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};

// Each pattern repeats over the whole render; the reference plays blocks of the prepared length.
struct BlockPattern
{
    const char* name;
    std::vector<int> lengths;
};
const BlockPattern patterns[] = {
    {"single samples between empty blocks", {1, 0, 1, 0, 3}},
    {"odd lengths", {77, 13, 255, 1, 101}},
    {"changing lengths", {128, 0, 333, 64, 17, 256, 999}},
    {"longer than prepared", {8192, 5000, 300}},
};

class BlockAndRate : public ::testing::TestWithParam<double>
{
};

// A product whose voices are not trained yet is silent, and its sound cannot be compared.
bool hasTrainedVoices(TonedialProcessorBase& processor)
{
    constexpr juce::uint32 ampNode = 5;
    auto node = processor.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{ampNode});
    auto* amp = node != nullptr ? dynamic_cast<AmpProcessor*>(node->getProcessor()) : nullptr;
    if (amp == nullptr)
        return false;
    for (int voice = 0; voice < amp->getChain(0).getNumModels(); ++voice)
        if (!amp->getChain(0).getEngine(voice).getLoadError().empty())
            return false;
    return true;
}
} // namespace

TEST_P(BlockAndRate, EveryProductAndLayoutSoundsTheSameWhateverTheBlockLengths)
{
    const double rate = GetParam();
    const int samples = (int)(renderSeconds * rate);
    for (const auto& product : stress::products())
        for (const auto layout : stress::everyLayout)
        {
            const int channels = std::max(layout.inputs, layout.outputs);
            const auto input = stress::plucks(channels, samples, rate);
            const auto where = std::string(product.name) + " " + layout.name() + " at " + std::to_string((int)rate);

            auto referenceProcessor = stress::makePrepared(product, layout, rate, preparedBlock);
            if (!hasTrainedVoices(*referenceProcessor))
                continue;
            juce::AudioBuffer<float> reference;
            reference.makeCopyOf(input);
            const int steady[] = {preparedBlock};
            stress::render(*referenceProcessor, reference, steady);
            if (!stress::allFinite(reference) || reference.getMagnitude(0, samples) <= audibleLevel)
            {
                ADD_FAILURE() << where << ": the reference is not finite or silent, peak "
                              << reference.getMagnitude(0, samples);
                continue;
            }

            for (const auto& pattern : patterns)
            {
                auto processor = stress::makePrepared(product, layout, rate, preparedBlock);
                juce::AudioBuffer<float> output;
                output.makeCopyOf(input);
                stress::render(*processor, output, pattern.lengths);
                EXPECT_TRUE(stress::allFinite(output)) << where << ", " << pattern.name;
                EXPECT_LT(stress::errorToSignal(reference, output), sameSoundRatio) << where << ", " << pattern.name;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(SampleRates, BlockAndRate, ::testing::ValuesIn(sampleRates),
                         [](const auto& rateInfo) { return std::to_string((int)rateInfo.param) + "Hz"; });

TEST(BlockAndRate, ARatePreparedAfterAnotherSoundsAsAFreshInstance)
{
    // Hosts re-prepare a running instance when the project's rate changes.
    constexpr double firstRate = 44100.0, secondRate = 96000.0;
    const int samples = (int)(renderSeconds * secondRate);
    for (const auto& product : stress::products())
    {
        const stress::Layout layout{1, 2};
        auto fresh = stress::makePrepared(product, layout, secondRate, preparedBlock);
        auto moved = stress::makePrepared(product, layout, firstRate, preparedBlock);
        juce::AudioBuffer<float> warmUp = stress::plucks(2, (int)(renderSeconds * firstRate), firstRate);
        const int steady[] = {preparedBlock};
        stress::render(*moved, warmUp, steady);
        moved->releaseResources();
        moved->prepareToPlay(secondRate, preparedBlock);

        auto expected = stress::plucks(2, samples, secondRate);
        auto actual = stress::plucks(2, samples, secondRate);
        stress::render(*fresh, expected, steady);
        stress::render(*moved, actual, steady);
        ASSERT_TRUE(stress::allFinite(actual)) << product.name;
        // The reverb and delay may still ring from the first rate's notes in the first half second.
        const int tail = samples / 2;
        juce::AudioBuffer<float> expectedEnd(expected.getArrayOfWritePointers(), 2, samples - tail, tail);
        juce::AudioBuffer<float> actualEnd(actual.getArrayOfWritePointers(), 2, samples - tail, tail);
        EXPECT_LT(stress::errorToSignal(expectedEnd, actualEnd), sameSoundRatio) << product.name;
    }
}
