#pragma once
// Kelvor's editor: the amp face with Kelvor's skin and switches, the lamp reflections that light with
// the power, the pan knob (shown in mono-to-stereo mode), the go-to-eleven lamp, and the back panel
// with the delay and reverb, reached through the sticker on the front. Message thread only.
#include "editor/face/TonedialEditorBase.h"
#include "ui/style/TonedialComponentNames.h"
#include "variants/first/BackPanel.h"

namespace first
{
class TonedialEditor : public TonedialEditorBase, private juce::Value::Listener
{
public:
    explicit TonedialEditor(TonedialProcessor& processor);
    ~TonedialEditor() override;

    static Config kelvorConfig();
    // The pan bubble's text: "<25" pans left, "25>" right, "C" the centre.
    static juce::String panText(float value);

    BackPanelComponent& getBackPanel() noexcept { return backPanel; }
    PanelSwitchButton& getBackPanelButton() noexcept { return backPanelButton; }
    GenericKnob& getPanSlider() noexcept { return panSlider; }
    SolvaneLabel& getPanLabel() noexcept { return panLabel; }
    PedalLampIndicator& getGoToElevenLamp() noexcept { return goToElevenLamp; }
    EffectsSwitchState& getEffectsState() noexcept { return effects; }
    void updatePanVisibility();
    void showBackPanel(bool back);
    // The face's controls, then the pan knob's and the back panel's parameters.
    int getControlParameterIndex(juce::Component& component) override;

protected:
    void layoutControls() override;
    float layoutRatioY() const override { return 0.9545f * static_cast<float>(getHeight()); }
    float layoutRatioX1() const override { return 0.055f * static_cast<float>(getWidth()); }
    float layoutRatioX2() const override { return 0.305f * static_cast<float>(getWidth()); }
    float getToolbarY() const override { return 0.949f * static_cast<float>(getHeight()); }
    void setBackgroundAlpha(float alpha) override;
    std::shared_ptr<const UnidialComponentNames> getComponentNames() const override { return names; }
    void applyComponentNames() override;
    // The face's fourteen numbers from `start`, then the back panel's controls.
    int setFocusOrder(int start) override;

private:
    void valueChanged(juce::Value& value) override;
    void effectsChanged();

    TonedialProcessor& kelvor;
    std::shared_ptr<const TonedialComponentNames> names = getSharedTonedialComponentNames();
    EffectsSwitchState effects;
    SkinImage reflectionLeft, reflectionBottom;
    PanelSwitchButton backPanelButton;
    SwivetteLookAndFeel panLookAndFeel;
    TWSliderValueLabel panValueLabel;
    GenericKnob panSlider;
    SolvaneLabel panLabel{"Input Pan", "PAN", juce::Justification::centred};
    BackPanelComponent backPanel;
    PedalLampIndicator goToElevenLamp;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> panAttachment;
    ParameterListener reverbOnListener, delayOnListener;
    GuiStateHandlers fxGuiStateHandlers;
    std::unique_ptr<GuiStateListener> fxGuiStateListener;
    juce::Value backPanelValue;
};
} // namespace first
