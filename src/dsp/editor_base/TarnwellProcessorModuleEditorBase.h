#pragma once
// TarnwellProcessorModuleEditorBase: the base of the modules' developer editors, plain windows of
// standard controls that edit a module's tuning without the product's skin. It holds the module and
// its state tree (shared, not a copy), so a control bound to a property writes the module's setting
// and the module reacts in its valueTreePropertyChanged.
//
//   addLabelledSlider(label, slider, text, range, default, property, look)
//        a labelled linear horizontal slider with an editable 50 x 20 text box on the right, the given
//        range, a double-click default, its value bound to the property, drawn with the given look.
//
// Derived editors own their look-and-feel and set every control's back to none before the controls
// go. Message thread only.
#include "core/modules/TarnwellProcessorModuleBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TarnwellProcessorModuleEditorBase : public juce::AudioProcessorEditor
{
public:
    explicit TarnwellProcessorModuleEditorBase(TarnwellProcessorModuleBase& module);
    ~TarnwellProcessorModuleEditorBase() override;

protected:
    void addLabelledSlider(juce::Label& label, juce::Slider& slider, const juce::String& text,
                           juce::NormalisableRange<double> range, double defaultValue, const juce::Identifier& property,
                           juce::LookAndFeel& controlsLook);

    TarnwellProcessorModuleBase& module;
    juce::ValueTree state;
};
