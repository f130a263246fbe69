/*
 * Makes a label and a slider for each row, binds the slider through addLabelledSlider and stacks
 * them in a centred column. The two vectors run in parallel: index i of each belongs to row i. The
 * constructor fills them before setSize, whose resized() call lays out what exists by then.
 */
#include "dsp/editor_base/SliderColumnEditor.h"

namespace
{
constexpr int editorWidth = 400, editorHeight = 300;
constexpr int cellWidth = 200, cellHeight = 40;
} // namespace

SliderColumnEditor::SliderColumnEditor(TarnwellProcessorModuleBase& edited, std::span<const Row> rows)
    : TarnwellProcessorModuleEditorBase(edited)
{
    for (const auto& row : rows)
    {
        labels.push_back(std::make_unique<juce::Label>());
        sliders.push_back(std::make_unique<juce::Slider>());
        addLabelledSlider(*labels.back(), *sliders.back(), row.label,
                          juce::NormalisableRange<double>(row.minimum, row.maximum, row.interval), row.doubleClickValue,
                          row.property, look);
    }
    setResizable(true, true);
    setSize(editorWidth, editorHeight);
}

SliderColumnEditor::~SliderColumnEditor()
{
    for (auto& label : labels)
        label->setLookAndFeel(nullptr);
    for (auto& slider : sliders)
        slider->setLookAndFeel(nullptr);
}

void SliderColumnEditor::paint(juce::Graphics& g)
{
    g.fillAll(look.findColour(juce::ResizableWindow::backgroundColourId));
}

void SliderColumnEditor::resized()
{
    // Every label and slider, in the order added, a cell of one centred column.
    const int cells = (int)(labels.size() + sliders.size());
    const int x = (getWidth() - cellWidth) / 2;
    // Three rows make six cells, 240 high, so in a window 300 high the column starts at y = 30. In
    // a window shorter than the column y is negative.
    int y = (getHeight() - cellHeight * cells) / 2;
    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i]->setBounds(x, y, cellWidth, cellHeight);
        sliders[i]->setBounds(x, y + cellHeight, cellWidth, cellHeight);
        y += 2 * cellHeight;
    }
}
