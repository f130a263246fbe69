/*
 * Keeps the edited module and a handle to its state tree, and wires a slider so that moving it
 * writes a property of that tree.
 */
#include "dsp/editor_base/TarnwellProcessorModuleEditorBase.h"

namespace
{
constexpr int textBoxWidth = 50;
constexpr int textBoxHeight = 20;
} // namespace

TarnwellProcessorModuleEditorBase::TarnwellProcessorModuleEditorBase(TarnwellProcessorModuleBase& edited)
    : juce::AudioProcessorEditor(edited), module(edited), state(edited.getState())
{
}

TarnwellProcessorModuleEditorBase::~TarnwellProcessorModuleEditorBase() = default;

void TarnwellProcessorModuleEditorBase::addLabelledSlider(juce::Label& label, juce::Slider& slider,
                                                          const juce::String& text,
                                                          juce::NormalisableRange<double> range, double defaultValue,
                                                          const juce::Identifier& property,
                                                          juce::LookAndFeel& controlsLook)
{
    addAndMakeVisible(label);
    label.setText(text, juce::dontSendNotification);
    addAndMakeVisible(slider);
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::TextBoxRight, false, textBoxWidth, textBoxHeight);
    slider.setNormalisableRange(std::move(range));
    slider.setDoubleClickReturnValue(true, defaultValue);
    // The slider shares the property's value from here on, so changes run both ways; the null undo
    // manager records none of them. The range is set first because a slider limits what it
    // receives: bound earlier, it would limit the property by its own default range.
    slider.getValueObject().referTo(state.getPropertyAsValue(property, nullptr));
    label.setLookAndFeel(&controlsLook);
    slider.setLookAndFeel(&controlsLook);
}
