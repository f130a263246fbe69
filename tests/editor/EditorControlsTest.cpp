// What the user does on the face reaches the processor's parameters, and what the host does to the
// parameters (automation, a restored project) reaches the face.
#include "EditorFixture.h"

#include "core/parameters/ParameterIds.h"

namespace ids = tonedial::ids;

TEST_F(EditorFixture, DraggingTheGainKnobUpRaisesAmpGain)
{
    auto& knob = editor().getMainKnob();
    const float before = plain(ids::ampGain.getParamID());
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    // Screen y grows downwards, so the offset of -120 pulls the pointer up from the knob's centre.
    drag(knob, centre, centre.translated(0.0f, -120.0f));
    // More than 0.5 in the parameter's plain units has to be gained, so rounding cannot pass for
    // movement. This needs a starting gain more than 0.5 below its top. The next check ties the
    // knob's own reading to the parameter, so the two cannot drift apart.
    EXPECT_GT(plain(ids::ampGain.getParamID()), before + 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(knob.getValue()), plain(ids::ampGain.getParamID()));
}

TEST_F(EditorFixture, KnobKeysReachTheRangeEndsAndTheDefault)
{
    auto& knob = editor().getMainKnob();
    auto& gain = parameter(ids::ampGain.getParamID());
    // The keys go straight to keyPressed, so the knob needs no keyboard focus. getValue gives the
    // normalised value, hence 1 and 0 for the range ends whatever the plain range is.
    knob.keyPressed(juce::KeyPress(juce::KeyPress::endKey));
    EXPECT_FLOAT_EQ(gain.getValue(), 1.0f);
    knob.keyPressed(juce::KeyPress(juce::KeyPress::homeKey));
    EXPECT_FLOAT_EQ(gain.getValue(), 0.0f);
    knob.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_FLOAT_EQ(gain.getValue(), gain.getDefaultValue());
}

TEST_F(EditorFixture, DraggingAFaderChangesItsVolume)
{
    auto& fader = editor().getOutputFader();
    const float before = plain(ids::outputVolume.getParamID());
    const auto b = fader.getLocalBounds().toFloat();
    // The press has to land on the handle, wherever the current volume puts it. The release at the
    // left edge, at mid height, is the bottom of the range, so the normalised volume ends at
    // exactly 0. The volume must start above its minimum for the "less than before" check to hold.
    drag(fader, fader.handleArea().getCentre(), {b.getX(), b.getCentreY()});
    EXPECT_LT(plain(ids::outputVolume.getParamID()), before);
    EXPECT_FLOAT_EQ(parameter(ids::outputVolume.getParamID()).getValue(), 0.0f);
}

TEST_F(EditorFixture, ClickingSwitchesTogglesPowerAndPedal)
{
    auto& power = parameter(ids::power.getParamID());
    // Only a change is asserted, so the test does not depend on the state the switch starts in.
    const float powerBefore = power.getValue();
    clickCentre(editor().getPowerSwitch());
    EXPECT_NE(power.getValue(), powerBefore);

    auto& pedal = parameter(ids::channel.getParamID());
    const float pedalBefore = pedal.getValue();
    clickCentre(*editor().getChannelSwitch());
    EXPECT_NE(pedal.getValue(), pedalBefore);
}

// No message loop runs here: what changes, changes in the click itself.
TEST_F(EditorFixture, AClickOnThePowerSwitchAnswersAtOnce)
{
    auto& power = parameter(ids::power.getParamID());
    power.setValueNotifyingHost(1.0f);
    parameter(ids::channel.getParamID()).setValueNotifyingHost(1.0f);
    // The lamps are brought up to date by hand after the parameters are set. The lamp must be seen
    // lit first, or finding it dark after the click would prove nothing.
    editor().updateLamps();
    ASSERT_TRUE(editor().getChannelLamp()->isLit());
    clickCentre(editor().getPowerSwitch());
    ASSERT_LT(power.getValue(), 0.5f);
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 0.0f) << "Kelvor's light goes at once";
    EXPECT_FALSE(editor().getChannelLamp()->isLit());
    clickCentre(editor().getPowerSwitch());
    EXPECT_TRUE(editor().getChannelLamp()->isLit());
    // Five ticks pass as delay and the sixth makes the first of 52 steps, so the light stands at
    // 1/52, about 0.019. Had the click not started the fade, it would still be 0.
    for (int tick = 0; tick < 6; ++tick)
        editor().timerCallback();
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 1.0f / 52.0f) << "the fade-in started with the click";
}

