#pragma once
// tw::PannerComponent: the panner's developer editor, one rotary knob labelled "Pan" on the host
// parameter "pan" itself (not a state property), 200 x 200. Message thread only.
#include "dsp/editor_base/TarnwellProcessorModuleEditorBase.h"

namespace tw
{
class PannerProcessor;

class PannerComponent : public TarnwellProcessorModuleEditorBase
{
public:
    PannerComponent(PannerProcessor& panner, juce::AudioParameterFloat& pan);
    ~PannerComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Slider& getPanSlider() noexcept { return panSlider; }

private:
    juce::LookAndFeel_V4 editorLook;
    juce::Label panLabel;
    juce::Slider panSlider{juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow};
    juce::SliderParameterAttachment attachment;
};
} // namespace tw
