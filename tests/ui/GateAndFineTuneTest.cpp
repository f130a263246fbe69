/*
 * Tests the gate settings page, its level meter, the segmented meter drawing and the fine-tune
 * slider with its buttons. The page is driven from both ends: a parameter is changed as a host
 * would do it, or a box on the page is clicked, and the other end is then read. Those steps run
 * the message loop before reading, while the meter and slider tests call methods directly and read
 * at once.
 */
#include "GateProcessor.h"
#include "TestProduct.h"
#include "ui/settings/TWGateSettings.h"
#include "ui/settings/TWSettingsLookAndFeel.h"
#include "ui/widgets/FineTune.h"

#include <gtest/gtest.h>

TEST(GatePage, SwitchFollowsTheParameterAndGreysTheThreshold)
{
    // Declared before the page and so destroyed after it, which keeps the parameter state in place
    // while the page is torn down.
    uitest::GateProcessor processor(true);
    TWGateSettingsComponent page(uitest::product(), processor.state);
    EXPECT_FALSE(page.getOnButton().getToggleState());
    EXPECT_TRUE(page.getOffButton().getToggleState());
    EXPECT_FALSE(page.getThresholdSlider().isEnabled());
    EXPECT_FALSE(page.getLevelMeter().active);
    EXPECT_EQ(page.getThresholdLabel().findColour(juce::Label::textColourId), juce::Colour(0xFF646464));

    auto* enable = processor.state.getParameter("Gate-Enable");
    enable->setValueNotifyingHost(1.0f); // the host switches the gate on
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(page.getOnButton().getToggleState());
    EXPECT_FALSE(page.getOffButton().getToggleState());
    EXPECT_TRUE(page.getThresholdSlider().isEnabled());
    EXPECT_TRUE(page.getLevelMeter().active);

    page.getOffButton().triggerClick(); // the user switches it off
    // triggerClick only posts a message, so the click has not happened until the loop runs.
    uitest::runMessageLoopFor(50);
    // Reads the parameter itself, not just the boxes, to show that the click travelled back from
    // the page to the processor.
    EXPECT_EQ(enable->getValue(), 0.0f);
    EXPECT_TRUE(page.getOffButton().getToggleState());
    EXPECT_FALSE(page.getThresholdSlider().isEnabled());
}

TEST(GatePage, ResetReturnsTheThresholdToItsDefault)
{
    uitest::GateProcessor processor(false); // no switch parameter: both boxes stay off
    TWGateSettingsComponent page(uitest::product(), processor.state);
    EXPECT_FALSE(page.getOnButton().getToggleState());
    EXPECT_FALSE(page.getOffButton().getToggleState());

    auto* threshold = processor.state.getParameter("Gate-Threshold");
    // Hosts work in the range 0 to 1, so the decibel value is converted first: (-20 + 90) / 90 is
    // about 0.78. Passing -20 directly would be out of range.
    threshold->setValueNotifyingHost(threshold->convertTo0to1(-20.0f));
    uitest::runMessageLoopFor(50);
    // Runs the callback without a posted click. The page must have set it, as calling an empty
    // std::function throws.
    page.getResetButton().onClick();
    uitest::runMessageLoopFor(50);
    EXPECT_NEAR(threshold->convertFrom0to1(threshold->getValue()), -60.0f, 1e-3f);
}

TEST(GatePage, MeterShowsSixtyDecibelsAndHoldsTheClipBox)
{
    EXPECT_FLOAT_EQ(TWGateLevelMeter::barFraction(0.001f), 0.0f); // -60 dB
    EXPECT_FLOAT_EQ(TWGateLevelMeter::barFraction(1.0f), 0.96f);
    // The 60 dB range maps linearly onto 0 to 0.96: -30 dB is halfway, so 0.5 * 0.96 = 0.48.
    // Silence has no finite decibel value and must still give 0.
    EXPECT_NEAR(TWGateLevelMeter::barFraction(std::pow(10.0f, -30.0f / 20.0f)), 0.48f, 1e-5f);
    EXPECT_FLOAT_EQ(TWGateLevelMeter::barFraction(0.0f), 0.0f);

    TWGateLevelMeter meter;
    meter.pushPeak(1.0f); // exactly full scale clips
    EXPECT_TRUE(meter.clip);
    // Starts at 1, so it pushes one tick fewer than the hold time. The clip flag has to survive
    // these and drop on the next push.
    for (int tick = 1; tick < TWGateLevelMeter::clipHoldTicks; ++tick)
        meter.pushPeak(0.0f);
    EXPECT_TRUE(meter.clip);
    meter.pushPeak(0.0f);
    EXPECT_FALSE(meter.clip); // 60 ticks after the clip
    // The clipping push set the level to 1, and each of the 60 silent pushes multiplied it by
    // decayPerTick.
    EXPECT_NEAR(meter.level, std::pow(TWGateLevelMeter::decayPerTick, 60.0f), 1e-5f);

    meter.active = false;
    meter.pushPeak(0.5f);
    // Taking the pushed peak would have raised the level to 0.5, so a lower value shows that an
    // inactive meter ignores it.
    EXPECT_LT(meter.level, 0.5f);
}

