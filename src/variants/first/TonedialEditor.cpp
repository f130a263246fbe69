/*
 * Puts the amp face, the pan control and the back panel into one window and keeps them in step
 * with the processor. The effects switch and the flip sticker only write to parameters or to a
 * shared value; listeners on those sources then update what is shown, without notifying again, so
 * no change runs in a circle. Flipping the panel hides one set of child components and shows
 * another. Stacking, naming and focus numbering run in the constructor, once the children exist.
 */
#include "variants/first/TonedialEditor.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/delay/MaxonDelayProcessor.h"
#include "dsp/panner/PannerProcessor.h"

namespace first
{
namespace
{
const juce::Identifier goToElevenProperty{"goToElevenButtonState"};
}

TonedialEditorBase::Config TonedialEditor::kelvorConfig()
{
    return {}; // the face's defaults are Kelvor's
}

// The sign alone picks the side, and abs drops the minus, so the bracket's place is the only mark
// of direction. Any non-zero value, however small, shows a side; only exactly zero shows the
// centre.
juce::String TonedialEditor::panText(float value)
{
    if (value > 0.0f)
        return "<" + juce::String(std::abs(value));
    if (value < 0.0f)
        return juce::String(std::abs(value)) + ">";
    return "C";
}

// The base is built first, so its product and colours can be used in this list. Members follow in
// the header's order: effects must stay declared before backPanel and the two listeners, which
// refer to it. A reverb parameter that belongs to no processor has a negative index, and its
// listener is then given null.
TonedialEditor::TonedialEditor(TonedialProcessor& p)
    : TonedialEditorBase(p, kelvorConfig()),
      kelvor(p),
      effects(p),
      reflectionLeft("Lamp reflection", skin::decodeAsset(product, "Lamp_reflection_left_jpg")),
      reflectionBottom("Lamp reflection bottom", skin::decodeAsset(product, "Lamp_reflection_bottom_jpg")),
      backPanelButton("Back Panel", skin::decodeAsset(product, "Sticker_back_png"),
                      skin::decodeAsset(product, "Sticker_back_hover_png")),
      panValueLabel(product, colours->valueText, juce::Colours::black.withAlpha(0.0f),
                    juce::Colours::black.withAlpha(0.5f), 0.75f),
      backPanel(p, effects),
      goToElevenLamp("Go To Eleven", skin::decodeAsset(product, "TWM_easterEgg_png"), true),
      reverbOnListener(
          effects.reverbOn.getParameterIndex() >= 0 ? &effects.reverbOn : nullptr, [this](float) { effectsChanged(); },
          true),
      delayOnListener(
          &effects.delayOn, [this](float) { effectsChanged(); }, true)
{
    panSlider.setName("Pan");
    panSlider.setTitle("Pan");
    panSlider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    panSlider.setWantsKeyboardFocus(true);
    panSlider.setLookAndFeel(&panLookAndFeel);
    addAndMakeVisible(panSlider);
    addChildComponent(panValueLabel);
    panValueLabel.decimals = 1;
    panValueLabel.trimTrailingZero = false;
    panValueLabel.valueToText = [](float v, int) { return panText(v); };
    panSlider.setValueLabel(&panValueLabel);
    panAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        parameters, tw::PannerProcessor::panParameterId.getParamID(), panSlider);
    // The attachment has just set the slider's range and value from the parameter, so the label is
    // refreshed only now.
    panSlider.updateValueLabel();
    panLabel.setColour(juce::Label::textColourId, colours->labelText);
    panLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(panLabel);

    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&reflectionLeft, &reflectionBottom, &backPanelButton, &goToElevenLamp})
        addAndMakeVisible(c);
    addChildComponent(backPanel);

    // Handlers are keyed by state property name. The map is filled before the listener takes it,
    // and it is declared before the listener so that it outlives it. The input mode affects the
    // pan knob alone; the channel configuration also decides whether ping-pong is available.
    fxGuiStateHandlers["channelConfig"] = [this](const juce::var&)
    {
        updatePanVisibility();
        backPanel.updatePingPongAvailability();
    };
    fxGuiStateHandlers["monoInputMode"] = [this](const juce::var&) { updatePanVisibility(); };
    fxGuiStateListener = std::make_unique<GuiStateListener>(p.getGuiState(), fxGuiStateHandlers);

    // The default is written only when the state has no entry yet, so a remembered lamp is kept
    // when the editor is opened again.
    if (!p.getAdditionalState().hasProperty(goToElevenProperty))
        p.getAdditionalState().setProperty(goToElevenProperty, false, nullptr);
    goToElevenLamp.setLit(p.getAdditionalState().getProperty(goToElevenProperty));
    goToElevenLamp.onClick = [this]
    {
        goToElevenLamp.setLit(!goToElevenLamp.isLit());
        kelvor.getAdditionalState().setProperty(goToElevenProperty, goToElevenLamp.isLit(), nullptr);
    };

    // The click only writes the shared value. backPanelValue refers to the same source, so the
    // flip itself happens in valueChanged, which JUCE calls later on the message thread.
    backPanelButton.onClick = [this] { kelvor.backPanelOpen.setValue(true); };
    backPanelValue.referTo(p.backPanelOpen);
    backPanelValue.addListener(this);
    if (fxSwitch != nullptr)
        fxSwitch->onClick = [this] { effects.setEffectsOn(fxSwitch->getToggleState()); };

    // From the back: background, lamps, reflections, back panel, sticker, knob, corner lamp, the rest.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&goToElevenLamp, &mainKnob, &backPanelButton,
                                                                      &backPanel, &reflectionBottom, &reflectionLeft})
        c->toBack();
    // Each toBack call puts a component behind all those sent before it, so these calls run from
    // front to back and the background must come last. A new component belongs in this sequence at
    // its own depth.
    if (channelLamp != nullptr)
        channelLamp->toBack();
    if (fxLamp != nullptr)
        fxLamp->toBack();
    background.toBack();
    finishStacking();

    // These overrides are called here because, while the base constructor runs, virtual calls
    // reach only the base's versions.
    applyComponentNames();
    applyTooltips();
    effectsChanged();
    updatePanVisibility();
    updateLamps();
    setFocusOrder(1);
    // A new editor starts on the front, and the remembered side follows it, so that the first click
    // on the flip button shows the back panel.
    backPanelValue.setValue(false);
    // Called directly because the value's listeners hear of a change later, and not at all if the
    // value was already false.
    showBackPanel(false);
    setSizeAndLog(openingWidth, static_cast<int>(static_cast<float>(openingWidth) * aspect));
    checkDisplayScale();
    // JUCE reports a resize only when the bounds change; this call makes sure the layout has run
    // at least once.
    resized();
}

