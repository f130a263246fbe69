/*
 * Drives a two-channel level meter by hand and reads its results back from the value tree it
 * publishes to. Audio goes in through play, a call of timerCallback stands for one tick of the
 * timer, and left and right show what that tick wrote. The tests cover decay, peaks and samples
 * that are not finite.
 */
#include "core/meters/TreeConnectedLevelMeterProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct Meter
{
    juce::ValueTree tree{"GuiState"};
    tw::TreeConnectedLevelMeterProcessor<2> meter;

    explicit Meter(bool publishMax) : meter(publishMax, 60.0f)
    {
        // A running timer could tick between two steps of a test and take a peak before the test
        // looks for it.
        meter.stopTimer(); // the test ticks by hand
        meter.attachToTree(0, tree, "left");
        meter.attachToTree(1, tree, "right");
        meter.prepare({48000.0, 512, 2});
    }

    void play(float left, float right)
    {
        juce::AudioBuffer<float> b(2, 512);
        for (int i = 0; i < 512; ++i)
        {
            b.setSample(0, i, left);
            b.setSample(1, i, right);
        }
        meter.process(juce::dsp::AudioBlock<const float>(b));
    }
    double left() const { return (double)tree["left"]; }
    double right() const { return (double)tree["right"]; }
};
} // namespace

TEST(LevelMeter, DecaysWithItsCoefficientWhenNothingPlays)
{
    Meter m(false);
    m.meter.startTimerHz(60); // for the interval the coefficient is computed from (16 ms)
    m.meter.updateDecayCoefficient();
    m.meter.stopTimer();
    EXPECT_NEAR(m.meter.getDecayCoefficient(), std::exp(-0.08), 1e-6);

    // The level to decay from goes in through the tree: the property is set, the channel is
    // attached again, and one tick must multiply it by the coefficient.
    m.tree.setProperty("left", 0.5, nullptr);
    m.meter.attachToTree(0, m.tree, "left");
    m.meter.timerCallback();
    EXPECT_NEAR(m.left(), 0.5 * std::exp(-0.08), 1e-6);
    int ticks = 1;
    // 0.5 * exp(-0.08 n) falls below 0.01 once n exceeds ln(50) / 0.08 = 48.9, hence 49 ticks with
    // the one above.
    while (m.left() >= 0.01)
    {
        m.meter.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 49);
}

TEST(LevelMeter, PublishesPeaksAndTheLouderSideToTheFirst)
{
    Meter m(true);
    m.play(0.3f, 0.6f);
    m.meter.timerCallback();
    EXPECT_NEAR(m.left(), 0.6, 0.01);
    EXPECT_NEAR(m.right(), 0.6, 0.01);

    // A decay time of zero is the edge case of the coefficient, which must then be exactly 1.
    m.meter.setDecayTimeMs(0.0f);
    m.meter.startTimerHz(60);
    m.meter.updateDecayCoefficient();
    m.meter.stopTimer();
    EXPECT_EQ(m.meter.getDecayCoefficient(), 1.0);
}

TEST(LevelMeter, ANonFiniteSampleDoesNotStickInTheFollower)
{
    Meter m(false);
    // Arithmetic on a NaN yields NaN again, so a follower that kept it would still show it after
    // the good block that comes next.
    m.play(std::numeric_limits<float>::quiet_NaN(), 0.1f);
    m.play(0.2f, 0.1f);
    m.meter.timerCallback();
    EXPECT_TRUE(std::isfinite(m.left()));
    EXPECT_NEAR(m.left(), 0.2, 0.01);
}

TEST(LevelMeter, APeakInAnyBlockSinceTheLastTickIsPublished)
{
    // Several blocks pass between two ticks; a hit in an early one must show, not only the last block.
    Meter m(false);
    m.play(0.5f, 0.25f);
    m.play(0.0f, 0.0f);
    m.meter.timerCallback();
    EXPECT_NEAR(m.left(), 0.5, 0.01);
    EXPECT_NEAR(m.right(), 0.25, 0.01);

    // With the property back at zero, a peak that was still held would show up again as 0.5.
    m.tree.setProperty("left", 0.0, nullptr);
    m.meter.timerCallback();
    EXPECT_EQ(m.left(), 0.0) << "a published peak is taken once";
}