TEST(SettingsLook, LevelMeterLightsRoundedSegments)
{
    TWSettingsLookAndFeel look(uitest::product());
    // Paints one level into a cleared image and counts the segments in the lit colour.
    const auto litSegments = [&](float level)
    {
        juce::Image image(juce::Image::ARGB, 140, 10, true);
        juce::Graphics g(image);
        look.drawLevelMeter(g, 140, 10, level);
        int lit = 0;
        // Segments are 14 wide with a pitch of 21; sample each one's middle.
        for (int i = 0; i < TWSettingsLookAndFeel::meterSegments; ++i)
            lit += image.getPixelAt(i * 21 + 7, 5) == juce::Colour(0xFFA22D28) ? 1 : 0;
        return lit;
    };
    EXPECT_EQ(litSegments(0.0f), 1);
    EXPECT_EQ(litSegments(0.5f), 5); // 3.5 rounds to 4: segments 0 to 4
    // Full level rounds to 7, and segments 0 to 7 would be eight. Only seven fit, as 7 * 14 + 6 *
    // 7 = 140 fills the width.
    EXPECT_EQ(litSegments(1.0f), 7);
}

namespace
{
juce::KeyPress key(int code, juce::ModifierKeys mods = {})
{
    return juce::KeyPress(code, mods, 0);
}
} // namespace

