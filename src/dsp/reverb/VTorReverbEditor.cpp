/*
 * Builds the editor's widgets, ties two range sliders to stored bounds and lays everything out. A
 * slider takes its limits from a parameter, then its thumb positions from two properties of the
 * module's range tree, so a moved thumb writes straight into that tree. The slider's own change
 * callback only refreshes the two labels beside it.
 */
#include "dsp/reverb/VTorReverbEditor.h"

namespace tw
{
namespace
{
constexpr int editorWidth = 800;
constexpr int editorHeight = 640;
constexpr int rowHeight = 50;
constexpr int captionWidth = 60;
constexpr int boundLabelWidth = 60;

void layOutRow(juce::Rectangle<int> row, juce::Label& caption, juce::Label& low, juce::Slider& slider,
               juce::Label& high)
{
    caption.setBounds(row.removeFromLeft(captionWidth));
    low.setBounds(row.removeFromLeft(boundLabelWidth));
    high.setBounds(row.removeFromRight(boundLabelWidth));
    slider.setBounds(row);
}
} // namespace

VTorReverb<1>::VTorReverbEditor::VTorReverbEditor(VTorReverb<1>& module)
    : juce::AudioProcessorEditor(module),
      parameterEditor(std::make_unique<juce::GenericAudioProcessorEditor>(module)),
      reverb(module)
{
    for (juce::Component* child :
         std::initializer_list<juce::Component*>{parameterEditor.get(), &rt20Range, &roomRange, &rt20Low, &rt20High,
                                                 &roomLow, &roomHigh, &rt20Caption, &roomCaption})
        addAndMakeVisible(child);
    rt20Caption.setText("RT20 Range:", juce::dontSendNotification);
    roomCaption.setText("Room Range:", juce::dontSendNotification);

    setUpRow("reverbRt20", rt20Range, rt20Low, rt20High);
    setUpRow("reverbRoomMs", roomRange, roomLow, roomHigh);

    setResizable(true, false);
    // Comes last: setSize calls resized, which places the children and dereferences
    // parameterEditor.
    setSize(editorWidth, editorHeight);
}

VTorReverb<1>::VTorReverbEditor::~VTorReverbEditor()
{
    // The callbacks refer to the labels, which are declared after the sliders and so are destroyed
    // before them.
    rt20Range.onValueChange = nullptr;
    roomRange.onValueChange = nullptr;
}

void VTorReverb<1>::VTorReverbEditor::setUpRow(const juce::String& parameterId, juce::Slider& slider, juce::Label& low,
                                               juce::Label& high)
{
    if (auto* parameter = reverb.getDeveloperState().getParameter(parameterId))
    {
        const auto& range = parameter->getNormalisableRange();
        slider.setRange(range.start, range.end, range.interval);
        // Has to precede the referTo calls below: once the thumbs are bound, this would overwrite
        // the stored bounds with the full range.
        slider.setMinAndMaxValues(range.start, range.end, juce::sendNotificationAsync);
    }
    slider.onValueChange = [&slider, &low, &high]
    {
        low.setText(juce::String(slider.getMinValue()), juce::dontSendNotification);
        high.setText(juce::String(slider.getMaxValue()), juce::dontSendNotification);
    };
    auto& ranges = reverb.getRangeTree();
    slider.getMinValueObject().referTo(ranges.getPropertyAsValue(parameterId + "_min", nullptr));
    slider.getMaxValueObject().referTo(ranges.getPropertyAsValue(parameterId + "_max", nullptr));
    // Fills the labels with the stored bounds at once, before any thumb is moved.
    slider.onValueChange();
}

void VTorReverb<1>::VTorReverbEditor::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void VTorReverb<1>::VTorReverbEditor::resized()
{
    auto area = getLocalBounds();
    // Rows are cut from the bottom up: at a height of 640, RT20 gets 590 to 640, room gets 540 to
    // 590 and the generic editor keeps the upper 540.
    const auto rt20Row = area.removeFromBottom(rowHeight);
    const auto roomRow = area.removeFromBottom(rowHeight);
    parameterEditor->setBounds(area);
    layOutRow(rt20Row, rt20Caption, rt20Low, rt20Range, rt20High);
    layOutRow(roomRow, roomCaption, roomLow, roomRange, roomHigh);
}
} // namespace tw
