/*
 * Drives an equaliser through its property tree and judges it by the band getters and by the level
 * of a sine passed through it. Settings are written to getState() as named properties; the getters
 * are expected to show a change at once, while the sound and the design count are read after
 * processBlock has run. processSine makes the signal and peakOfLastHalf reduces it to one number,
 * leaving out the start, where the filters are still settling. prepareToPlay has to come before
 * processSine.
 */
#include "dsp/eq/SimpleEQProcessor.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

// The values are the band indices handed to the processor's getters, so their order must match its
// own numbering. The enum is unscoped, so they convert to int without a cast.
enum Band
{
    lowCut,
    lowShelf,
    lowMid,
    midMid,
    highMid,
    highShelf,
    highCut
};

// The phase starts at zero on each call and runs on across blocks through b * blockSize + i, so
// block edges add no jump. Both channels get the same sine; the right one is returned.
std::vector<float> processSine(tw::SimpleEQProcessor& eq, double hz, int blocks)
{
    std::vector<float> out;
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto x =
                0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * (b * blockSize + i) / sampleRate));
            buffer.setSample(0, i, x);
            buffer.setSample(1, i, x);
        }
        eq.processBlock(buffer, midi);
        out.insert(out.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + blockSize);
    }
    return out;
}

// With 20 blocks the signal has 9600 samples, so reading starts at 4800, after 0.1 s.
// std::max(peak, NaN) keeps peak, so a signal of nothing but NaN gives 0 and misses the expected
// level.
double peakOfLastHalf(const std::vector<float>& signal)
{
    double peak = 0.0;
    for (size_t i = signal.size() / 2; i < signal.size(); ++i)
        peak = std::max(peak, static_cast<double>(std::abs(signal[i])));
    return peak;
}
} // namespace

TEST(SimpleEQProcessor, ConstructorWritesTheDefaultSettings)
{
    tw::SimpleEQProcessor eq;
    const auto& state = eq.getState();
    // 19 numeric settings, then 7 on/off flags. Names are compared by index below, so the order of
    // the properties is fixed as well as their number.
    ASSERT_EQ(state.getNumProperties(), 26);
    const std::pair<const char*, double> expected[] = {
        {"lowCutFreq", 0.0},        {"lowCutQ", 1.0},          {"lowShelfFreq", 200.0},   {"lowShelfGain", 0.0},
        {"lowShelfQ", 1.0},         {"lowMidPeakFreq", 500.0}, {"lowMidPeakGain", 0.0},   {"lowMidPeakQ", 1.0},
        {"midMidPeakFreq", 1000.0}, {"midMidPeakGain", 0.0},   {"midMidPeakQ", 1.0},      {"highMidPeakFreq", 4000.0},
        {"highMidPeakGain", 0.0},   {"highMidPeakQ", 1.0},     {"highShelfFreq", 8000.0}, {"highShelfGain", 0.0},
        {"highShelfQ", 1.0},        {"highCutFreq", 22000.0},  {"highCutQ", 1.0}};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i)
    {
        EXPECT_EQ(state.getPropertyName(i).toString(), expected[i].first);
        EXPECT_EQ(static_cast<double>(state[expected[i].first]), expected[i].second) << expected[i].first;
    }
    for (int i = static_cast<int>(std::size(expected)); i < 26; ++i)
        EXPECT_TRUE(static_cast<bool>(state.getProperty(state.getPropertyName(i))));
    for (int band = 0; band < tw::SimpleEQProcessor::numBands; ++band)
    {
        EXPECT_TRUE(eq.isBandOn(band));
        // The getter gives the stored Q divided by sqrt(2): 1.0 becomes about 0.7071.
        EXPECT_FLOAT_EQ(eq.getBandQ(band), 1.0f / std::sqrt(2.0f));
    }

    // Flat with every gain at 0 dB and the cuts far outside the guitar's band.
    eq.prepareToPlay(sampleRate, blockSize);
    EXPECT_NEAR(peakOfLastHalf(processSine(eq, 1000.0, 20)), 0.5, 0.005);
}

TEST(SimpleEQProcessor, PropertiesReachTheBandsAndUnchangedOnesDesignNothing)
{
    tw::SimpleEQProcessor eq;
    eq.prepareToPlay(sampleRate, blockSize);
    auto& state = eq.getState();
    state.setProperty("midMidPeakQ", 1.005, nullptr);
    EXPECT_FLOAT_EQ(eq.getBandQ(midMid), 1.005f / std::sqrt(2.0f));
    // Far out of range: the band has to stay at 0 dB.
    state.setProperty("lowShelfGain", -100.0, nullptr);
    EXPECT_EQ(eq.getBandGain(lowShelf), 0.0f);
    state.setProperty("highCutOn", false, nullptr);
    EXPECT_FALSE(eq.isBandOn(highCut));

    // One block first, so that a design due from the Q change above is already in the baseline
    // count.
    processSine(eq, 1000.0, 1);
    const auto designs = eq.getDesignCount(midMid);
    // Both writes repeat the value already held (1000 Hz is the default), so the count must stand
    // still.
    state.setProperty("midMidPeakQ", 1.005, nullptr);
    state.setProperty("midMidPeakFreq", 1000.0, nullptr);
    processSine(eq, 1000.0, 1);
    EXPECT_EQ(eq.getDesignCount(midMid), designs);

    // A +12 dB peak at 1 kHz shows on the next block.
    state.setProperty("lowShelfGain", 0.0, nullptr);
    // 12 dB is a factor of 3.981, so the 0.5 sine is expected at about 1.99; the output may pass
    // 1.0 without being clipped.
    state.setProperty("midMidPeakGain", 12.0, nullptr);
    EXPECT_NEAR(peakOfLastHalf(processSine(eq, 1000.0, 20)), 0.5 * std::pow(10.0, 12.0 / 20.0), 0.03);
}

TEST(SimpleEQProcessor, BandsOutsideTheRateAndABadSampleDoNotBreakIt)
{
    tw::SimpleEQProcessor eq;
    eq.prepareToPlay(sampleRate, blockSize);
    auto& state = eq.getState();
    state.setProperty("lowCutFreq", 0.0, nullptr);
    state.setProperty("highCutFreq", 30000.0, nullptr);
    // Exactly half the 48 kHz rate, while the high cut above lies beyond it. The getter still
    // reports the 30000 that was asked for.
    state.setProperty("highShelfFreq", 24000.0, nullptr);
    EXPECT_EQ(eq.getBandFrequency(highCut), 30000.0f);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> poisoned(2, blockSize);
    poisoned.clear();
    poisoned.setSample(0, 10, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample(1, 20, std::numeric_limits<float>::infinity());
    eq.processBlock(poisoned, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE(std::isfinite(poisoned.getSample(channel, i)));

    // A bad value kept in a filter's feedback memory would spoil later blocks too, so the same
    // processor must still pass a sine at its own level.
    EXPECT_NEAR(peakOfLastHalf(processSine(eq, 1000.0, 20)), 0.5, 0.01);
}
