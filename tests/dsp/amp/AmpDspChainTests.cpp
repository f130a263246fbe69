/*
 * Drives the amp chain with mono blocks and the amp processor with stereo buffers, both built on
 * two small seeded networks, and checks the sound and the getters. The chain tests create,
 * prepare, set and then process, because a model switch or knob move shows only once a block has
 * run. Blocks are 480 samples, 10 ms, so ramp and release times can be counted in blocks. The
 * processor tests go in through the bypass parameter or the state tree instead.
 */
#include "TestAmpModels.h"

#include "dsp/amp/AmpDspChain.h"
#include "dsp/amp/AmpProcessor.h"
#include "dsp/amp/SoftClipper.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 480;

// The seeds are fixed, so two chains built from separate calls get the same networks and can be
// compared.
std::vector<AmpModelData> twoModels()
{
    return {test_models::makeModel(11), test_models::makeModel(12)};
}

void fillSine(std::vector<float>& block, int blockIndex, float amplitude = 0.3f, double hz = 220.0)
{
    for (size_t i = 0; i < block.size(); ++i)
        block[i] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz *
                                                    static_cast<double>(blockIndex * block.size() + i) / hostRate));
}

double rms(const std::vector<float>& x)
{
    double sum = 0.0;
    for (const float v : x)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}
} // namespace

TEST(SoftClip, IsLinearNearZeroAndFlatAtFifteenFourteenths)
{
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},   {15.0f / 14.0f, 1.0f}, {3.0f, 1.0f},
                                             {-2.0f, -1.0f}, {0.01f, 0.01f},        {-0.01f, -0.01f}};
    for (const auto& [x, y] : cases)
        EXPECT_NEAR(softClip(x), y, 1e-6f) << x;
    // Odd and rising up to the flat top.
    for (float x = 0.0f; x < 1.07f; x += 0.01f)
    {
        EXPECT_EQ(softClip(-x), -softClip(x));
        // The 1e-7 slack admits the last steps, where the curve levels out towards its corner at
        // 15/14, about 1.0714.
        EXPECT_LT(softClip(x), softClip(x + 0.01f) + 1e-7f);
    }
}

TEST(AmpDspChain, GateClosesAfterTheReleaseAndOpensAtFullLevel)
{
    auto chain = AmpDspChain::create(twoModels());
    chain->prepare(hostRate, blockSize);
    std::vector<float> block(blockSize);
    for (int b = 0; b < 20; ++b)
    {
        fillSine(block, b);
        chain->process(block.data(), blockSize);
    }

    // Zeros: the 5 ms release takes the level below 2^-23 within a few blocks; the block where it
    // does still runs, fading the output over 240 samples; after that blocks come out as zeros.
    int firstSilentBlock = -1;
    std::vector<float> previous;
    for (int b = 0; b < 40; ++b)
    {
        std::fill(block.begin(), block.end(), 0.0f);
        chain->process(block.data(), blockSize);
        const bool allZero = std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; });
        if (firstSilentBlock < 0 && allZero)
        {
            firstSilentBlock = b;
            // The block before ends on the gate's fade down to silence.
            EXPECT_EQ(previous.back(), 0.0f);
        }
        if (firstSilentBlock >= 0)
        {
            ASSERT_TRUE(allZero) << "block " << b;
        }
        previous = block;
    }
    // -1 would mean the gate never closed, and 0 that the sound was cut without a fade.
    ASSERT_GT(firstSilentBlock, 0);

    // Sound again: processed at once, with no fade-in.
    fillSine(block, 0, 0.3f, 1000.0);
    chain->process(block.data(), blockSize);
    // Measures the second half only, which leaves the chain 5 ms to settle; those 240 samples hold
    // five whole cycles of 1 kHz.
    EXPECT_GT(rms({block.begin() + blockSize / 2, block.end()}), 1e-3);
}

TEST(AmpDspChain, SwitchesModelsOnTheNextBlockAndIgnoresAnIndexOutsideTheList)
{
    auto chain = AmpDspChain::create(twoModels());
    chain->prepare(hostRate, blockSize);
    std::vector<float> block(blockSize);
    // With two models the valid indexes are 0 and 1. A switch takes effect in process, so the
    // index is read back after a block has run.
    chain->setAmpModel(2);
    chain->setAmpModel(-1);
    fillSine(block, 0);
    chain->process(block.data(), blockSize);
    EXPECT_EQ(chain->getCurrentModel(), 0);

    chain->setAmpModel(1);
    fillSine(block, 1);
    chain->process(block.data(), blockSize);
    EXPECT_EQ(chain->getCurrentModel(), 1);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return std::isfinite(v); }));
}

