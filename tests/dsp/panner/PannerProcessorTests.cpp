/*
 * Checks a panner that takes the left input, drops the right one and spreads the signal over two
 * outputs by a square-root law. The pan parameter is created outside the processor and handed to
 * it by reference, as a host would do, so tests move the parameter and read the result from
 * processed blocks. A pan change is followed by a 50 ms ramp, which is five blocks here; tests of
 * the settled gains run past it first. The rest covers the parameter's text and range, bypass,
 * saved state and the editor.
 */
#include "dsp/panner/PannerComponent.h"
#include "dsp/panner/PannerProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
// 10^(-3/20), about 0.708.
const float minus3Db = std::pow(10.0f, -0.15f);

// The constructor takes the first created parameter as the pan; the cast to a reference throws
// std::bad_cast if it has another type.
struct Panner
{
    Panner()
        : parameters(tw::PannerProcessor::createParameters()),
          pan(dynamic_cast<juce::AudioParameterFloat&>(*parameters[0])),
          panner(pan)
    {
        panner.prepareToPlay(rate, blockSize);
    }

    void setPan(float value) { pan.setValueNotifyingHost(pan.convertTo0to1(value)); }

    // A constant 1 on the left input (the right input holds rubbish the panner must drop).
    juce::AudioBuffer<float> run(int channels = 2)
    {
        juce::AudioBuffer<float> buffer(channels, blockSize);
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample(0, i, 1.0f);
        if (channels > 1)
            buffer.setSample(1, 7, 0.9f);
        juce::MidiBuffer midi;
        panner.processBlock(buffer, midi);
        return buffer;
    }

    // The order of these three matters: members are built from top to bottom and destroyed in
    // reverse. pan refers to an object owned by the vector, and panner is built from pan, so
    // neither may come before what it uses.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    juce::AudioParameterFloat& pan;
    tw::PannerProcessor panner;
};

// The law: position = -value / 100 (+100 is fully left), p = (position + 1) / 2, gains sqrt(1 - p)
// and sqrt(p), after -3 dB.
class PannerLaw : public testing::TestWithParam<float>
{
};