TEST(FineTune, KeysJumpToTheEndsTheDefaultOrByOneInterval)
{
    FineTuneSliderExtended slider{juce::Font(12.0f)};
    slider.setRange(400.0, 480.0, 1.0);
    slider.setDoubleClickReturnValue(true, 440.0);
    slider.setValue(450.0);
    int changes = 0;
    slider.onValueChange = [&] { ++changes; };

    struct Case
    {
        int code;
        juce::ModifierKeys mods;
        bool used;
        double after;
    };
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    // The cases share one slider and depend on their order, each starting from the value the
    // previous one left. Delete returns to 440, page up gives 441 and page down goes back to 440,
    // where the two refused keys must leave it. A new case in the middle changes what the later
    // ones expect.
    const Case cases[] = {
        {juce::KeyPress::homeKey, {}, true, 400.0},
        {juce::KeyPress::endKey, {}, true, 480.0},
        {juce::KeyPress::deleteKey, {}, true, 440.0},
        {juce::KeyPress::pageUpKey, {}, true, 441.0},
        {juce::KeyPress::pageDownKey, {}, true, 440.0},
        {juce::KeyPress::homeKey, shift, false, 440.0},
        {'x', {}, false, 440.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        const int before = changes;
        EXPECT_EQ(slider.keyPressed(key(c.code, c.mods)), c.used);
        EXPECT_EQ(slider.getValue(), c.after);
        // No message loop runs here, so a queued notification would not be counted. Each used key
        // in the table really moves the value, which is why exactly one change is due.
        EXPECT_EQ(changes, before + (c.used ? 1 : 0)) << "listeners must have run when the key returns";
    }
    // The arrows move by JUCE's own handling and travel on.
    EXPECT_FALSE(slider.keyPressed(key(juce::KeyPress::upKey)));
    EXPECT_EQ(slider.getValue(), 441.0);

    FineTuneSlider free; // no interval: the page keys change nothing
    free.setRange(0.0, 1.0);
    free.setValue(0.5);
    EXPECT_FALSE(free.keyPressed(key(juce::KeyPress::pageUpKey)));
    EXPECT_EQ(free.getValue(), 0.5);
}

TEST(FineTune, DoubleClickEditsInsteadOfResetting)
{
    FineTuneSliderExtended slider{juce::Font(12.0f)};
    slider.setRange(400.0, 480.0, 1.0);
    slider.setDoubleClickReturnValue(true, 440.0);
    slider.setValue(452.0);
    int edits = 0;
    slider.onDoubleClick = [&] { ++edits; };
    slider.mouseDoubleClick(uitest::mouseEvent(slider, {1.0f, 1.0f}, juce::ModifierKeys::ctrlModifier, 2));
    slider.mouseDoubleClick(uitest::mouseEvent(slider, {1.0f, 1.0f}, {}, 2));
    EXPECT_EQ(edits, 2);
    // A stock JUCE slider would have gone back to 440 on an unmodified double click.
    EXPECT_EQ(slider.getValue(), 452.0);
}

TEST(FineTune, LaysOutTheNumberAndTheButtonColumn)
{
    FineTuneSliderExtended slider{juce::Font(12.0f)};
    slider.setBoundsFloat(0.0f, 0.0f, 200.0f, 40.0f);
    // a = 30, b = 14.6667, f = 24.68, t = 2.468, g = 12
    const auto label = slider.valueLabel.getBounds().toFloat() + slider.valueLabel.getFloatBounds().getPosition();
    EXPECT_NEAR(label.getX(), 2.468f, 1e-3f);
    EXPECT_NEAR(label.getY(), 10.06f, 1e-3f);
    // The label ends g = 12 before the button column: 173.3333 - 12 - 2.468 = 158.8653.
    EXPECT_NEAR(slider.valueLabel.getFloatWidth(), 158.8653f, 1e-3f);
    EXPECT_NEAR(slider.valueLabel.getFloatHeight(), 24.68f, 1e-3f);
    const auto up = slider.upButton.getBounds().toFloat() + slider.upButton.getFloatBounds().getPosition();
    const auto down = slider.downButton.getBounds().toFloat() + slider.downButton.getFloatBounds().getPosition();
    // The column stops g = 12 short of the right edge: 200 - 12 - 14.6667 = 173.3333. Its two
    // buttons share a = 30, centred in the height of 40, so they start at 5 and 20.
    EXPECT_NEAR(up.getX(), 173.3333f, 1e-3f);
    EXPECT_NEAR(up.getY(), 5.0f, 1e-3f);
    EXPECT_NEAR(down.getY(), 20.0f, 1e-3f);
    EXPECT_NEAR(slider.upButton.getFloatWidth(), 14.6667f, 1e-3f);
    EXPECT_NEAR(slider.downButton.getFloatHeight(), 15.0f, 1e-3f);
}

TEST(FineTune, ButtonPrefersThePressedPictureAndRunsItsPressHookFirst)
{
    FineTuneUpDownButton button;
    const auto solid = [](juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, false);
        image.clear(image.getBounds(), colour);
        return image;
    };
    button.normalImage = solid(juce::Colours::red);
    button.hoverImage = solid(juce::Colours::green);
    button.pressedImage = solid(juce::Colours::blue);
    // The picture is inset by 7 on each side, so 50 by 40 leaves 36 by 26. The canvas below is 51
    // by 41 because the far edges at 50.2 and 40.3 round up.
    button.setBoundsFloat(0.2f, 0.3f, 50.0f, 40.0f);
    juce::Image canvas(juce::Image::ARGB, 51, 41, true);
    juce::Graphics g(canvas);
    button.paintButton(g, true, true);
    // Drawn into (7.2, 7.3, 36, 26): inside is the pressed picture, the inset stays clear.
    EXPECT_EQ(canvas.getPixelAt(25, 20), juce::Colours::blue);
    EXPECT_EQ(canvas.getPixelAt(5, 20).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(25, 36).getAlpha(), 0);

    // Starts as true so that the test also fails if the hook never runs.
    bool downBeforeHook = true;
    button.onMouseDown = [&] { downBeforeHook = button.isDown(); };
    button.mouseDown(uitest::mouseEvent(button, {10.0f, 10.0f}, juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE(downBeforeHook);
}