TEST(AmpDspChain, KnobRampsThroughTheChainAndSnapsAtOnce)
{
    auto chain = AmpDspChain::create(twoModels());
    // Snapped before prepare, so the ramp to 1 below has a known start of 0.
    chain->setKnob(0.0f, true);
    chain->prepare(hostRate, blockSize);
    std::vector<float> block(blockSize);
    chain->setKnob(1.0f, false);
    // Half the chain's 0.1 s ramp: the engines' targets are halfway.
    for (int b = 0; b < 5; ++b)
    {
        fillSine(block, b);
        chain->process(block.data(), blockSize);
    }
    // Five blocks are 2400 of the ramp's 4800 samples. A block moves the knob by 0.1, so a
    // tolerance of 0.03 catches an error of one block. Engine 1 is not the one playing, yet it has
    // to follow.
    EXPECT_NEAR(chain->getEngine(1).getKnobTarget(), 0.5f, 0.03f);
    // Twelve blocks in all make 120 ms, past the end of the ramp, so the target must be exactly 1.
    for (int b = 5; b < 12; ++b)
    {
        fillSine(block, b);
        chain->process(block.data(), blockSize);
    }
    EXPECT_EQ(chain->getEngine(0).getKnobTarget(), 1.0f);

    chain->setKnob(0.25f, true);
    fillSine(block, 12);
    chain->process(block.data(), blockSize);
    EXPECT_EQ(chain->getEngine(0).getKnobTarget(), 0.25f);
    EXPECT_EQ(chain->getEngine(1).getKnobTarget(), 0.25f);
}

TEST(AmpDspChain, RecoversFromBadSamplesAndSplitsLongBlocks)
{
    auto clean = AmpDspChain::create(twoModels());
    auto poisoned = AmpDspChain::create(twoModels());
    clean->prepare(hostRate, blockSize);
    poisoned->prepare(hostRate, blockSize);

    // The poisoned chain gets its signal in blocks three times the prepared length, with a NaN, an
    // infinity and an absurd value in the first.
    std::vector<float> cleanBlock(blockSize), longBlock(3 * blockSize);
    double cleanRms = 0.0, poisonedRms = 0.0;
    for (int b = 0; b < 30; b += 3)
    {
        for (int piece = 0; piece < 3; ++piece)
        {
            fillSine(cleanBlock, b + piece);
            // Copied before the clean chain runs, since process overwrites its block.
            std::copy(cleanBlock.begin(), cleanBlock.end(), longBlock.begin() + piece * blockSize);
            clean->process(cleanBlock.data(), blockSize);
        }
        if (b == 0)
        {
            // Samples 100, 600 and 1100 fall one in each 480-sample third, so each prepared-length
            // piece of the long block holds one bad value.
            longBlock[100] = std::numeric_limits<float>::quiet_NaN();
            longBlock[600] = std::numeric_limits<float>::infinity();
            longBlock[1100] = 1.0e30f;
        }
        poisoned->process(longBlock.data(), static_cast<int>(longBlock.size()));
        for (const float v : longBlock)
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 100.0f);
        // Overwritten on each pass, so the comparison after the loop uses block 29: the same 10 ms
        // in both chains, over 260 ms after the last bad value.
        cleanRms = rms(cleanBlock);
        poisonedRms = rms({longBlock.end() - blockSize, longBlock.end()});
    }
    EXPECT_NEAR(20.0 * std::log10(poisonedRms / cleanRms), 0.0, 0.5);
}

TEST(AmpProcessor, BypassLeavesTheBlockUntouched)
{
    AmpProcessor amp(twoModels());
    amp.prepareToPlay(hostRate, blockSize);
    // Half the normalized range already counts as on.
    amp.getBypassParameter()->setValueNotifyingHost(0.5f);
    juce::AudioBuffer<float> buffer(2, blockSize);
    std::vector<float> block(blockSize);
    fillSine(block, 0);
    for (int channel = 0; channel < 2; ++channel)
        buffer.copyFrom(channel, 0, block.data(), blockSize);
    juce::MidiBuffer midi;
    amp.processBlock(buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ(buffer.getSample(channel, i), block[static_cast<size_t>(i)]);
}

TEST(AmpProcessor, StatePropertiesReachBothChainsAndRoundTrip)
{
    AmpProcessor amp(twoModels());
    for (int c = 0; c < AmpProcessor::numChains; ++c)
    {
        EXPECT_EQ(amp.getChain(c).getClipperInputDb(), -3.0f);
        EXPECT_EQ(amp.getChain(c).getClipperOutputDb(), 3.0f);
    }
    // No block is processed before the getters are read, so a property change has to reach the
    // chains at once. Setting one value of a pair must leave its partner alone: the clipper input
    // stays at -3 dB.
    amp.getState().setProperty("ampDspOut", -6.0, nullptr);
    amp.getState().setProperty("ampClipperOut", 4.5, nullptr);
    for (int c = 0; c < AmpProcessor::numChains; ++c)
    {
        EXPECT_EQ(amp.getChain(c).getOutputGainDb(), -6.0f);
        EXPECT_EQ(amp.getChain(c).getInputGainDb(), 0.0f);
        EXPECT_EQ(amp.getChain(c).getClipperInputDb(), -3.0f);
        EXPECT_EQ(amp.getChain(c).getClipperOutputDb(), 4.5f);
    }

    juce::MemoryBlock saved;
    amp.getStateInformation(saved);
    // Built with the default gains, so -6 and 4.5 can come only from the saved bytes.
    AmpProcessor restored(twoModels());
    restored.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(restored.getChain(1).getOutputGainDb(), -6.0f);
    EXPECT_EQ(restored.getChain(1).getClipperOutputDb(), 4.5f);
}