TonedialEditor::~TonedialEditor()
{
    backPanelValue.removeListener(this);
    // JUCE expects no component to refer to a look-and-feel that is being destroyed, so the knob
    // lets go of it first.
    panSlider.setLookAndFeel(nullptr);
}

void TonedialEditor::valueChanged(juce::Value& value)
{
    showBackPanel(static_cast<bool>(value.getValue()));
}

// Only the components listed here change sides. The pan knob, the faders and the recorder controls
// are not listed, so this method leaves them as they are.
void TonedialEditor::showBackPanel(bool back)
{
    // The main knob, the sticker and the corner lamp are stacked above the back panel and would
    // cover it if they were not hidden. The optional switches and lamps may be null.
    juce::Component* front[] = {&mainKnob,        &powerSwitch,   channelLamp.get(), channelSwitch.get(),
                                fxLamp.get(),     fxSwitch.get(), &reflectionLeft,   &reflectionBottom,
                                &backPanelButton, &background,    &goToElevenLamp};
    for (auto* c : front)
        if (c != nullptr)
        {
            c->setVisible(!back);
            c->setEnabled(!back);
        }
    backPanel.setVisible(back);
    backPanel.setEnabled(back);
    backPanelButton.setToggleState(back, juce::dontSendNotification);
}

// The switch shows on when either effect is on: reverb off and delay on gives on, both off gives
// off. Setting it silently matters, because a notification would run its click handler, and
// setEffectsOn would then overwrite the pair the user has just chosen.
void TonedialEditor::effectsChanged()
{
    const bool on = effects.anyEffectOn();
    if (fxSwitch != nullptr && fxSwitch->getToggleState() != on)
        fxSwitch->setToggleState(on, juce::dontSendNotification);
    updateSwitchLamps();
}

// The panner is wired into the graph only in mono-to-stereo, so in other modes the knob would
// change nothing audible. Only the components are touched; the pan parameter keeps its value.
void TonedialEditor::updatePanVisibility()
{
    const bool monoToStereo = kelvor.getChannelConfig() == ChannelConfig::monoToStereo;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&panSlider, &panLabel})
    {
        c->setVisible(monoToStereo);
        c->setEnabled(monoToStereo);
    }
}

