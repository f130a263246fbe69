/*
 * Builds a reverb knob with its value bubble and text label, ties it to the reverb level parameter
 * and draws it with its own look. All three become children of the editor, so the bubble shares
 * the knob's parent, as its placing needs. place() turns fractions of the width and height into
 * pixels, so it has to run again after a size change.
 */
#include "variants/common/ReverbKnob.h"

#include "core/parameters/ParameterIds.h"

#include <cmath>

namespace
{
// The bubble's fill is fully transparent, so what shows is its ring colour, black at 0.3, across
// the whole inset shape.
constexpr float bubbleShade = 0.3f, bubbleFontScale = 0.75f;
constexpr float bubbleShareOfSide = 0.85f, bubbleWidthRatio = 1.76f, bubbleGapRatio = 0.2f;
constexpr float labelHeightShare = 0.026f, labelWidthInHeights = 5.55f;
} // namespace

GenericKnobLookAndFeel::GenericKnobLookAndFeel(const TonedialColors& palette)
{
    setColour(juce::Slider::thumbColourId, palette.knobPointer);
    setColour(juce::Slider::rotarySliderOutlineColourId, palette.labelText);
    setColour(juce::Slider::rotarySliderFillColourId, palette.knobPointer);
}

// Rises linearly from 0.5 at a radius of 20 to 0.9 at 60 and is held beyond both ends; 40 gives
// 0.7.
float GenericKnobLookAndFeel::dotDistanceShare(float radius) noexcept
{
    constexpr float smallRadius = 20.0f, largeRadius = 60.0f, nearShare = 0.5f, farShare = 0.9f;
    return juce::jlimit(nearShare, farShare,
                        nearShare + (radius - smallRadius) * (farShare - nearShare) / (largeRadius - smallRadius));
}

void GenericKnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float startAngle, float endAngle, juce::Slider& slider)
{
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    constexpr float ringGap = 1.5f, arcGap = 4.0f, edgeMargin = 5.0f, dotShare = 0.25f;
    // The margin leaves room for what is drawn outside r: the arc, 4 out with a stroke 1 wide,
    // reaches r + 4.5.
    const float r = static_cast<float>(std::min(width / 2, height / 2)) - edgeMargin;
    const float cx = static_cast<float>(x) + 0.5f * static_cast<float>(width);
    const float cy = static_cast<float>(y) + 0.5f * static_cast<float>(height);
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    const float ring = r + ringGap;
    g.setColour(slider.findColour(juce::Slider::rotarySliderOutlineColourId));
    g.drawEllipse(cx - ring, cy - ring, 2.0f * ring, 2.0f * ring, 1.2f);

    g.setColour(slider.findColour(slider.isEnabled() ? juce::Slider::thumbColourId
                                                     : juce::Slider::rotarySliderOutlineColourId));
    const float d = dotDistanceShare(r) * ring, dot = dotShare * r;
    // JUCE rotary angles run clockwise from the top while cos and sin start at the right, hence
    // the quarter turn: angle 0 puts the dot straight above the centre.
    g.fillEllipse(cx + std::cos(angle - halfPi) * d - dot, cy + std::sin(angle - halfPi) * d - dot, 2.0f * dot,
                  2.0f * dot);
    juce::Path arc;
    arc.addArc(cx - (r + arcGap), cy - (r + arcGap), 2.0f * (r + arcGap), 2.0f * (r + arcGap), startAngle, angle, true);
    g.strokePath(arc, juce::PathStrokeType(1.0f));
}

ReverbKnob::ReverbKnob(juce::Component& editor, juce::AudioProcessorValueTreeState& parameters,
                       const tonedial::ProductInfo& product, const TonedialColors& colours,
                       std::shared_ptr<TWFonts> sharedFonts)
    : bubble(product, colours.valueText, juce::Colours::black.withAlpha(0.0f),
             juce::Colours::black.withAlpha(bubbleShade), bubbleFontScale),
      look(colours),
      fonts(std::move(sharedFonts)),
      attachment(parameters, tonedial::ids::reverbLevel.getParamID(), knob)
{
    knob.setName("Reverb");
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.setWantsKeyboardFocus(true);
    knob.setLookAndFeel(&look);
    editor.addAndMakeVisible(knob);
    // Whole numbers: 0, 10 and 100 keep their zeros.
    bubble.decimals = 0;
    bubble.trimTrailingZero = false;
    editor.addChildComponent(bubble);
    knob.setValueLabel(&bubble);
    knob.bubbleXRatio = 0.53f;
    knob.bubbleYRatio = -0.07f;
    // The attachment may have set the value before the bubble was connected, so its text is filled
    // in here.
    knob.updateValueLabel();
    label.setColour(juce::Label::textColourId, colours.labelText);
    label.setInterceptsMouseClicks(false, false);
    editor.addAndMakeVisible(label);
    label.toBehind(&knob);
}

ReverbKnob::~ReverbKnob()
{
    // JUCE requires that no component still uses a look-and-feel when that is destroyed.
    knob.setLookAndFeel(nullptr);
}

void ReverbKnob::place(float w, float h, const Placement& p)
{
    // The side is a fraction of the width alone, which keeps the knob square: 0.1 of 1000 gives
    // 100, a bubble of 149.6 by 85 and a gap of 17.
    const float s = p.side * w, cx = p.centreX * w, cy = p.centreY * h;
    knob.setBoundsFloat(cx - s / 2, cy - s / 2, s, s);
    const float t = labelHeightShare * h;
    label.setBoundsFloat(cx + p.labelGap * t, cy - t / 2, labelWidthInHeights * t, t);
    label.setFont(fonts->medium.withHeight(t));
    const float b = bubbleShareOfSide * s;
    bubble.labelWidth = bubbleWidthRatio * b;
    bubble.labelHeight = b;
    bubble.gap = bubbleGapRatio * b;
    // Comes last because placing reads the bubble size and gap set just above.
    knob.placeValueLabel();
}
