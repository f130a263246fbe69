/*
 * Builds Ostrel's editor on the shared reverb section, adding a glow that shows the power.
 * makeConfig() and ostrelParts() feed the base's constructor, after which the glow is added and
 * the stacking settled. layoutControls() places the parts, and setBackgroundAlpha() turns the
 * light's level into the glow's opacity.
 */
#include "variants/third/TonedialEditor.h"

namespace third
{
namespace
{
ReverbSectionEditor::Parts ostrelParts()
{
    return {.names = getSharedTonedialComponentNames(),
            .reverbPlacement = {.centreX = 0.508f, .centreY = 0.964f, .side = 0.0355f, .labelGap = 0.38f},
            .elevenDigitsAsset = "TWM_easterEgg_png"};
}
} // namespace

// Static because it runs to make the base's argument, before this class's own members exist.
TonedialEditorBase::Config TonedialEditor::makeConfig()
{
    Config c = laterFaceConfig();
    c.hasFxSwitch = false;
    c.channelLampNeedsPower = false; // the lamp shows the channel, whatever the power
    c.fadeOnPowerOff = true;
    c.backgroundFadeOutTicks = 75;
    c.channelSwitchOnAsset = "Switch1_Up_png";
    c.channelSwitchOffAsset = "Switch1_Down_png";
    c.channelLampAsset = "PedalLampOn_png";
    c.lampKeepsProportions = true;
    return c;
}

TonedialEditor::TonedialEditor(TonedialProcessor& p)
    : ReverbSectionEditor(p, makeConfig(), ostrelParts()),
      powerGlow("Power Lamp", skin::decodeAsset(product, "background_LED_On_png"))
{
    addAndMakeVisible(powerGlow);

    // From the back: background, gain knob, the hidden 11 (over the knob's corner), the glow, the rest.
    powerGlow.toBack();
    // Each toBack() goes beneath the ones before it, so the calls run from front to back and the
    // background, sent last, ends lowest.
    goToEleven.toBack();
    mainKnob.toBack();
    background.toBack();
    finishStacking();
    finishOpening();
}

TonedialEditor::~TonedialEditor() = default;

void TonedialEditor::layoutControls()
{
    placeDesign(powerSwitch, 533, 997, 372, 372);
    placeDesign(*channelSwitch, 963, 997, 372, 372);
    placeDesign(powerGlow, 0, 489, 1001, 410);
    placeDesign(mainKnob, 1498, 784, 584, 584);
    mainKnob.anchorX = 0.483f;
    mainKnob.anchorY = -0.08f;
    placeDesign(*channelLamp, 1982, 889, 448, 757);
    // Overlaps the knob's rectangle, which reaches down to 784 + 584 = 1368 while this starts at
    // 1317, so it has to be stacked above the knob.
    placeDesign(goToEleven, 1878, 1317, 118, 85);
    ReverbSectionEditor::layoutControls();
}

void TonedialEditor::setBackgroundAlpha(float alpha)
{
    // Stores the level itself instead of calling the base, and passes it on to the glow only.
    backgroundAlpha = alpha;
    powerGlow.setOpacity(alpha);
}
} // namespace third