TEST_F(EditorFixture, ClicksWithCtrlHeldChangeNothing)
{
    auto& power = parameter(ids::power.getParamID());
    const float before = power.getValue();
    clickCentre(editor().getPowerSwitch(), juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(power.getValue(), before);
}

TEST_F(EditorFixture, DraggingASwitchThrowsItByWhereThePointerEnds)
{
    auto& power = parameter(ids::power.getParamID());
    auto& lever = editor().getPowerSwitch();
    const auto b = lever.getFloatBounds();
    // Both points lie 2 pixels inside the edges, so the presses and releases fall within the
    // switch.
    const juce::Point<float> low{b.getCentreX(), b.getBottom() - 2.0f}, high{b.getCentreX(), b.getY() + 2.0f};
    // Throws down, throws up, then a press and release at the same low point, which still sets 0
    // because the end position decides. The first entry names the tuple type and the other two
    // take it over.
    for (auto [from, to, expected] : {std::tuple{high, low, 0.0f}, {low, high, 1.0f}, {low, low, 0.0f}})
    {
        // Starting from the opposite value makes a switch that does nothing fail. It also exposes
        // an extra toggle: on the way up the drag gives 1, and a toggle on release would bring
        // back 0.
        power.setValueNotifyingHost(1.0f - expected);
        drag(lever, from, to);
        EXPECT_EQ(power.getValue(), expected) << "the release after the drag toggles nothing more";
    }

    auto& pedal = parameter(ids::channel.getParamID());
    auto& pedalSwitch = *editor().getChannelSwitch();
    pedal.setValueNotifyingHost(0.0f);
    pedalSwitch.setEnabled(false);
    const auto p = pedalSwitch.getFloatBounds();
    // This is the upward drag that set the power to 1 above, so a pedal still at 0 is due to the
    // switch being disabled.
    drag(pedalSwitch, {p.getCentreX(), p.getBottom() - 2.0f}, {p.getCentreX(), p.getY() + 2.0f});
    EXPECT_EQ(pedal.getValue(), 0.0f) << "a disabled switch stays put";
}

TEST_F(EditorFixture, TheHostLearnsWhichParameterAControlStandsFor)
{
    auto& back = editor().getBackPanel();
    // A control need not be a slider or a button: the reverb label stands for the reverb's on
    // parameter.
    const std::pair<juce::Component*, juce::String> controls[] = {
        {&editor().getMainKnob(), ids::ampGain.getParamID()},
        {&editor().getGateWindow().getPage().getThresholdSlider(), ids::gateThreshold.getParamID()},
        {&editor().getPanSlider(), "pan"},
        {&back.delayNoteKnob, "Delay-Note"},
        {&back.reverbLabel, ids::reverbOn.getParamID()},
        {&back.pingPongSwitch, "Delay-Ping-Pong"}};
    for (auto [control, id] : controls)
        EXPECT_EQ(editor().getControlParameterIndex(*control), parameter(id).getParameterIndex()) << id;
    // -1 is JUCE's answer for a component without a parameter. The cab button and the meters must
    // give it, or the host would offer to automate the wrong thing.
    EXPECT_EQ(editor().getControlParameterIndex(editor().getCabButton()), -1);
    EXPECT_EQ(editor().getControlParameterIndex(editor().getMeter(0)), -1);
}

TEST_F(EditorFixture, AutomationMovesTheControls)
{
    auto& gain = parameter(ids::ampGain.getParamID());
    gain.setValueNotifyingHost(0.25f);
    pumpMessages(50);
    // The knob holds plain units while the host set a normalised 0.25, so the knob's value is
    // turned back into a share of its travel before comparing.
    EXPECT_NEAR(editor().getMainKnob().valueToProportionOfLength(editor().getMainKnob().getValue()), 0.25, 1e-3);

    auto& power = parameter(ids::power.getParamID());
    power.setValueNotifyingHost(0.0f);
    pumpMessages(400); // the power listener polls
    EXPECT_FALSE(editor().getPowerSwitch().getToggleState());
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 0.0f) << "without a fade-out the light goes at once";
}

