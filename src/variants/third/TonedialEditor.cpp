#include "variants/third/TonedialEditor.h"

#include "core/parameters/ParameterIds.h"

namespace third
{
namespace
{
constexpr ReverbKnob::Placement reverbPlacement{
    .centreX = 0.508f, .centreY = 0.964f, .side = 0.0355f, .labelGap = 0.38f};
}

TonedialEditorBase::Config TonedialEditor::makeConfig()
{
    Config c;
    c.designHeight = 1733;
    c.freeSizing = true;
    c.minWidth = 502;
    c.maxWidth = 5020;
    c.hasFxSwitch = false;
    c.channelLampNeedsPower = true; // a lamp without power stays dark
    c.fadeOnPowerOff = true;
    c.backgroundFadeInTicks = 52;
    c.backgroundFadeOutTicks = 75;
    c.fadeInDelayTicks = 5;
    c.fadeOutDelayTicks = 0;
    c.channelSwitchOnAsset = "Switch1_Up_png";
    c.channelSwitchOffAsset = "Switch1_Down_png";
    c.channelLampAsset = "PedalLampOn_png";
    c.lampKeepsProportions = true;
    c.numCabs = 2;
    c.valueBubbleShadeAlpha = 0.3f;
    return c;
}

TonedialEditor::TonedialEditor(TonedialProcessor& p)
    : TonedialEditorBase(p, makeConfig()),
      powerGlow("Power Lamp", skin::decodeAsset(product, "background_LED_On_png")),
      reverb(*this, parameters, product, *colours, fonts),
      goToEleven(skin::decodeAsset(product, "TWM_easterEgg_png"), p.additionalState)
{
    addAndMakeVisible(powerGlow);
    addAndMakeVisible(goToEleven);

    // From the back: background, gain knob, the hidden 11 (over the knob's corner), the glow, the rest.
    powerGlow.toBack();
    goToEleven.toBack();
    mainKnob.toBack();
    background.toBack();
    finishStacking();

    applyComponentNames();
    applyTooltips();
    updateLamps();
    setFocusOrder(1);
    openAtStoredSize();
}

TonedialEditor::~TonedialEditor() = default;

int TonedialEditor::getControlParameterIndex(juce::Component& c)
{
    if (&c == &reverb.knob)
        return parameters.getParameter(tonedial::ids::reverbLevel.getParamID())->getParameterIndex();
    return TonedialEditorBase::getControlParameterIndex(c);
}

void TonedialEditor::layoutControls()
{
    placeDesign(powerSwitch, 533, 997, 372, 372);
    placeDesign(*channelSwitch, 963, 997, 372, 372);
    placeDesign(powerGlow, 0, 489, 1001, 410);
    placeDesign(mainKnob, 1498, 784, 584, 584);
    mainKnob.anchorX = 0.483f;
    mainKnob.anchorY = -0.08f;
    placeDesign(*channelLamp, 1982, 889, 448, 757);
    placeDesign(goToEleven, 1878, 1317, 118, 85);
    reverb.place(static_cast<float>(getWidth()), static_cast<float>(getHeight()), reverbPlacement);
}

void TonedialEditor::setBackgroundAlpha(float alpha)
{
    backgroundAlpha = alpha;
    powerGlow.setOpacity(alpha);
}

void TonedialEditor::applyComponentNames()
{
    TonedialEditorBase::applyComponentNames();
    // The reverb knob takes no accessibility title.
    names->reverbKnob.applyTo(reverb.knob);
}

int TonedialEditor::setFocusOrder(int start)
{
    auto& recorder = getRecorderControls();
    return numberForFocus(start, {&mainKnob, &powerSwitch, channelSwitch.get(), &inputFader, &outputFader, &reverb.knob,
                                  &recorder.startRecordingButton, &recorder.recordingFolderButton,
                                  &getMetronomeControls().button, &getTunerButton(), &cabButton, &menuButton});
}
} // namespace third
