/*
 * Builds a grid of rotary knobs and toggles from a table of bands and binds each control to a
 * property of the equaliser's state tree. A property's name is the band's prefix joined with Freq,
 * Gain, Q or On, and it must match the name the processor looks for. Turning a knob writes the
 * tree, and the processor takes the value up in valueTreePropertyChanged; its setters are not
 * called from here. The cut bands have no gain knob, so code that visits the knobs must allow for
 * null.
 */
#include "dsp/eq/SimpleEQComponent.h"

#include "dsp/eq/SimpleEQProcessor.h"

namespace tw
{
namespace
{
constexpr int editorWidth = 1000, editorHeight = 600;
constexpr int textBoxWidth = 50, textBoxHeight = 20;
constexpr double linear = 0.0; // no skew centre: the range stays linear

// centre is the value at half of the knob's travel. Unless it is linear, it must lie strictly
// between start and end.
struct KnobSpec
{
    double start, end, interval, centre, defaultValue;
};
struct BandSpec
{
    const char* title;    // "Low Cut"
    const char* property; // "lowCut"
    KnobSpec frequency, q;
    bool hasGain; // a shelf or a peak; every gain knob is gainKnob
};

// The range is symmetric about 0, so 0 dB sits at mid travel without a skew.
constexpr KnobSpec gainKnob{-12.0, 12.0, 0.1, linear, 0.0};
// Row k describes bands[k]. The last number of each knob is its double-click value and equals what
// the processor's constructor writes, so a double-click restores the starting setting; changing
// one place alone would part the two.
constexpr BandSpec bandSpecs[SimpleEQComponent::numBands] = {
    {"Low Cut", "lowCut", {0, 500, 1, 150, 0}, {0.3, 3, 0.01, 1, 1}, false},
    {"Low Shelf", "lowShelf", {20, 1000, 1, 250, 200}, {0.18, 5.65, 0.01, 1, 1}, true},
    {"Low Mid Peak", "lowMidPeak", {20, 20000, 1, 1000, 500}, {0.025, 40, 0.01, 1, 1}, true},
    {"Mid Mid Peak", "midMidPeak", {20, 20000, 1, 1000, 1000}, {0.025, 40, 0.01, 1, 1}, true},
    {"High Mid Peak", "highMidPeak", {20, 20000, 1, 1000, 4000}, {0.025, 40, 0.01, 1, 1}, true},
    {"High Shelf", "highShelf", {1000, 22000, 1, 5000, 8000}, {0.18, 5.65, 0.01, 1, 1}, true},
    {"High Cut", "highCut", {1000, 22000, 1, 10000, 22000}, {0.3, 3, 0.01, 1, 1}, false},
};
} // namespace

SimpleEQComponent::SimpleEQComponent(SimpleEQProcessor& equaliser) : TarnwellProcessorModuleEditorBase(equaliser)
{
    for (int k = 0; k < numBands; ++k)
    {
        const auto& spec = bandSpecs[k];
        auto& band = bands[(size_t)k];
        const juce::String title(spec.title), property(spec.property);
        addKnob(band.frequency, title + " Freq", property + "Freq", spec.frequency.start, spec.frequency.end,
                spec.frequency.interval, spec.frequency.centre, spec.frequency.defaultValue);
        if (spec.hasGain)
        {
            band.gain = std::make_unique<Knob>();
            addKnob(*band.gain, title + " Gain", property + "Gain", gainKnob.start, gainKnob.end, gainKnob.interval,
                    gainKnob.centre, gainKnob.defaultValue);
        }
        addKnob(band.q, title + " Q", property + "Q", spec.q.start, spec.q.end, spec.q.interval, spec.q.centre,
                spec.q.defaultValue);

        addAndMakeVisible(band.on);
        band.on.setClickingTogglesState(true);
        band.on.getToggleStateValue().referTo(state.getPropertyAsValue(property + "On", nullptr));
        band.onLabel.setText("On", juce::dontSendNotification);
        band.onLabel.setJustificationType(juce::Justification::centredLeft);
        // An attached label joins its component's parent and follows its moves, here on the left
        // side. That is why resized() places buttons and sliders but no labels.
        band.onLabel.attachToComponent(&band.on, true);
        band.on.setLookAndFeel(&look);
        band.onLabel.setLookAndFeel(&look);
    }
    setSize(editorWidth, editorHeight);
}

SimpleEQComponent::~SimpleEQComponent()
{
    for (auto& band : bands)
    {
        for (auto* knob : {&band.frequency, &band.q, band.gain.get()})
            if (knob != nullptr)
            {
                knob->label.setLookAndFeel(nullptr);
                knob->slider.setLookAndFeel(nullptr);
            }
        band.on.setLookAndFeel(nullptr);
        band.onLabel.setLookAndFeel(nullptr);
    }
}

void SimpleEQComponent::addKnob(Knob& knob, const juce::String& text, const juce::String& property, double start,
                                double end, double interval, double centre, double defaultValue)
{
    addAndMakeVisible(knob.slider);
    knob.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    juce::NormalisableRange<double> range(start, end, interval);
    // For 20 to 20000 with centre 1000, the lower half of the travel covers 20 to 1000 and the
    // upper half the rest.
    if (centre != linear)
        range.setSkewForCentre(centre);
    knob.slider.setNormalisableRange(range);
    knob.slider.setDoubleClickReturnValue(true, defaultValue);
    knob.slider.getValueObject().referTo(state.getPropertyAsValue(property, nullptr));
    knob.label.setText(text, juce::dontSendNotification);
    knob.label.attachToComponent(&knob.slider, false);
    knob.label.setLookAndFeel(&look);
    knob.slider.setLookAndFeel(&look);
}

void SimpleEQComponent::paint(juce::Graphics& g)
{
    g.fillAll(look.findColour(juce::ResizableWindow::backgroundColourId));
}

void SimpleEQComponent::resized()
{
    const auto area = getLocalBounds();
    // Seven bands and half a column free at either side make eight columns. At 1000 x 600 a column
    // is 125, a row 200 and the margin 66, so band 0 starts at x = 62 and band 6 at 812. The
    // margin also leaves room for the labels above the gain knobs.
    const int column = area.getWidth() / 8, row = area.getHeight() / 3, margin = row / 3;
    for (int k = 0; k < numBands; ++k)
    {
        auto& band = bands[(size_t)k];
        const int left = area.getX() + column / 2 + column * k;
        if (band.gain != nullptr)
            band.gain->slider.setBounds(left, area.getY() + margin, column - 10, column - 10);
        // At full size this is y = 201 to 251, between the gain knob, which ends at 181, and the
        // frequency knob, which starts at 266.
        band.on.setBounds(area.getX() + column * (k + 1) - 20, area.getY() + margin + row - 65, column - 20, 50);
        band.frequency.slider.setBounds(left, area.getY() + margin + row, column - 20, column - 20);
        band.q.slider.setBounds(left, area.getY() + margin + 2 * row, column - 24, column - 24);
    }
}
} // namespace tw
