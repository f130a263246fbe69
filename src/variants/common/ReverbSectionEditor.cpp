/*
 * Adds the shared reverb knob and the 11 lamp to the base amp editor and works them into its
 * parameter lookup, layout, naming and focus numbering. The base is built first, since the knob is
 * made from the parameters, product, colours and fonts that the base holds. The knob's placement
 * is kept as shares, so each layout works out its position again from the current size.
 */
#include "variants/common/ReverbSectionEditor.h"

#include "core/parameters/ParameterIds.h"

ReverbSectionEditor::ReverbSectionEditor(ReverbSectionProcessor& p, Config faceConfig, const Parts& parts)
    : TonedialEditorBase(p, std::move(faceConfig)),
      reverb(*this, parameters, product, *colours, fonts),
      goToEleven(skin::decodeAsset(product, parts.elevenDigitsAsset), p.getAdditionalState()),
      names(parts.names),
      reverbPlacement(parts.reverbPlacement)
{
    addAndMakeVisible(goToEleven);
}

ReverbSectionEditor::~ReverbSectionEditor() = default;

TonedialEditorBase::Config ReverbSectionEditor::laterFaceConfig()
{
    Config c;
    c.designHeight = 1733;
    c.freeSizing = true;
    c.minWidth = 502;
    c.maxWidth = 5020;
    c.backgroundFadeInTicks = 52;
    c.fadeInDelayTicks = 5;
    c.fadeOutDelayTicks = 0;
    c.numCabs = 2;
    c.valueBubbleShadeAlpha = 0.3f;
    return c;
}

int ReverbSectionEditor::getControlParameterIndex(juce::Component& c)
{
    // Matched by address. The lookup is used unchecked, so the parameter tree must hold the reverb
    // level, which addReverbParameters supplies.
    if (&c == &reverb.knob)
        return parameters.getParameter(tonedial::ids::reverbLevel.getParamID())->getParameterIndex();
    return TonedialEditorBase::getControlParameterIndex(c);
}

void ReverbSectionEditor::layoutControls()
{
    reverb.place(static_cast<float>(getWidth()), static_cast<float>(getHeight()), reverbPlacement);
}

void ReverbSectionEditor::applyComponentNames()
{
    TonedialEditorBase::applyComponentNames();
    // The reverb knob takes no accessibility title.
    names->reverbKnob.applyTo(reverb.knob);
}

int ReverbSectionEditor::setFocusOrder(int start)
{
    auto& recorder = getRecorderControls();
    int next = numberForFocus(start, {&mainKnob, &powerSwitch});
    for (auto* productSwitch : {fxSwitch.get(), channelSwitch.get()})
        if (productSwitch != nullptr)
            next = numberForFocus(next, {productSwitch});
    return numberForFocus(next, {&inputFader, &outputFader, &reverb.knob, &recorder.startRecordingButton,
                                 &recorder.recordingFolderButton, &getMetronomeControls().button, &getTunerButton(),
                                 &cabMenu.irComboBox, &menuButton});
}

void ReverbSectionEditor::finishOpening()
{
    // Virtual calls made while this class's own constructor runs would not reach a product's
    // overrides, so these steps wait for the product's constructor.
    applyComponentNames();
    applyTooltips();
    updateLamps();
    setFocusOrder(1);
    openAtStoredSize();
}
