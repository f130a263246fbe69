/*
 * Checks a gain and polarity processor sample by sample against a known input, then its saved
 * state. The Gainer helper owns a prepared processor, sets its parameters the way a host does,
 * through normalised values, and run() sends one block through it. Since input() can be computed
 * again for any channel and index, a test compares the output with input times a factor and needs
 * no copy of the signal. The state tests feed in both saved blocks and hand-written XML text.
 */
#include "dsp/gainer/GainerProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr int numSamples = 64;

struct Gainer
{
    // Gain runs from -12 to 12 dB in steps of 0.1 with no skew, and starts at 0 dB, where the
    // output equals the input.
    Gainer() : gainer({-12.0f, 12.0f, 0.1f, 1.0f}, 0.0f) { gainer.prepareToPlay(48000.0, numSamples); }

    void setDb(float db)
    {
        // The host interface takes 0 to 1, so decibels are mapped first: 6 dB becomes (6 + 12) /
        // 24 = 0.75.
        gainer.getGainParameter().setValueNotifyingHost(gainer.getGainParameter().convertTo0to1(db));
    }
    void setFlip(bool on) { gainer.getFlipPolarityParameter().setValueNotifyingHost(on ? 1.0f : 0.0f); }

    // A stereo ramp through the gainer; returns the processed buffer.
    juce::AudioBuffer<float> run()
    {
        juce::AudioBuffer<float> buffer(2, numSamples);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample(c, i, input(c, i));
        juce::MidiBuffer midi;
        gainer.processBlock(buffer, midi);
        return buffer;
    }

    // The channels differ in size and sign, so a swap or a lost polarity shows. The index is
    // shifted by one because sin(0) would make sample 0 zero, and a test of the very first sample
    // would then prove nothing.
    static float input(int channel, int i) { return (channel == 0 ? 0.5f : -0.25f) * std::sin(0.1f * float(i + 1)); }

    tw::GainerProcessor gainer;
};

struct GainCase
{
    float db;
    bool flip;
    bool bypass;
    float expectedFactor; // from 10^(dB/20), negated when flipped, 1 when bypassed
};

class GainerGain : public testing::TestWithParam<GainCase>
{
};

TEST_P(GainerGain, ScalesByTheDecibelGainAndPolarity)
{
    const auto& c = GetParam();
    Gainer g;
    g.setDb(c.db);
    g.setFlip(c.flip);
    // Set last but independent of the others: the case with -12 dB, flip and bypass expects factor
    // 1, so bypass overrides both gain and polarity.
    g.gainer.getBypassParameter()->setValueNotifyingHost(c.bypass ? 1.0f : 0.0f);
    const auto out = g.run();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_NEAR(out.getSample(ch, i), Gainer::input(ch, i) * c.expectedFactor, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P(DecibelsAndPolarity, GainerGain,
                         testing::Values(GainCase{0.0f, false, false, 1.0f},
                                         GainCase{-12.0f, false, false, 0.25118864f},
                                         GainCase{6.0f, false, false, 1.9952623f}, GainCase{0.0f, true, false, -1.0f},
                                         GainCase{-12.0f, true, false, -0.25118864f},
                                         GainCase{-12.0f, true, true, 1.0f}));

TEST(Gainer, AGainChangeAppliesAtTheNextBlockWithoutARamp)
{
    Gainer g;
    // A block at 0 dB first, so that a smoothed gain would have an old value to start from. Sample
    // 0 is 0.0499 at the old gain and must be 0.0125 at once; a ramp would leave it near 0.05.
    g.run();
    g.setDb(-12.0f);
    const auto out = g.run();
    EXPECT_NEAR(out.getSample(0, 0), Gainer::input(0, 0) * 0.25118864f, 1.0e-7f);
}

TEST(Gainer, BadSamplesBecomeSilenceAndTheNextBlockIsClean)
{
    Gainer g;
    juce::AudioBuffer<float> buffer(2, numSamples);
    buffer.clear();
    buffer.setSample(0, 3, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample(1, 5, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    g.gainer.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 3), 0.0f);
    EXPECT_EQ(buffer.getSample(1, 5), 0.0f);
    // Checked on the same processor at 0 dB, so the samples must come back unchanged.
    EXPECT_NEAR(g.run().getSample(0, 10), Gainer::input(0, 10), 1.0e-7f);
}

TEST(Gainer, StateRoundTripKeepsGainAndPolarity)
{
    Gainer first;
    first.setDb(-7.5f);
    first.setFlip(true);
    juce::MemoryBlock saved;
    first.gainer.getStateInformation(saved);

    Gainer second;
    // The second gainer starts at 0 dB with normal polarity, so both values below can only come
    // from the saved block.
    second.gainer.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_FLOAT_EQ(second.gainer.getGainParameter().get(), -7.5f);
    EXPECT_TRUE(second.gainer.getFlipPolarityParameter().get());
}

TEST(Gainer, DamagedOrPartialStateFallsBackSafely)
{
    // Starts from 3 dB, which is neither the default 0 nor an end of the range, so a kept setting
    // can be told from a reset or a clamped one. The length leaves out the terminating zero. The
    // returned pointer lives to the end of the full expression, long enough for the chained get().
    const auto restore = [](const char* text)
    {
        auto g = std::make_unique<Gainer>();
        g->setDb(3.0f);
        g->gainer.setStateInformation(text, static_cast<int>(std::strlen(text)));
        return g;
    };
    // Not a number, not finite, out of range or missing: the current setting stays.
    EXPECT_FLOAT_EQ(restore("<Gainer gainDB=\"nan\"/>")->gainer.getGainParameter().get(), 3.0f);
    // A clamped value would read -12 here; the whole value is refused instead.
    EXPECT_FLOAT_EQ(restore("<Gainer gainDB=\"-300\"/>")->gainer.getGainParameter().get(), 3.0f);
    EXPECT_FLOAT_EQ(restore("<Gainer gainDB=\"loud\"/>")->gainer.getGainParameter().get(), 3.0f);
    // The one valid gain in the list: it shows that this text form is really read, so the kept 3
    // dB elsewhere means a refusal.
    EXPECT_FLOAT_EQ(restore("<Gainer gainDB=\"-7.5\"/>")->gainer.getGainParameter().get(), -7.5f);
    EXPECT_FLOAT_EQ(restore("<Gainer flipPolarity=\"1\"/>")->gainer.getGainParameter().get(), 3.0f);
    EXPECT_FLOAT_EQ(restore("not xml")->gainer.getGainParameter().get(), 3.0f);
}
} // namespace