void TonedialEditor::layoutControls()
{
    menuTopRatio = 0.555f;
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    placeDesign(powerSwitch, 314, 597, 464, 583);
    if (channelSwitch != nullptr)
        placeDesign(*channelSwitch, 946, 840, 240, 236);
    if (fxSwitch != nullptr)
        placeDesign(*fxSwitch, 1266, 840, 252, 236);
    if (channelLamp != nullptr)
        placeDesign(*channelLamp, 947, 615, 252, 225);
    if (fxLamp != nullptr)
        placeDesign(*fxLamp, 1264, 617, 255, 223);
    placeDesign(mainKnob, 1658, 664, 588, 546);
    placeDesign(reflectionLeft, 0, 350, 229, 1237);
    placeDesign(reflectionBottom, 230, 1503, 743, 84);
    placeDesign(backPanelButton, 1912, 1260, 462, 192);
    backPanel.setBoundsFloat(0.0f, 0.0f, W, H);
    placeDesign(goToElevenLamp, 2069, 1179, 92, 80);
    mainKnob.anchorX = 0.47f;
    mainKnob.anchorY = -0.07f;

    const float s = 0.035f * W, bubble = 0.85f * s;
    // The knob is centred at 51% of the width and on the same line as layoutRatioY. Its size
    // follows the width alone: in a window of 1000 by 600, s is 35 and the knob starts at x 492.5,
    // y 555.2.
    panSlider.setBoundsFloat(0.51f * W - s / 2, 0.9545f * H - s / 2, s, s);
    panValueLabel.labelWidth = 1.76f * bubble;
    panValueLabel.labelHeight = bubble;
    panValueLabel.gap = 0.2f * bubble;
    panSlider.bubbleXRatio = 0.53f;
    panSlider.bubbleYRatio = -0.07f;
    // Called after the label's size, gap and the bubble ratios are set, so that the placement uses
    // the new values.
    panSlider.placeValueLabel();
    const float lh = 0.0285f * H;
    // Starts slightly right of the knob's centre and shares its middle line. At 1000 by 600, lh is
    // 17.1, so the label begins at about x 517.4 and is 51.3 wide.
    panLabel.setBoundsFloat(0.51f * W + 0.43f * lh, 0.9545f * H - lh / 2, 3 * lh, lh);
    panLabel.setFont(fonts->regular.withHeight(lh * 0.8f));
}

// Controls are matched by address. An effect's LED and its label give the same parameter, since
// both stand for its on/off switch; a control not in the table is left to the base.
int TonedialEditor::getControlParameterIndex(juce::Component& c)
{
    auto& back = backPanel;
    const std::pair<juce::Component*, const juce::ParameterID*> own[] = {
        {&panSlider, &tw::PannerProcessor::panParameterId},
        {&back.reverbLevelKnob, &tonedial::ids::reverbLevel},
        {&back.reverbSizeKnob, &tonedial::ids::reverbSize},
        {&back.delayTimeKnob, &tw::delayIds::time},
        {&back.delayNoteKnob, &tw::delayIds::note},
        {&back.delayFeedbackKnob, &tw::delayIds::feedback},
        {&back.delayLevelKnob, &tw::delayIds::level},
        {&back.syncSwitch, &tw::delayIds::sync},
        {&back.pingPongSwitch, &tw::delayIds::pingPong},
        {&back.reverbLed, &tonedial::ids::reverbOn},
        {&back.reverbLabel, &tonedial::ids::reverbOn},
        {&back.delayLed, &tw::delayIds::on},
        {&back.delayLabel, &tw::delayIds::on}};
    for (auto [control, id] : own)
        if (control == &c)
            return parameterIndexOf(*id);
    return TonedialEditorBase::getControlParameterIndex(c);
}

void TonedialEditor::setBackgroundAlpha(float alpha)
{
    TonedialEditorBase::setBackgroundAlpha(alpha);
    reflectionLeft.setOpacity(alpha);
    reflectionBottom.setOpacity(alpha);
}

void TonedialEditor::applyComponentNames()
{
    TonedialEditorBase::applyComponentNames();
    auto& back = backPanel;
    // An effect's label and LED share a parameter but carry separate texts, so both need an entry.
    // A control added to the back panel needs one here as well.
    const std::pair<const TitledComponentTexts*, juce::Component*> own[] = {
        {&names->panKnob, &panSlider},
        {&names->fxPanelButton, &backPanelButton},
        {&names->reverbLabel, &back.reverbLabel},
        {&names->reverbSwitch, &back.reverbLed},
        {&names->reverbSizeKnob, &back.reverbSizeKnob},
        {&names->reverbLevelKnob, &back.reverbLevelKnob},
        {&names->delayLabel, &back.delayLabel},
        {&names->delaySwitch, &back.delayLed},
        {&names->delayTimeMs, &back.delayTimeKnob},
        {&names->delayTimeNotes, &back.delayNoteKnob},
        {&names->delayFeedback, &back.delayFeedbackKnob},
        {&names->delayLevel, &back.delayLevelKnob},
        {&names->delaySync, &back.syncSwitch},
        {&names->delayPingPong, &back.pingPongSwitch}};
    for (const auto& [texts, control] : own)
        texts->applyTo(*control);
}

int TonedialEditor::setFocusOrder(int start)
{
    auto& recorder = getRecorderControls();
    start = numberForFocus(start,
                           {&mainKnob, &powerSwitch, channelSwitch.get(), fxSwitch.get(), &backPanelButton, &inputFader,
                            &outputFader, &panSlider, &recorder.startRecordingButton, &recorder.recordingFolderButton,
                            &getMetronomeControls().button, &getTunerButton(), &cabMenu.irComboBox, &menuButton});
    // The back panel goes on from the number the face's list ended with, so both sides form one
    // run without repeated numbers.
    return backPanel.setFocusOrder(start);
}
} // namespace first
