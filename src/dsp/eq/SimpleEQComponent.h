#pragma once
// tw::SimpleEQComponent: the post equaliser's developer editor: a rotary knob for every frequency,
// gain and Q property of the seven bands and an "On" toggle a band, all bound to the module's state.
//
//   SimpleEQComponent(module)   1000 x 600; eight columns: band k in column k + 1/2.
//
// Message thread only.
#include "dsp/editor_base/TarnwellProcessorModuleEditorBase.h"

#include <array>

namespace tw
{
class SimpleEQProcessor;

class SimpleEQComponent : public TarnwellProcessorModuleEditorBase
{
public:
    static constexpr int numBands = 7;

    explicit SimpleEQComponent(SimpleEQProcessor& equaliser);
    ~SimpleEQComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    struct Knob
    {
        juce::Label label;
        juce::Slider slider;
    };
    struct Band
    {
        Knob frequency, q;
        std::unique_ptr<Knob> gain; // the cut bands have none
        juce::Label onLabel;
        juce::ToggleButton on;
    };

    void addKnob(Knob& knob, const juce::String& text, const juce::String& property, double start, double end,
                 double interval, double centre, double defaultValue);

    juce::LookAndFeel_V4 look;
    std::array<Band, numBands> bands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleEQComponent)
};
} // namespace tw
