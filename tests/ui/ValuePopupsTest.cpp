/*
 * Checks the text, timing and placing of the value bubbles, and the thread on which
 * ParameterListener calls back. The text tests set values on a label alone; the others call the
 * slider's mouse handlers with made-up events and run the message loop in real time, so that the
 * timers behind showing and hiding fire. The listener tests change a parameter from a second
 * thread and record where and with what the callback runs.
 */
#include "ui/widgets/ValuePopups.h"
#include "TestProduct.h"
#include "ui/widgets/ParameterListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

TEST(ValuePopups, TextTruncatesAndDropsOneTrailingZero)
{
    struct Case
    {
        float value;
        int decimals;
        float scale;
        bool trim;
        const char* text;
    };
    // Digits past the last decimal are cut, not rounded: 0.999 with one decimal stays 0.9. The cut
    // goes downwards, so -0.005 gives -0.01 rather than zero. Trimming takes a single zero, 12.00
    // to 12.0, and leaves a whole number such as 30 alone. The scale applies before the cut: 0.25
    // * 100 reads 25.0.
    const Case cases[] = {
        {0.1234f, 2, 1.0f, true, "0.12"}, {0.5f, 2, 1.0f, true, "0.5"},   {-0.005f, 2, 1.0f, true, "-0.01"},
        {12.0f, 2, 1.0f, true, "12.0"},   {0.5f, 2, 1.0f, false, "0.50"}, {0.999f, 1, 1.0f, true, "0.9"},
        {0.25f, 1, 100.0f, true, "25.0"}, {30.0f, 0, 1.0f, true, "30"},   {12.004f, 2, 1.0f, true, "12.0"},
    };
    TWSliderValueLabel label(uitest::product(), {}, {}, {}, 0.5f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
        label.decimals = c.decimals;
        label.valueScale = c.scale;
        label.trimTrailingZero = c.trim;
        label.setValue(c.value);
        EXPECT_EQ(label.getValueText(), c.text);
    }
    label.decimals = 3;
    // A converter replaces the built-in formatting and is handed the label's decimals. Scale 1 and
    // trimming are still set from the last case above.
    label.valueToText = [](float value, int decimals) { return juce::String(decimals) + " x " + juce::String(value); };
    label.setValue(1.5f);
    EXPECT_EQ(label.getValueText(), "3 x 1.5");
}

// Faders and knobs hand their values over as floats, which lie a hair under many decimal steps
// (-6.1 and 0.7 among them); each must still read as its own step, not the one below.
TEST(ValuePopups, AValueOnAStepReadsAsThatStep)
{
    TWSliderValueLabel label(uitest::product(), {}, {}, {}, 0.5f);
    for (const int decimals : {1, 2})
    {
        label.decimals = decimals;
        const double stepsPerUnit = std::pow(10.0, decimals);
        // Covers -60.0 to 120.0 with one decimal and -6.00 to 12.00 with two.
        for (int step = -600; step <= 1200; ++step)
        {
            const double onStep = step / stepsPerUnit;
            auto expected = juce::String(onStep, decimals);
            // Repeats the label's trimming: 0.50 becomes 0.5 and 12.00 becomes 12.0, while 12.0
            // keeps its only decimal.
            if (expected.endsWith("0") && !expected.endsWith(".0"))
                expected = expected.dropLastCharacters(1);
            label.setValue(static_cast<float>(onStep));
            ASSERT_EQ(label.getValueText(), expected) << onStep << " with " << decimals << " decimals";
        }
    }
}

namespace
{
// A slider and its bubble on one parent, as an editor lays them out.
struct SliderWithBubble
{
    SliderWithBubble()
    {
        parent.setBounds(0, 0, 400, 200);
        slider.setRange(0.0, 1.0);
        slider.setValue(0.25);
        slider.setValueLabel(&bubble);
        slider.anchorX = 0.5f;
        slider.anchorY = 0.0f;
        bubble.labelWidth = 40.0f;
        bubble.labelHeight = 20.0f;
        bubble.gap = 4.0f;
        parent.addAndMakeVisible(slider);
        // Added hidden, so a test that finds the bubble visible knows the slider showed it.
        parent.addChildComponent(bubble);
        slider.setBoundsFloat(100.0f, 100.0f, 200.0f, 20.0f);
    }
    // The switch is static and outlives the test. Restoring it here also covers a test that an
    // ASSERT leaves early.
    ~SliderWithBubble() { PopupLabelSlider::showValuePopups = true; }

    // x is in the slider's own coordinates, 0 to 200; y is the middle of its height of 20.
    juce::MouseEvent at(float x, juce::ModifierKeys mods = {}) { return uitest::mouseEvent(slider, {x, 10.0f}, mods); }

    juce::Component parent;
    PopupLabelSlider slider;
    TWSliderValueLabel bubble{uitest::product(), juce::Colours::white, juce::Colours::black, juce::Colours::grey, 0.5f};
};
const auto alt = juce::ModifierKeys(juce::ModifierKeys::altModifier);
const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
} // namespace

TEST(ValuePopups, HoverShowsTheBubbleAfterOneSecondCentredAboveTheAnchor)
{
    SliderWithBubble s;
    s.slider.mouseEnter(s.at(50.0f));
    // The two waits, 800 ms and then 400 more, fall on either side of the one second delay with
    // some room for a late timer.
    uitest::runMessageLoopFor(800);
    EXPECT_FALSE(s.bubble.isVisible());
    uitest::runMessageLoopFor(400);
    ASSERT_TRUE(s.bubble.isVisible());
    EXPECT_EQ(s.bubble.getValueText(), "0.25");
    // x = 100 + 0.5 * 200 - 40 / 2, y = 100 - 0 - 4 - 20
    EXPECT_EQ(s.bubble.getBounds(), juce::Rectangle<int>(180, 76, 40, 20));

    s.slider.mouseExit(s.at(50.0f));
    EXPECT_FALSE(s.bubble.isVisible());
}

