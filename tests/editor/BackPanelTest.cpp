// Kelvor's back panel and its effects switch.
#include "EditorFixture.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/delay/MaxonDelayProcessor.h"

namespace delayIds = tw::delayIds;

// The main knob stands for the front throughout: each turn must show one side and hide the other,
// so both are checked after each click.
TEST_F(EditorFixture, TheStickersTurnTheAmplifierRound)
{
    clickCentre(editor().getBackPanelButton());
    pumpMessages(50); // the value tells its listeners asynchronously
    EXPECT_TRUE(static_cast<bool>(processor.backPanelOpen.getValue()));
    EXPECT_TRUE(editor().getBackPanel().isVisible());
    EXPECT_FALSE(editor().getMainKnob().isVisible());
    clickCentre(editor().getBackPanel().frontPanelButton);
    pumpMessages(50);
    EXPECT_FALSE(editor().getBackPanel().isVisible());
    EXPECT_TRUE(editor().getMainKnob().isVisible());
}

// Left on the back panel, a reopened editor starts on the front, and the first click shows the back.
TEST_F(EditorFixture, ANewEditorStartsOnTheFrontAndTheFirstClickShowsTheBack)
{
    processor.backPanelOpen.setValue(true);
    // The old editor is destroyed first. A single reset would evaluate createEditor() before
    // deleting it, and two editors would briefly share the processor. The processor outlives both,
    // and its backPanelOpen was set to true above.
    view.reset();
    view.reset(static_cast<first::TonedialEditor*>(processor.createEditor()));
    pumpMessages(50);
    EXPECT_FALSE(editor().getBackPanel().isVisible());
    EXPECT_TRUE(editor().getMainKnob().isVisible());
    // If the stored true were still in force and the click merely inverted it, the front would
    // stay; the click has to end on the back.
    clickCentre(editor().getBackPanelButton());
    pumpMessages(50);
    EXPECT_TRUE(editor().getBackPanel().isVisible()) << "the first click turns the amplifier round";
    EXPECT_FALSE(editor().getMainKnob().isVisible());
}

TEST_F(EditorFixture, BackPanelKnobsDriveTheEffects)
{
    // Setting the value opens the panel without a click; the pump lets the listeners react before
    // the knobs are used.
    processor.backPanelOpen.setValue(true);
    pumpMessages(50);
    auto& panel = editor().getBackPanel();
    panel.reverbLevelKnob.keyPressed(juce::KeyPress(juce::KeyPress::endKey));
    EXPECT_FLOAT_EQ(plain(tonedial::ids::reverbLevel.getParamID()), 100.0f);
    const auto centre = panel.delayFeedbackKnob.getLocalBounds().toFloat().getCentre();
    const float before = plain(delayIds::feedback.getParamID());
    // Screen y grows downwards, so -80 is an upward drag. Only the direction of the change is
    // checked, not how far 80 pixels take the knob.
    drag(panel.delayFeedbackKnob, centre, centre.translated(0.0f, -80.0f));
    EXPECT_GT(plain(delayIds::feedback.getParamID()), before);
}

TEST_F(EditorFixture, SyncShowsTheNoteKnobInPlaceOfMilliseconds)
{
    processor.backPanelOpen.setValue(true);
    pumpMessages(50);
    auto& panel = editor().getBackPanel();
    // Sync is put at a known off first, so the click below is certain to turn it on.
    parameter(delayIds::sync.getParamID()).setValueNotifyingHost(0.0f);
    panel.updateDelayTimeControls();
    EXPECT_TRUE(panel.delayTimeKnob.isVisible());
    EXPECT_FALSE(panel.delayNoteKnob.isVisible());
    clickCentre(panel.syncSwitch);
    EXPECT_FALSE(panel.delayTimeKnob.isVisible()) << "at once, before any timer";
    EXPECT_TRUE(panel.delayNoteKnob.isVisible());
    // Once pending messages and timers have run, the parameter must have followed the switch and
    // the swap must still hold.
    pumpMessages(300);
    EXPECT_FLOAT_EQ(parameter(delayIds::sync.getParamID()).getValue(), 1.0f);
    EXPECT_FALSE(panel.delayTimeKnob.isVisible());
    EXPECT_TRUE(panel.delayNoteKnob.isVisible());
    // Sync is still on here, so the note knob is the one that would show if the panel's own state
    // did not count.
    processor.backPanelOpen.setValue(false);
    pumpMessages(50);
    EXPECT_FALSE(panel.delayNoteKnob.isVisible()) << "a hidden panel hides both";
}

