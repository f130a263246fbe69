#include "variants/second/TonedialEditor.h"

#include "core/parameters/ParameterIds.h"
#include "variants/second/QlxProduct.h"

namespace second
{
namespace
{
ReverbSectionEditor::Parts qlxParts()
{
    return {
        .names = getSharedTonedialComponentNames(),
        .reverbPlacement = {.centreX = 0.512f, .centreY = 0.959f, .side = 0.0342f, .labelGap = 0.3f},
        .elevenDigitsAsset = "TWM_easterEgg_jpg",
    };
}
} // namespace

TonedialEditorBase::Config TonedialEditor::makeConfig(TonedialProcessor& p)
{
    Config c = laterFaceConfig();
    c.hasChannelLamp = false;
    c.hasFxLamp = false;
    c.fadeOnPowerOff = false; // the light goes at once
    c.backgroundFadeOutTicks = 32;
    c.powerOnAsset = "Button_Power_On_jpg";
    c.powerOffAsset = "Button_Power_Off_jpg";
    c.powerOnUnlitAsset = "Button_Power_OnOff_jpg";
    // The base's channel switch is the pedal; its effects switch is the mode switch.
    c.channelSwitchFactory = [&p] { return std::make_unique<PedalSwitch>(second::product(), *p.bypassParam); };
    c.fxSwitchFactory = [&p] { return std::make_unique<ModeSwitch>(second::product(), *p.bypassParam, *p.modeParam); };
    return c;
}

TonedialEditor::TonedialEditor(TonedialProcessor& p)
    : ReverbSectionEditor(p, makeConfig(p), qlxParts()),
      reflection("Power Reflection", skin::decodeAsset(product, "PowerButtonReflection_png"))
{
    addAndMakeVisible(reflection);

    // From the back: background, the reflection, the hidden 11, then every control. The reflection
    // lights the panel around the power button; the button's own pictures carry their share of the light.
    goToEleven.toBack();
    reflection.toBack();
    background.toBack();
    finishStacking();
    finishOpening();
}

TonedialEditor::~TonedialEditor() = default;

int TonedialEditor::getControlParameterIndex(juce::Component& c)
{
    if (&c == fxSwitch.get())
        return parameters.getParameter(tonedial::ids::mode.getParamID())->getParameterIndex();
    return ReverbSectionEditor::getControlParameterIndex(c);
}

void TonedialEditor::layoutControls()
{
    placeDesign(powerSwitch, 399, 662, 407, 431);
    placeDesign(*channelSwitch, 1052, 901, 546, 336);
    placeDesign(*fxSwitch, 1062, 538, 534, 341);
    placeDesign(mainKnob, 1701, 646, 630, 582);
    mainKnob.anchorX = 0.45f;
    mainKnob.anchorY = -0.07f;
    placeDesign(reflection, 60, 239, 1056, 1398);
    placeDesign(goToEleven, 2124, 1218, 103, 73);
    ReverbSectionEditor::layoutControls();
}

void TonedialEditor::setBackgroundAlpha(float alpha)
{
    TonedialEditorBase::setBackgroundAlpha(alpha);
    reflection.setOpacity(alpha);
}
} // namespace second