// Worked for 63: position -0.63 and share 0.185, so left is 0.708 x sqrt(0.815) = 0.639 and right
// is 0.708 x sqrt(0.185) = 0.305. The last sample of the sixth block is read.
TEST_P(PannerLaw, GainsFollowTheSquareRootLawAfterThreeDecibels)
{
    const float value = GetParam();
    Panner p;
    p.setPan(value);
    for (int i = 0; i < 5; ++i) // past the 50 ms ramp from the centre
        p.run();
    const auto out = p.run();
    const double position = -value / 100.0;
    const double share = (position + 1.0) / 2.0;
    EXPECT_NEAR(out.getSample(0, blockSize - 1), minus3Db * std::sqrt(1.0 - share), 1.0e-6);
    EXPECT_NEAR(out.getSample(1, blockSize - 1), minus3Db * std::sqrt(share), 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P(Positions, PannerLaw, testing::Values(100.0f, 63.0f, 0.0f, -37.0f, -100.0f));

// Read from sample 0 of the first block: the start position applies in full, without a fade from
// zero.
TEST(Panner, CentreGivesEachChannelTheInputAtMinusSixDecibels)
{
    Panner p;
    const auto out = p.run();
    const float sixDecibelsDown = minus3Db * std::sqrt(0.5f); // 0.5006
    EXPECT_NEAR(out.getSample(0, 0), sixDecibelsDown, 1.0e-6f);
    EXPECT_NEAR(out.getSample(1, 7), sixDecibelsDown, 1.0e-6f); // the right input is discarded
}

TEST(Panner, APanChangeRampsOverFiftyMilliseconds)
{
    Panner p;
    p.run();
    p.setPan(100.0f); // fully left: the right channel falls from 0.5 to 0 over 2400 samples
    std::vector<float> right;
    for (int b = 0; b < 6; ++b)
    {
        const auto out = p.run();
        right.insert(right.end(), out.getReadPointer(1), out.getReadPointer(1) + blockSize);
    }
    // The middle of the ramp tells what is ramped. A straight line in gain gives 0.25; a straight
    // line in position would give 0.708 x sqrt(0.25) = 0.354.
    EXPECT_NEAR(right[1199], 0.25f, 0.01f);
    EXPECT_GT(right[2398], 0.0f);
    EXPECT_EQ(right[2400], 0.0f);
}

TEST(Panner, TextPointsAtTheSoundingSide)
{
    Panner p;
    const juce::AudioProcessorParameter& host = p.pan; // what the host calls
    // getText takes the normalised value and a maximum length, here 16 characters.
    const auto textOf = [&](float value) { return host.getText(p.pan.convertTo0to1(value), 16); };
    EXPECT_EQ(textOf(100.0f), "<100");
    EXPECT_EQ(textOf(37.0f), "<37");
    EXPECT_EQ(textOf(0.0f), ">C<");
    EXPECT_EQ(textOf(-37.0f), "37>");
    for (const float value : {100.0f, 37.0f, 0.0f, -37.0f, -100.0f})
        EXPECT_FLOAT_EQ(p.pan.convertFrom0to1(host.getValueForText(textOf(value))), value);
    // A bare number without an arrow is read as the parameter's own value, so -20 lies on the
    // right.
    EXPECT_FLOAT_EQ(p.pan.convertFrom0to1(host.getValueForText("-20")), -20.0f);
}

// Before snapping, value = 100 - 200 x normalised, so a rising host value turns to the right.
TEST(Panner, RangeRunsBackwardsAndSnapsToWholeSteps)
{
    Panner p;
    EXPECT_FLOAT_EQ(p.pan.convertFrom0to1(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(p.pan.convertFrom0to1(1.0f), -100.0f);
    EXPECT_FLOAT_EQ(p.pan.convertFrom0to1(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(p.pan.convertFrom0to1(0.2013f), 60.0f); // 59.74 to the whole step
}

TEST(Panner, BypassPassesTheBlockAtOnce)
{
    Panner p;
    p.panner.getBypassParameter()->setValueNotifyingHost(1.0f);
    // The first block after the switch already holds the input, with the right channel's 0.9 kept
    // and no 3 dB taken off.
    const auto out = p.run();
    EXPECT_EQ(out.getSample(0, 0), 1.0f);
    EXPECT_EQ(out.getSample(1, 7), 0.9f);
}

TEST(Panner, BadSamplesAndASingleChannelStaySafe)
{
    Panner p;
    juce::AudioBuffer<float> buffer(2, blockSize);
    buffer.clear();
    buffer.setSample(0, 2, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    p.panner.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 2), 0.0f);
    // The right output is made from the left input, so a bad left sample has to be silenced in
    // both.
    EXPECT_EQ(buffer.getSample(1, 2), 0.0f);
    // With one channel there is nothing to share between, so the 3 dB cut applies without the
    // centre's sqrt(0.5): 0.708 and not 0.5006.
    EXPECT_NEAR(p.run(1).getSample(0, 0), minus3Db, 1.0e-6f);
}

TEST(Panner, StateLeavesPanToTheHost)
{
    Panner p;
    p.setPan(-40.0f);
    juce::MemoryBlock saved;
    p.panner.getStateInformation(saved);
    // Moved after saving, so a restore that touched the pan would bring back -40.
    p.setPan(20.0f);
    p.panner.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_FLOAT_EQ(p.pan.get(), 20.0f);
}

TEST(Panner, EditorKnobEditsTheHostParameter)
{
    // Declared first so that JUCE's GUI support is up before the editor exists and is shut down
    // after it is gone.
    juce::ScopedJuceInitialiser_GUI gui;
    Panner p;
    tw::PannerComponent editor(p.panner, p.pan);
    // The synchronous notification runs the slider's listeners inside this call, so the parameter
    // can be read without a message loop.
    editor.getPanSlider().setValue(-25.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(p.pan.get(), -25.0f);
}
} // namespace