TEST_F(EditorFixture, ARestoredProjectShowsItsValues)
{
    juce::MemoryBlock saved;
    parameter(ids::inputVolume.getParamID()).setValueNotifyingHost(0.8f);
    parameter(ids::ampGain.getParamID()).setValueNotifyingHost(0.1f);
    processor.requestCabChoice(cabchoice::cab3);
    processor.getStateInformation(saved);
    // Everything saved is now moved well away, 0.8 to 0.2 and 0.1 to 0.9, so a restore that did
    // nothing could not pass.
    parameter(ids::inputVolume.getParamID()).setValueNotifyingHost(0.2f);
    parameter(ids::ampGain.getParamID()).setValueNotifyingHost(0.9f);
    // triggerClick only posts a message, so the choice changes once messages are pumped. The
    // assertion makes sure the cab really differs from the saved one before the restore.
    editor().getCabMenu().cabDropDownMenu.noCabButton.triggerClick();
    pumpMessages(50);
    ASSERT_EQ(processor.getRequestedCabChoice(), cabchoice::noCab);

    processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    pumpMessages(100);
    auto& knob = editor().getMainKnob();
    auto& fader = editor().getInputFader();
    EXPECT_NEAR(knob.valueToProportionOfLength(knob.getValue()), 0.1, 1e-3);
    EXPECT_NEAR(fader.valueToProportionOfLength(fader.getValue()), 0.8, 1e-3);
    // One tick by hand, so the cab button's check does not hang on whether a timer tick fell into
    // the wait above.
    editor().timerCallback();
    EXPECT_EQ(editor().getCabButton().choice, cabchoice::cab3) << "the cab button shows what plays";
}

// The fade is stepped by hand here: no message loop runs, so only these ticks happen.
TEST_F(EditorFixture, PowerOnFadesTheLightInAfterItsDelay)
{
    // After n ticks the light stands at (n - 5) / 52, held between 0 and 1: tick 5 gives 0, tick 6
    // gives 1/52, tick 57 gives 1.
    constexpr int delayTicks = 5, fadeTicks = 52; // Kelvor's figures
    auto& power = parameter(ids::power.getParamID());
    power.setValueNotifyingHost(0.0f);
    editor().updateLamps();
    ASSERT_FLOAT_EQ(editor().getBackgroundAlpha(), 0.0f);

    power.setValueNotifyingHost(1.0f);
    // Setting the parameter is not enough without a message loop, so the editor is told of the
    // change directly.
    editor().onPowerChanged();
    for (int tick = 0; tick < delayTicks; ++tick)
        editor().timerCallback();
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 0.0f);
    editor().timerCallback();
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 1.0f / fadeTicks);
    // The loop runs 54 ticks where 51 would finish the fade. The three extra ones check that the
    // light stops at 1 and does not climb past it.
    for (int tick = 1; tick < fadeTicks + 3; ++tick)
        editor().timerCallback();
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(editor().getPowerSwitch().getFadeAlpha(), 1.0f);
}

// The delay before a fade-in is counted again only once a fade has ended, not at each power change.
TEST_F(EditorFixture, AQuickOffAndOnKeepsCountingTheFadeInDelay)
{
    auto& power = parameter(ids::power.getParamID());
    power.setValueNotifyingHost(0.0f);
    editor().updateLamps();
    power.setValueNotifyingHost(1.0f);
    editor().onPowerChanged();
    for (int tick = 0; tick < 3; ++tick)
        editor().timerCallback();
    power.setValueNotifyingHost(0.0f);
    editor().onPowerChanged();
    power.setValueNotifyingHost(1.0f);
    editor().onPowerChanged();
    // Three ticks before the off and on plus these two make up the delay of five, so the next one
    // shows 1/52. If switching on restarted the count, that tick would be only the third and the
    // light would still be 0.
    editor().timerCallback();
    editor().timerCallback();
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 0.0f) << "five ticks of delay in all";
    editor().timerCallback();
    EXPECT_FLOAT_EQ(editor().getBackgroundAlpha(), 1.0f / 52.0f);
}

TEST_F(EditorFixture, AFadersBubbleFollowsItsHandleAndReadsPlainDecibels)
{
    auto& fader = editor().getInputFader();
    auto* bubble = fader.getValueLabel();
    ASSERT_NE(bubble, nullptr);
    for (double proportion : {0.0, 0.5, 1.0})
    {
        fader.setValue(fader.proportionOfLengthToValue(proportion));
        fader.placeValueLabel();
        const auto b = fader.getFloatBounds();
        // The handle is 0.75 of the fader's height wide, and its centre travels from half a handle
        // inside the left edge to half a handle inside the right. For a fader 200 by 40 the handle
        // is 30 wide, and proportions 0, 0.5 and 1 put the centre at 15, 100 and 185.
        const float handle = 0.75f * b.getHeight();
        const float centre = static_cast<float>(fader.getX()) + b.getX() +
                             static_cast<float>(proportion) * (b.getWidth() - handle) + handle / 2.0f;
        // A component's bounds are whole pixels, so the bubble keeps the fraction in its offset.
        // Only the sum of the two is exact enough for the 0.01 tolerance.
        const auto placed =
            bubble->getBoundsInParent().toFloat().withX(static_cast<float>(bubble->getX()) + bubble->getOffsetX());
        EXPECT_NEAR(placed.getX() + bubble->labelWidth / 2.0f, centre, 0.01f) << proportion;
        EXPECT_NEAR(static_cast<float>(bubble->getY()) + bubble->getOffsetY() + bubble->labelHeight + bubble->gap,
                    static_cast<float>(fader.getY()), 0.01f)
            << "a gap above the fader";
    }
    // The synchronous notification runs the listeners before setValue returns, so the bubble's
    // text can be read on the next line.
    fader.setValue(-6.0, juce::sendNotificationSync);
    EXPECT_EQ(bubble->getValueText() + bubble->suffix, "-6.0") << "no unit: no part names one";
}