TEST(BackPanel, NoteTexts)
{
    // The fractional cases fit truncation towards zero: 12.9 becomes 12, a note, where rounding
    // would give 13 and the dash; -0.5 becomes 0, where rounding down would give -1.
    const std::pair<float, const char*> cases[] = {{0.0f, "1/16"}, {4.0f, "1/8D"},  {12.9f, "1/1"},
                                                   {13.0f, "-"},   {-0.5f, "1/16"}, {6.0f, "1/4"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(first::BackPanelComponent::getDelayNoteText(value), text) << value;
}

TEST(BackPanel, PanTexts)
{
    // The arrow replaces the sign: positive values get "<" in front, negative ones ">" behind. A
    // whole number shows no decimals, while 12.5 keeps its one.
    EXPECT_EQ(first::TonedialEditor::panText(25.0f), "<25");
    EXPECT_EQ(first::TonedialEditor::panText(-12.5f), "12.5>");
    EXPECT_EQ(first::TonedialEditor::panText(0.0f), "C");
}

TEST_F(EditorFixture, TheEffectsSwitchRemembersTheLastPair)
{
    auto& reverb = parameter(tonedial::ids::reverbOn.getParamID());
    auto& delay = parameter(delayIds::on.getParamID());
    reverb.setValueNotifyingHost(0.0f);
    delay.setValueNotifyingHost(1.0f);
    // The arguments are reverb, then delay, matching the parameters just set. An unequal pair
    // tells a restored choice from simply turning both on.
    editor().getEffectsState().rememberChoice(false, true);
    pumpMessages(300);
    auto& fx = *editor().getFxSwitch();
    // The clicks below toggle, so a switch that started off would run the sequence the wrong way
    // round.
    ASSERT_TRUE(fx.getToggleState());

    clickCentre(fx);
    EXPECT_EQ(reverb.getValue(), 0.0f);
    EXPECT_EQ(delay.getValue(), 0.0f);
    // The second click brings back the remembered pair: delay returns to 1 and reverb stays at 0.
    clickCentre(fx);
    EXPECT_EQ(reverb.getValue(), 0.0f);
    EXPECT_EQ(delay.getValue(), 1.0f);
}

TEST_F(EditorFixture, ACtrlClickOnAnEffectLabelOnlyRecordsThePair)
{
    processor.backPanelOpen.setValue(true);
    pumpMessages(50);
    auto& reverb = parameter(tonedial::ids::reverbOn.getParamID());
    reverb.setValueNotifyingHost(1.0f);
    parameter(delayIds::on.getParamID()).setValueNotifyingHost(0.0f);
    pumpMessages(50);
    auto& label = editor().getBackPanel().reverbLabel;
    // Reverb is on, so the recorded choice is its opposite, false, while the parameter keeps its
    // 1. The plain click afterwards does change the parameter, from 1 to 0.
    clickCentre(label, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(reverb.getValue(), 1.0f);
    EXPECT_FALSE(static_cast<bool>(processor.getGuiState().getProperty("lastReverbState")));
    clickCentre(label);
    EXPECT_EQ(reverb.getValue(), 0.0f);
}

TEST_F(EditorFixture, TheDelayLedBlinksAtHalfTheDelayTime)
{
    parameter(tonedial::ids::power.getParamID()).setValueNotifyingHost(1.0f);
    parameter(delayIds::sync.getParamID()).setValueNotifyingHost(0.0f);
    auto& time = parameter(delayIds::time.getParamID());
    // setValueNotifyingHost takes a normalised value, so the 500 ms go through the parameter's own
    // range first.
    time.setValueNotifyingHost(time.convertTo0to1(500.0f));
    parameter(delayIds::on.getParamID()).setValueNotifyingHost(1.0f);
    pumpMessages(100);
    auto& led = editor().getBackPanel().delayLed;
    led.updateBlinkRate();
    EXPECT_EQ(led.getBlinkIntervalMs(), 250);
    // Which phase the blink is in at this moment is left open, so the expected opacity follows it:
    // 1.0 when on, 0.4 when dimmed. Full darkness is kept for a delay that is off, as checked
    // below.
    EXPECT_FLOAT_EQ(led.currentOpacity(), led.isBlinkPhaseOn() ? 1.0f : 0.4f);

    parameter(delayIds::on.getParamID()).setValueNotifyingHost(0.0f);
    led.updateBlinkRate();
    EXPECT_FLOAT_EQ(led.currentOpacity(), 0.0f);
}

// The editor reopened after the back panel was left showing: turned round, the LED blinks.
TEST_F(EditorFixture, TheDelayLedBlinksWhenTheBackPanelShowsInAReopenedEditor)
{
    parameter(tonedial::ids::power.getParamID()).setValueNotifyingHost(1.0f);
    parameter(delayIds::sync.getParamID()).setValueNotifyingHost(0.0f);
    auto& time = parameter(delayIds::time.getParamID());
    time.setValueNotifyingHost(time.convertTo0to1(200.0f)); // a phase every 100 ms
    parameter(delayIds::on.getParamID()).setValueNotifyingHost(1.0f);
    processor.backPanelOpen.setValue(true);
    view.reset();
    view.reset(static_cast<first::TonedialEditor*>(processor.createEditor()));
    clickCentre(editor().getBackPanelButton());
    pumpMessages(50);
    // Without a visible panel the count below would say nothing about the reopened case, so the
    // test stops here.
    ASSERT_TRUE(editor().getBackPanel().isVisible());
    auto& led = editor().getBackPanel().delayLed;
    int changes = 0;
    bool last = led.isBlinkPhaseOn();
    // Looking every 50 ms sees each 100 ms phase about twice. Some six changes fit in the 600 ms;
    // asking for three leaves room for late timers.
    for (int i = 0; i < 12; ++i)
    {
        pumpMessages(50);
        changes += led.isBlinkPhaseOn() != last ? 1 : 0;
        last = led.isBlinkPhaseOn();
    }
    EXPECT_GE(changes, 3) << "600 ms of a 100 ms phase";
}

TEST_F(EditorFixture, PanShowsOnlyInMonoToStereo)
{
    // The expectation is read from the processor, so the slider has to agree with the channel
    // configuration whichever one is set.
    editor().updatePanVisibility();
    const bool monoToStereo = processor.getChannelConfig() == ChannelConfig::monoToStereo;
    EXPECT_EQ(editor().getPanSlider().isVisible(), monoToStereo);
}

TEST_F(EditorFixture, TheCornerLampKeepsItsStateInTheProject)
{
    auto& lamp = editor().getGoToElevenLamp();
    // The lamp's starting state is read, not assumed: the click must flip it, and the stored
    // property must match the new state.
    const bool before = lamp.isLit();
    clickCentre(lamp);
    EXPECT_NE(lamp.isLit(), before);
    EXPECT_EQ(static_cast<bool>(processor.getAdditionalState().getProperty("goToElevenButtonState")), lamp.isLit());
}
