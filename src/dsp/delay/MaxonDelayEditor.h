#pragma once
// tw::MaxonDelayEditor: the delay module's developer editor. One labelled horizontal slider for
// each developer parameter (loop and output low-pass, loop high-pass, ping-pong width and offsets),
// attached to the parameter itself (the delay keeps its tuning as parameters of its own tree, which
// is its state), so moving a slider changes the state and the sound at the next block. A
// double-click returns a slider to the parameter's default.
//
// Message thread only.
#include "dsp/editor_base/TarnwellProcessorModuleEditorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace tw
{
class MaxonDelayProcessor;

class MaxonDelayEditor : public TarnwellProcessorModuleEditorBase
{
public:
    static constexpr int numSliders = 6;

    explicit MaxonDelayEditor(MaxonDelayProcessor& delay);
    ~MaxonDelayEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Slider& getSlider(int index) noexcept { return rows[static_cast<size_t>(index)].slider; }

private:
    struct Row
    {
        juce::Label label;
        juce::Slider slider;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };

    juce::LookAndFeel_V4 lookAndFeel;
    std::array<Row, numSliders> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MaxonDelayEditor)
};
} // namespace tw