// The pan knob's bubble from its anchor fractions 0.53 and -0.07: x + 0.53 w - bw/2 across and
// y - 0.07 h - gap - bh down, just above the knob.
TEST_F(EditorFixture, ThePanBubbleSitsJustAboveThePanKnob)
{
    auto& pan = editor().getPanSlider();
    auto* bubble = pan.getValueLabel();
    ASSERT_NE(bubble, nullptr);
    pan.placeValueLabel();
    const auto k = pan.getFloatBounds();
    // With a knob 100 by 100, a bubble 40 by 20 and a gap of 4, the bubble starts 53 - 20 = 33
    // right of the knob's left edge and 7 + 4 + 20 = 31 above its top.
    EXPECT_NEAR(static_cast<float>(bubble->getX()) + bubble->getOffsetX(),
                static_cast<float>(pan.getX()) + 0.53f * k.getWidth() - bubble->labelWidth / 2, 0.01f);
    EXPECT_NEAR(static_cast<float>(bubble->getY()) + bubble->getOffsetY(),
                static_cast<float>(pan.getY()) - 0.07f * k.getHeight() - bubble->gap - bubble->labelHeight, 0.01f);
}

TEST_F(EditorFixture, TheMenuDotThePowerPicturesAndTheMessageSitWhereTheFaceDrawsThem)
{
    auto& menu = editor().getMenuButton();
    menu.setNotificationDot(true);
    const auto b = menu.getFloatBounds();
    // The dot's size comes from the button's height and its inset from its own size: at a height
    // of 100 it is 18 across and sits 12.6 in from the top left corner.
    const float d = 0.18f * b.getHeight();
    EXPECT_EQ(menu.dotArea(), juce::Rectangle<float>(b.getX() + 0.7f * d, b.getY() + 0.7f * d, d, d));
    const auto picture = menu.createComponentSnapshot(menu.getLocalBounds());
    // The middle pixel is read because the dot's smoothed rim blends with what lies behind it. The
    // snapshot covers the local bounds, so local coordinates serve as pixel positions.
    const auto centre = menu.dotArea().getCentre().toInt();
    EXPECT_EQ(picture.getPixelAt(centre.x, centre.y), TonedialColors().notificationDot);

    auto& power = editor().getPowerSwitch();
    // The picture is half a percent wider than the switch and shares its top left corner, so the
    // excess hangs over on the right: 201 for a width of 200.
    EXPECT_FLOAT_EQ(power.pictureArea().getWidth(), 1.005f * power.getFloatWidth());
    EXPECT_EQ(power.pictureArea().getTopLeft(), power.getFloatBounds().getTopLeft());

    editor().showMessage("File too long");
    auto& popup = editor().getMessagePopup();
    const auto panel = popup.getFloatBounds().reduced(popup.getMargin());
    juce::Component* button = nullptr;
    for (auto* child : popup.getChildren())
        if (dynamic_cast<TWPopupButton*>(child) != nullptr)
            button = child;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(popup.getQuitButton().isVisible()) << "the message popup has no close button";
    EXPECT_TRUE(popup.getLogoBounds().isEmpty()) << "nor a header logo";
    // The button's bounds are in its parent's coordinates and are converted to the popup's, in
    // which the panel is measured. The tolerance of one pixel absorbs rounding to whole pixels.
    const auto buttonCentre = popup.getLocalArea(button->getParentComponent(), button->getBounds()).getCentre();
    EXPECT_NEAR(static_cast<float>(buttonCentre.y), panel.getY() + 0.7f * panel.getHeight(), 1.0f);
    EXPECT_NEAR(static_cast<float>(buttonCentre.x), panel.getCentreX(), 1.0f);
}

