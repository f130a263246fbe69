// QLX's face: the mode switch steps the four modes as one gesture a click, the pedal shows its three
// states, the power button's light and its reflection fade in together, and clicks outside a switch's
// button reach what lies below it.
#include "LaterEditorFixture.h"

#include "core/parameters/ParameterIds.h"

namespace ids = tonedial::ids;

namespace
{
// The rectangle is in the component's own coordinates, since its centre goes to click() as a point
// inside c. Callers pass clickArea() because the button covers only part of its component.
void clickFace(juce::Component& c, juce::Rectangle<float> face, juce::ModifierKeys mods = {})
{
    EditorFixture::click(c, face.getCentre(), mods);
}
} // namespace

TEST_F(QlxEditorFixture, EachClickOnTheModeSwitchStepsToTheNextModeAsOneGesture)
{
    // With a segment lit, the pictures come in pairs: for mode m the released picture is 2 * (m +
    // 1) and the pressed one follows it. Mode 3 gives 8 and 9, mode 0 gives 2 and 3. Indices 0 and
    // 1 are the pair with every segment dark.
    auto& mode = editor().getModeSwitch();
    setPlain(ids::power, 1.0f);
    setPlain(ids::mode, 2.0f); // the third mode
    // Made after the two values above are set, so the counts start at zero with the first click
    // and the setup is not among them.
    GestureCounter gestures(parameter(ids::mode));
    // Starting from mode 2, the list takes in the wrap from the last mode, 3, to 0. It ends back
    // on mode 2, which the released picture checked at the end depends on.
    for (int expected : {3, 0, 1, 2})
    {
        clickFace(mode, mode.clickArea());
        EXPECT_EQ(juce::roundToInt(plain(ids::mode)), expected);
        EXPECT_EQ(mode.pictureIndex(), 2 * (expected + 1) + 1) << "pressed, segment " << expected + 1 << " lit";
    }
    // Four clicks must give four begins, four ends and four changes. One gesture held open over
    // several clicks would leave the first two counts short.
    EXPECT_EQ(gestures.begins, 4);
    EXPECT_EQ(gestures.ends, 4);
    EXPECT_EQ(gestures.changesInsideGesture, 4) << "a host recording by touch hears every change";
    EXPECT_FALSE(mode.getToggleState()) << "the switch steps the mode; it has no state of its own";

    // The pressed picture outlasts the click by releaseDelayMs, and that time passes only while
    // messages are pumped. The extra 100 ms is margin for a late timer.
    EditorFixture::pumpMessages(second::ModeSwitch::releaseDelayMs + 100);
    EXPECT_FALSE(mode.isPressed());
    EXPECT_EQ(mode.pictureIndex(), 2 * 3) << "released, segment 3 lit";
}

TEST_F(QlxEditorFixture, WithThePowerOffTheModeSwitchOnlyShowsItsPress)
{
    auto& mode = editor().getModeSwitch();
    setPlain(ids::power, 0.0f);
    setPlain(ids::mode, 1.0f);
    clickFace(mode, mode.clickArea());
    EXPECT_EQ(juce::roundToInt(plain(ids::mode)), 1);
    // With the power on, mode 1 pressed would show 2 * (1 + 1) + 1 = 5. Without power the mode
    // drops out of the index and only the press is left: 1 while held, 0 after the release.
    EXPECT_EQ(mode.pictureIndex(), 1) << "pressed, all segments dark";
    EditorFixture::pumpMessages(second::ModeSwitch::releaseDelayMs + 100);
    EXPECT_EQ(mode.pictureIndex(), 0);
}

TEST_F(QlxEditorFixture, TheKeyboardStepsTheModeToo)
{
    auto& mode = editor().getModeSwitch();
    setPlain(ids::power, 1.0f);
    setPlain(ids::mode, 0.0f);
    // Called through the juce::Component base, where keyPressed is public; the virtual call still
    // lands in the switch's own handler.
    static_cast<juce::Component&>(mode).keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The mode is read only after pumping, so a step that travels through the message queue has
    // arrived by then.
    EditorFixture::pumpMessages(50);
    EXPECT_EQ(juce::roundToInt(plain(ids::mode)), 1);
}

TEST_F(QlxEditorFixture, ThePedalShowsOffOnAndOnWithThePowerOff)
{
    auto& pedal = editor().getPedalSwitch();
    setPlain(ids::power, 1.0f);
    setPlain(ids::channel, 0.0f);
    EXPECT_EQ(pedal.pictureIndex(), 0);
    clickFace(pedal, pedal.clickArea());
    EXPECT_EQ(plain(ids::channel), 1.0f) << "a click engages the pedal";
    EXPECT_EQ(pedal.pictureIndex(), 1) << "engaged, lamp lit";
    // Only the power changes from here on; the channel stays at 1. The picture therefore has to
    // follow both parameters: channel 0 shows 0, channel 1 shows 1 with power and 2 without.
    setPlain(ids::power, 0.0f);
    EXPECT_EQ(pedal.pictureIndex(), 2) << "engaged, lamp dark without power";
    setPlain(ids::power, 1.0f);
    EXPECT_EQ(pedal.pictureIndex(), 1) << "the lamp lights again with no click";
}

