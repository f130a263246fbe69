#pragma once
// SliderColumnEditor: a developer editor that is one centred column of labelled sliders, each bound
// to a property of the module's state. The amplifier's, the cabinet's and the cab drive's editors
// are such columns and differ only in their rows.
//
//   SliderColumnEditor(module, rows)   400 x 300, resizable; one 200 x 40 cell a label or slider.
//
// Message thread only.
#include "dsp/editor_base/TarnwellProcessorModuleEditorBase.h"

#include <span>
#include <vector>

class SliderColumnEditor : public TarnwellProcessorModuleEditorBase
{
public:
    struct Row
    {
        const char* label;
        const char* property;
        double minimum, maximum, interval;
        double doubleClickValue;
    };

    SliderColumnEditor(TarnwellProcessorModuleBase& module, std::span<const Row> rows);
    ~SliderColumnEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::LookAndFeel_V4 look;
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<juce::Slider>> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderColumnEditor)
};

// The rows of the three column editors.
namespace developerRows
{
inline constexpr SliderColumnEditor::Row amp[] = {{"Clipper Input", "ampClipperIn", -6.0, 6.0, 0.1, -3.0},
                                                  {"Clipper Output", "ampClipperOut", -6.0, 6.0, 0.1, 3.0},
                                                  {"Amp Output", "ampDspOut", -6.0, 6.0, 0.1, 0.0}};
inline constexpr SliderColumnEditor::Row cab[] = {{"Convolution Out", "convolutionOut", -12.0, 12.0, 0.1, 5.0}};
inline constexpr SliderColumnEditor::Row cabDrive[] = {{"Drive", "keltroDrive", 0.0, 30.0, 0.01, 20.0},
                                                       {"Amount", "keltroAmount", 0.0, 1.0, 0.01, 0.4},
                                                       {"Out Boost", "keltroOutBoost", -6.0, 6.0, 0.1, 3.0}};
} // namespace developerRows