TEST_F(EditorFixture, MetersFollowPeaksDecayAndHoldTheClipMark)
{
    auto& meter = editor().getMeter(0);
    meter.setLevel(1.0f);
    EXPECT_TRUE(meter.isClipping());
    // A lower peak does not pull the level straight down: it falls by a factor of 0.95 an update,
    // from 1 to 0.95 and then 0.9025.
    meter.setLevel(0.5f);
    EXPECT_FLOAT_EQ(meter.getLevel(), 0.95f);
    meter.setLevel(0.5f);
    EXPECT_FLOAT_EQ(meter.getLevel(), 0.95f * 0.95f);
    // Two updates have followed the clip already, so counting starts at 3 and stops one short of
    // clipHoldUpdates. The single update after the loop is the one that puts the mark out.
    for (int update = 3; update < LevelMeter::clipHoldUpdates; ++update)
        meter.setLevel(update % 2 == 0 ? 0.2f : 0.3f);
    EXPECT_TRUE(meter.isClipping()) << "lit through 59 updates after the clip";
    meter.setLevel(0.25f);
    EXPECT_FALSE(meter.isClipping());
}

// A bar 500 wide: its length leaves 2.3 margins of 0.04 of the width (the last one for the clip mark).
TEST(LevelMeterDrawing, TheBarFillsByDecibelsWithRoundedEndsAndTheClipMarkInTheLastMargin)
{
    // The margin is 0.04 * 500 = 20, so the bar is 500 - 46 = 454 long.
    constexpr float width = 500.0f, height = 20.0f, length = width - 2.3f * 0.04f * width;
    const TonedialColors palette;
    const struct
    {
        // The share rises evenly with the decibels from -60 up to 0.96 at 0 dB. At -30 dB the fill
        // ends at 0.48 * 454, cut to pixel 217, so pixel 214 must be filled and 220 empty.
        float db, share;
    } cases[] = {{-60.0f, 0.0f}, {-30.0f, 0.48f}, {0.0f, 0.96f}};
    for (auto [db, share] : cases)
    {
        // A fresh meter for each case, so no decaying level or held clip mark carries over from
        // the one before.
        LevelMeter meter;
        meter.setBoundsFloat(0.0f, 0.0f, width, height);
        meter.setLevel(juce::Decibels::decibelsToGain(db));
        const auto picture = meter.createComponentSnapshot(meter.getLocalBounds());
        const int y = static_cast<int>(height / 2);
        const int edge = static_cast<int>(share * length);
        // At -60 dB the edge is at 0, and a pixel 3 to its left would lie outside the picture.
        if (share > 0.1f)
        {
            EXPECT_EQ(picture.getPixelAt(edge - 3, y), palette.meterFill) << db;
        }
        EXPECT_EQ(picture.getPixelAt(edge + 3, y), palette.meterBackground) << db;
        EXPECT_LT(picture.getPixelAt(0, 0).getAlpha(), 128) << "rounded ends";
        // Pixel 490 is the middle of the last margin, 480 to 500. It stays transparent below 0 dB.
        const auto clipPixel = picture.getPixelAt(static_cast<int>(width - 0.02f * width), y);
        EXPECT_EQ(clipPixel, db >= 0.0f ? palette.clipMark : juce::Colours::transparentBlack) << db;
        EXPECT_NE(picture.getPixelAt(static_cast<int>(length + 0.02f * width), y), palette.meterFill)
            << "0 dB does not fill the whole width";
    }
}

TEST_F(EditorFixture, TheGatePagesMeterMovesOnlyOnChangeAndOpensOnSilence)
{
    auto& gui = processor.getGuiState();
    auto& meter = editor().getGateWindow().getPage().getLevelMeter();
    gui.setProperty("postGatePeakL", 1.0f, nullptr);
    // The page's meter must show a clip first, so that finding it cleared after opening means
    // something.
    ASSERT_TRUE(meter.clip);
    editor().openGateSettings();
    EXPECT_EQ(meter.level, 0.0f) << "the page opens on silence";
    EXPECT_FALSE(meter.clip);
    gui.setProperty("postGatePeakL", 0.5f, nullptr);
    EXPECT_FLOAT_EQ(meter.level, 0.5f);
    // Writing another property must not count as a new reading for this meter.
    gui.setProperty("inputPeakL", 0.3f, nullptr); // the same post-gate peak again: no decay
    EXPECT_FLOAT_EQ(meter.level, 0.5f);
}

TEST_F(EditorFixture, PublishedPeaksReachTheMeters)
{
    // A ValueTree calls its listeners inside setProperty, so the meter can be read at once without
    // pumping messages.
    processor.getGuiState().setProperty("outputPeakL", 0.5f, nullptr);
    EXPECT_FLOAT_EQ(editor().getMeter(2).getLevel(), 0.5f);
}
