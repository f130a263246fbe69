/*
 * Builds a fixed column of labelled sliders and ties them to the parameters of the delay's
 * developer tree. The constructor walks a table of captions and parameter IDs alongside the rows,
 * and the attachments then carry values both ways. Its closing setSize triggers resized, which
 * alone places the rows. The destructor withdraws the shared look-and-feel before the members are
 * torn down.
 */
#include "dsp/delay/MaxonDelayEditor.h"

#include "dsp/delay/MaxonDelayProcessor.h"

namespace tw
{
namespace
{
constexpr int editorWidth = 400, editorHeight = 300;
constexpr int rowWidth = 360, rowHeight = 40, labelWidth = 140;
constexpr int textBoxWidth = 50, textBoxHeight = 20;

struct SliderDefinition
{
    const char* text;
    const juce::ParameterID* id;
};

// The order here is both the order on screen and the index getSlider takes, so 3 is the width.
// Entries hold addresses of the IDs, so the table does not depend on those being constructed
// first.
const std::array<SliderDefinition, MaxonDelayEditor::numSliders> sliderDefinitions{{
    {"Cutoff", &delayIds::cutoff},
    {"Static Filter", &delayIds::staticCutoff},
    {"High Pass", &delayIds::highPass},
    {"Width", &delayIds::width},
    {"Ping-Pong Offset", &delayIds::pingPongOffset},
    {"Ping-Pong Right Offset", &delayIds::pingPongRightOffset},
}};
} // namespace

MaxonDelayEditor::MaxonDelayEditor(MaxonDelayProcessor& delay) : TarnwellProcessorModuleEditorBase(delay)
{
    auto& devState = delay.getDevState();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = rows[i];
        addAndMakeVisible(row.label);
        row.label.setText(sliderDefinitions[i].text, juce::dontSendNotification);
        addAndMakeVisible(row.slider);
        row.slider.setSliderStyle(juce::Slider::LinearHorizontal);
        row.slider.setTextBoxStyle(juce::Slider::TextBoxRight, false, textBoxWidth, textBoxHeight);
        if (auto* parameter = devState.getParameter(sliderDefinitions[i].id->getParamID()))
        {
            // The attachment sets the range and value; the double-click default is the parameter's.
            row.attachment = std::make_unique<juce::SliderParameterAttachment>(*parameter, row.slider);
            // getDefaultValue is normalised while the slider works in the parameter's units: the
            // high-pass default becomes 100, not 0.5.
            const auto defaultValue = parameter->convertFrom0to1(parameter->getDefaultValue());
            row.slider.setDoubleClickReturnValue(true, defaultValue);
        }
        row.label.setLookAndFeel(&lookAndFeel);
        row.slider.setLookAndFeel(&lookAndFeel);
    }
    setResizable(true, true);
    setSize(editorWidth, editorHeight);
}

MaxonDelayEditor::~MaxonDelayEditor()
{
    for (auto& row : rows)
    {
        row.label.setLookAndFeel(nullptr);
        row.slider.setLookAndFeel(nullptr);
    }
}

void MaxonDelayEditor::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void MaxonDelayEditor::resized()
{
    // One centred column of rows, each a label with its slider to the right.
    const int x = (getWidth() - rowWidth) / 2;
    // At 400 x 300, x is 20 and top is (300 - 240) / 2 = 30. In a window smaller than the column
    // they turn negative and the rows overrun the edges evenly instead of shrinking.
    const int top = (getHeight() - rowHeight * numSliders) / 2;
    for (int i = 0; i < numSliders; ++i)
    {
        auto& row = rows[static_cast<size_t>(i)];
        const int y = top + rowHeight * i;
        row.label.setBounds(x, y, labelWidth, rowHeight);
        row.slider.setBounds(x + labelWidth, y, rowWidth - labelWidth, rowHeight);
    }
}
} // namespace tw
