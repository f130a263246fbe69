/*
 * Ties a single rotary slider to the host's pan parameter through an attachment, so the editor
 * keeps no pan value of its own.
 */
#include "dsp/panner/PannerComponent.h"

#include "dsp/panner/PannerProcessor.h"

namespace tw
{
namespace
{
constexpr int editorSize = 200;
constexpr int knobHeight = 110;
constexpr int textBoxWidth = 50;
constexpr int textBoxHeight = 20;
} // namespace

PannerComponent::PannerComponent(PannerProcessor& panner, juce::AudioParameterFloat& pan)
    : TarnwellProcessorModuleEditorBase(panner), attachment(pan, panSlider, nullptr)
{
    panLabel.setText("Pan", juce::dontSendNotification);
    panLabel.setJustificationType(juce::Justification::centred);
    panLabel.attachToComponent(&panSlider, false);
    panSlider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    panLabel.setLookAndFeel(&editorLook);
    panSlider.setLookAndFeel(&editorLook);
    addAndMakeVisible(panLabel);
    addAndMakeVisible(panSlider);
    // Comes last because it triggers resized(), which places the slider that the label is attached
    // to.
    setSize(editorSize, editorSize);
}

PannerComponent::~PannerComponent()
{
    // Both let go of editorLook while it still exists; declared first, it is the last of these
    // members to be destroyed.
    panLabel.setLookAndFeel(nullptr);
    panSlider.setLookAndFeel(nullptr);
}

void PannerComponent::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void PannerComponent::resized()
{
    const auto area = getLocalBounds();
    const int width = area.getWidth() / 2;
    // At 200 x 200 the slider gets 100 x 110 at (50, 45); the attached label follows it and sits
    // in the space above.
    panSlider.setBounds(area.getX() + (area.getWidth() - width) / 2, area.getY() + (area.getHeight() - knobHeight) / 2,
                        width, knobHeight);
}
} // namespace tw
