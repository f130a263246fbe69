#pragma once
// The small reverb knob that QLX's and Ostrel's faces carry on their toolbar row: a plain vector knob
// tied to "reverb", a value bubble in whole numbers and the "REVERB" label to its right. The owning
// editor adds nothing itself: the section makes its parts children of the editor and places them on
// each layout. Message thread only.
#include "editor/face/SkinWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>

// An outlined circle, a dot at the value and a thin arc from the start of the travel to the value.
// A disabled knob draws its dot and arc in the outline colour.
class GenericKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit GenericKnobLookAndFeel(const TonedialColors& palette);
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                          float endAngle, juce::Slider& slider) override;

    // The dot's distance from the centre as a share of the ring's radius: 0.5 on small knobs (r = 20 px)
    // growing to 0.9 on large ones (r = 60 px).
    static float dotDistanceShare(float radius) noexcept;
};

class ReverbKnob
{
public:
    // Where the section goes, as shares of the editor's width (x, side) and height (y).
    struct Placement
    {
        float centreX, centreY, side;
        float labelGap; // the label's left edge right of the knob's centre, in label heights
    };

    ReverbKnob(juce::Component& editor, juce::AudioProcessorValueTreeState& parameters,
               const tonedial::ProductInfo& product, const TonedialColors& colours, std::shared_ptr<TWFonts> fonts);
    ~ReverbKnob();

    void place(float editorWidth, float editorHeight, const Placement& placement);

    GenericKnob knob;
    TWSliderValueLabel bubble;
    SolvaneLabel label{"Reverb", "REVERB", juce::Justification::centred};

private:
    GenericKnobLookAndFeel look;
    std::shared_ptr<TWFonts> fonts;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
};
