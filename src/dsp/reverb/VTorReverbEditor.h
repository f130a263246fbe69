#pragma once
// tw::VTorReverb<1>::VTorReverbEditor: the reverb's developer editor. Above, every parameter of the
// module in the framework's generic editor; below, one two-thumb slider each for the bounds that the
// size control spreads "Room Ms" and "RT20" over, bound to the module's "DevValues" tree. Moving a
// thumb re-applies the size control at once.
//
// Message thread only.
#include "dsp/reverb/VTorReverb.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tw
{
class VTorReverb<1>::VTorReverbEditor : public juce::AudioProcessorEditor
{
public:
    explicit VTorReverbEditor(VTorReverb<1>& module);
    ~VTorReverbEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Slider& getRt20RangeSlider() noexcept { return rt20Range; }
    juce::Slider& getRoomRangeSlider() noexcept { return roomRange; }

private:
    void setUpRow(const juce::String& parameterId, juce::Slider& slider, juce::Label& low, juce::Label& high);

    std::unique_ptr<juce::GenericAudioProcessorEditor> parameterEditor;
    juce::Slider rt20Range{juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox};
    juce::Slider roomRange{juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox};
    juce::Label rt20Low, rt20High, rt20Caption, roomLow, roomHigh, roomCaption;
    VTorReverb<1>& reverb;
};
} // namespace tw