TEST(ValuePopups, AltReleasePinsTheBubbleFor400MsUnlessTheValueMoves)
{
    SliderWithBubble s;
    // Pressed where the value already is, so the press itself changes nothing.
    s.slider.setValue(0.0, juce::sendNotificationSync);
    s.slider.mouseDown(s.at(0.0f, alt));
    s.slider.mouseUp(s.at(0.0f, alt));
    EXPECT_TRUE(s.bubble.isVisible());
    EXPECT_TRUE(s.bubble.isPinned());
    s.slider.mouseExit(s.at(50.0f));
    EXPECT_TRUE(s.bubble.isVisible()); // pinned: leaving does not hide it
    // The 400 ms of the pin plus room for a late timer.
    uitest::runMessageLoopFor(550);
    EXPECT_FALSE(s.bubble.isVisible());
    EXPECT_FALSE(s.bubble.isPinned());

    s.slider.mouseDown(s.at(0.0f, alt));
    s.slider.mouseUp(s.at(0.0f, alt));
    // Sent synchronously, so the slider has reacted before the next line looks at the pin.
    s.slider.setValue(0.75, juce::sendNotificationSync); // a change meanwhile cancels the hide and the pin
    EXPECT_FALSE(s.bubble.isPinned());
    // Long enough for the hide to have fired had it still been pending.
    uitest::runMessageLoopFor(550);
    EXPECT_TRUE(s.bubble.isVisible());
    EXPECT_EQ(s.bubble.getValueText(), "0.75");
}

TEST(ValuePopups, PlainReleaseHidesAndCtrlReleaseLeavesTheBubble)
{
    SliderWithBubble s;
    s.slider.mouseDown(s.at(50.0f));
    EXPECT_TRUE(s.bubble.isVisible());
    s.slider.mouseUp(s.at(50.0f));
    EXPECT_FALSE(s.bubble.isVisible());

    const double before = s.slider.getValue();
    // Far from the 0.25 the slider holds, so a press that moved it would show in the value.
    s.slider.mouseDown(s.at(190.0f, ctrl));
    EXPECT_EQ(s.slider.getValue(), before); // Ctrl: the slider does not move...
    EXPECT_TRUE(s.bubble.isVisible());      // ...but the bubble shows
    s.slider.mouseUp(s.at(190.0f, ctrl));
    EXPECT_TRUE(s.bubble.isVisible()); // until the mouse leaves
    s.slider.mouseExit(s.at(190.0f));
    EXPECT_FALSE(s.bubble.isVisible());
}

TEST(ValuePopups, SwitchedOffBubblesStayHiddenButFollowTheValue)
{
    SliderWithBubble s;
    PopupLabelSlider::showValuePopups = false;
    s.slider.mouseEnter(s.at(50.0f));
    // Past the hover delay, so that hovering, pressing and double-clicking each get their chance
    // to show the bubble.
    uitest::runMessageLoopFor(1100);
    s.slider.mouseDown(s.at(50.0f));
    s.slider.mouseDoubleClick(s.at(50.0f));
    EXPECT_FALSE(s.bubble.isVisible());
    s.slider.setValue(0.5, juce::sendNotificationSync);
    EXPECT_EQ(s.bubble.getValueText(), "0.5");
}

namespace
{
// The range is 0 to 1, so the normalised value that setValueNotifyingHost takes equals the plain
// value the callback receives. A parameter cannot be copied; the returned temporary is built
// directly in the caller's variable.
juce::AudioParameterFloat makeGain()
{
    return juce::AudioParameterFloat(juce::ParameterID{"Gain", 1}, "Gain", 0.0f, 1.0f, 0.0f);
}
} // namespace

TEST(ParameterListener, SynchronousCallsOnTheChangingThread)
{
    auto gain = makeGain();
    std::thread::id calledOn;
    float received = -1.0f;
    ParameterListener listener(
        &gain, [&](float v) { calledOn = std::this_thread::get_id(), received = v; }, false);
    std::thread host([&] { gain.setValueNotifyingHost(0.3f); });
    // Read before join, since a joined thread no longer has its id. The join also makes what the
    // callback wrote on that thread visible to the checks below.
    const auto hostId = host.get_id();
    host.join();
    EXPECT_EQ(calledOn, hostId);
    EXPECT_FLOAT_EQ(received, 0.3f);
}

TEST(ParameterListener, AsynchronousDeliversOnlyTheLatestValueOnTheMessageThread)
{
    auto gain = makeGain();
    std::vector<float> received;
    bool onMessageThread = true;
    ParameterListener listener(
        &gain,
        [&](float v)
        {
            received.push_back(v);
            // Once false it stays false, so one call on a wrong thread is enough to fail the test.
            onMessageThread &= juce::MessageManager::getInstance()->isThisTheMessageThread();
        },
        true);
    std::thread host(
        [&]
        {
            for (float v : {0.2f, 0.4f, 0.6f})
                gain.setValueNotifyingHost(v);
        });
    // All three changes are made before the message loop runs, so 0.2 and 0.4 are already replaced
    // when the listener delivers.
    host.join();
    EXPECT_TRUE(received.empty()); // nothing runs on the host's thread
    uitest::runMessageLoopFor(250);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FLOAT_EQ(received[0], 0.6f);
    EXPECT_TRUE(onMessageThread);

    gain.setValueNotifyingHost(0.8f); // the listener keeps polling after a quiet spell
    uitest::runMessageLoopFor(400);
    // Exactly two: the new value arrives once and 0.6 is not delivered again.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FLOAT_EQ(received[1], 0.8f);
}
