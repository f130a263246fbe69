#pragma once
// The editor that QLX and Ostrel share: the later amp face with the small reverb knob on the toolbar
// row and the hidden 11 over the gain scale. A product fills the face's Config from laterFaceConfig,
// says where its reverb knob goes and which digits the 11 shows, adds its own lights and places its
// controls. Message thread only.
#include "editor/face/TonedialEditorBase.h"
#include "ui/style/TonedialComponentNames.h"
#include "variants/common/GoToElevenLamp.h"
#include "variants/common/ReverbKnob.h"
#include "variants/common/ReverbSectionProcessor.h"

class ReverbSectionEditor : public TonedialEditorBase
{
public:
    // What the product's face adds to the shared parts.
    struct Parts
    {
        std::shared_ptr<const ReverbFaceComponentNames> names;
        ReverbKnob::Placement reverbPlacement;
        const char* elevenDigitsAsset;
    };

    ReverbSectionEditor(ReverbSectionProcessor& processor, Config faceConfig, const Parts& parts);
    ~ReverbSectionEditor() override;

    // The values both later faces share: their design, sizing limits, fade timing and two cabinets.
    static Config laterFaceConfig();

    ReverbKnob& getReverb() noexcept { return reverb; }
    GoToElevenLamp& getGoToElevenLamp() noexcept { return goToEleven; }

    int getControlParameterIndex(juce::Component& component) override;

protected:
    // Places the reverb knob; a product's layout places its own controls and then calls this.
    void layoutControls() override;
    std::shared_ptr<const UnidialComponentNames> getComponentNames() const override { return names; }
    void applyComponentNames() override;
    // The base's order with the reverb knob after the faders, and the effects switch before the channel
    // switch; a switch the face lacks takes no number.
    int setFocusOrder(int start) override;
    // Last step of a product's constructor, after its stacking: names, tips, lamps, focus and size.
    void finishOpening();

    ReverbKnob reverb;
    GoToElevenLamp goToEleven;

private:
    const std::shared_ptr<const ReverbFaceComponentNames> names;
    const ReverbKnob::Placement reverbPlacement;
};