TEST_F(QlxEditorFixture, CtrlClicksChangeNeitherSwitch)
{
    setPlain(ids::power, 1.0f);
    // Read before the clicks instead of assumed, because this test sets no value for either
    // parameter.
    const float mode = plain(ids::mode), pedal = plain(ids::channel);
    auto& modeSwitch = editor().getModeSwitch();
    auto& pedalSwitch = editor().getPedalSwitch();
    clickFace(modeSwitch, modeSwitch.clickArea(), juce::ModifierKeys::ctrlModifier);
    clickFace(pedalSwitch, pedalSwitch.clickArea(), juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(plain(ids::mode), mode);
    EXPECT_EQ(plain(ids::channel), pedal);
    EXPECT_FALSE(modeSwitch.isPressed());
}

TEST_F(QlxEditorFixture, ClicksOutsideASwitchButtonReachWhatLiesBelow)
{
    auto& e = editor();
    for (juce::Component* sw :
         {static_cast<juce::Component*>(&e.getModeSwitch()), static_cast<juce::Component*>(&e.getPedalSwitch())})
    {
        // The sprites' corners are panel, not button.
        for (auto [x, y] : {std::pair{0.03f, 0.03f}, std::pair{0.97f, 0.5f}, std::pair{0.5f, 0.95f}})
            EXPECT_NE(componentAt(pointIn(*sw, x, y)), sw) << sw->getName() << " at " << x << ", " << y;
        // The counterpart to the corner checks: a switch that took no clicks anywhere would pass
        // those, but fails here.
        EXPECT_EQ(componentAt(pointIn(*sw, 0.45f, 0.45f)), sw) << sw->getName();
    }
    // Over the knob's lower right corner the knob takes the click; the hidden 11 lies below it.
    auto& eleven = e.getGoToElevenLamp();
    // Two heights on the same lamp: 5 % down from its top edge the knob covers it, 70 % down it is
    // clear of the knob and takes its own clicks.
    EXPECT_EQ(componentAt(pointIn(eleven, 0.5f, 0.05f)), &e.getMainKnob());
    EXPECT_EQ(componentAt(pointIn(eleven, 0.5f, 0.7f)), &eleven);
    // The reflection lies on the panel and takes no click.
    EXPECT_EQ(componentAt(pointIn(e.getReflection(), 0.1f, 0.1f)), &e);
}

// From the back: the background, the reflection, the hidden 11, then every control; a click on the
// power button, where the reflection lies around and under it, reaches the button.
TEST_F(QlxEditorFixture, TheReflectionLiesBehindEveryControlAndTheyTakeTheirClicks)
{
    auto& e = editor();
    const auto& children = e.getChildren();
    // Stops the test before the indexed reads below. juce::Array returns a null pointer for an
    // index out of range, and children[0] is dereferenced at once.
    ASSERT_GE(children.size(), 3);
    EXPECT_EQ(children[0]->getName(), "Background");
    EXPECT_EQ(children[1], &e.getReflection());
    EXPECT_EQ(children[2], &e.getGoToElevenLamp());
    // Only the order relative to the reflection counts, not that of the controls among themselves.
    // indexOf gives -1 for a component that is not a direct child, so a control missing from the
    // editor fails as well.
    for (juce::Component* control :
         {static_cast<juce::Component*>(&e.getPowerSwitch()), static_cast<juce::Component*>(&e.getModeSwitch()),
          static_cast<juce::Component*>(&e.getPedalSwitch()), static_cast<juce::Component*>(&e.getMainKnob())})
        EXPECT_GT(children.indexOf(control), children.indexOf(&e.getReflection())) << control->getName();

    setPlain(ids::power, 1.0f);
    auto& power = e.getPowerSwitch();
    const auto centre = pointIn(power, 0.5f, 0.5f);
    // The precondition that gives the click its meaning: the point has to lie inside the
    // reflection's rectangle, or reaching the button would say nothing about which of the two is
    // in front.
    ASSERT_TRUE(e.getReflection().getBounds().toFloat().contains(centre));
    auto* hit = componentAt(centre);
    ASSERT_EQ(hit, &power);
    // The centre is in the editor's coordinates and click() wants the component's own, hence the
    // conversion.
    EditorFixture::click(*hit, hit->getLocalPoint(&e, centre));
    EXPECT_EQ(plain(ids::power), 0.0f) << "the click switched the power off";
}

TEST_F(QlxEditorFixture, ThePowerButtonsLightAndItsReflectionFadeInTogetherAndGoAtOnce)
{
    // No messages are pumped in this test. Power changes are announced by calling onPowerChanged()
    // and time advances by calling timerCallback(), so each state is reached after an exact number
    // of ticks.
    constexpr int delayTicks = 5, fadeTicks = 52;
    auto& e = editor();
    setPlain(ids::power, 0.0f);
    e.onPowerChanged();
    EXPECT_EQ(e.getBackgroundAlpha(), 0.0f) << "power off darkens at once";
    EXPECT_EQ(e.getReflection().getOpacity(), 0.0f);
    EXPECT_EQ(e.getPowerSwitch().getFadeAlpha(), 0.0f);

    setPlain(ids::power, 1.0f);
    e.onPowerChanged();
    for (int tick = 0; tick < delayTicks; ++tick)
        e.timerCallback();
    EXPECT_EQ(e.getReflection().getOpacity(), 0.0f);
    // Half of the fade: 26 of 52 ticks, 26 / 52 = 0.5. The delay has been used up by the loop
    // above.
    for (int tick = 1; tick <= fadeTicks / 2; ++tick)
        e.timerCallback();
    EXPECT_FLOAT_EQ(e.getReflection().getOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(e.getPowerSwitch().getFadeAlpha(), 0.5f);
    // 26 more ticks would complete the fade. Running 52 also shows that the value stops at exactly
    // 1 and does not climb past it.
    for (int tick = 0; tick < fadeTicks; ++tick)
        e.timerCallback();
    EXPECT_EQ(e.getReflection().getOpacity(), 1.0f);
    EXPECT_EQ(e.getPowerSwitch().getFadeAlpha(), 1.0f);
}

TEST_F(QlxEditorFixture, AutomationMovesEveryControl)
{
    auto& e = editor();
    setPlain(ids::power, 1.0f);
    setPlain(ids::mode, 3.0f);
    // Mode 3 lights segment 4, released: a change from the host moves the segment but does not
    // show a press.
    EXPECT_EQ(e.getModeSwitch().pictureIndex(), 2 * 4);
    setPlain(ids::channel, 1.0f);
    EXPECT_TRUE(e.getPedalSwitch().getToggleState());
    setPlain(ids::reverbLevel, 40.0f);
    EXPECT_EQ(e.getReverb().knob.getValue(), 40.0);
    setPlain(ids::ampGain, 7.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(e.getMainKnob().getValue()), 7.0f);
    setPlain(ids::power, 0.0f);
    EditorFixture::pumpMessages(400); // the power listener polls
    EXPECT_FALSE(e.getPowerSwitch().getToggleState());
    // The mode parameter is still 3, yet the picture drops from 8 to 0 because the power is off.
    EXPECT_EQ(e.getModeSwitch().pictureIndex(), 0);
}

TEST_F(QlxEditorFixture, TheHostFindsTheParameterUnderTheMouse)
{
    auto& e = editor();
    // Asks the processor for each index, so the expected numbers follow the parameters' order if
    // that changes.
    const auto indexOf = [this](const juce::ParameterID& id) { return parameter(id).getParameterIndex(); };
    EXPECT_EQ(e.getControlParameterIndex(e.getModeSwitch()), indexOf(ids::mode));
    EXPECT_EQ(e.getControlParameterIndex(e.getPedalSwitch()), indexOf(ids::channel));
    EXPECT_EQ(e.getControlParameterIndex(e.getReverb().knob), indexOf(ids::reverbLevel));
    EXPECT_EQ(e.getControlParameterIndex(e.getMainKnob()), indexOf(ids::ampGain));
    EXPECT_EQ(e.getControlParameterIndex(e.getReverb().label), -1);
}

TEST_F(QlxEditorFixture, WithThePowerOffNothingGlows)
{
    auto& e = editor();
    setPlain(ids::power, 1.0f);
    setPlain(ids::channel, 1.0f);
    // A click toggles the lamp, so the check after it holds only if the lamp was dark when the
    // editor opened.
    EditorFixture::clickCentre(e.getGoToElevenLamp());
    ASSERT_TRUE(e.getGoToElevenLamp().isLit());
    setPlain(ids::power, 0.0f);
    e.onPowerChanged();
    EXPECT_EQ(e.getBackgroundAlpha(), 0.0f);
    EXPECT_EQ(e.getModeSwitch().pictureIndex(), 0) << "all segments dark";
    EXPECT_EQ(e.getPedalSwitch().pictureIndex(), 2) << "pedal lamp dark";
    EXPECT_TRUE(e.getGoToElevenLamp().isLit()) << "the 11 is tied to nothing but its own clicks";
    // A click with the power off still shows and hides it.
    EditorFixture::clickCentre(e.getGoToElevenLamp());
    EXPECT_FALSE(e.getGoToElevenLamp().isLit());
    EditorFixture::clickCentre(e.getGoToElevenLamp());
    EXPECT_TRUE(e.getGoToElevenLamp().isLit());
}
