#pragma once
// A gain knob whose printed numbers are not evenly spaced: the value follows a piecewise-linear map
// through (position, value) points, both on the knob's 0 to 10 scale. Any thread; no allocation.
#include <juce_audio_processors/juce_audio_processors.h>

#include <span>

struct KnobPoint
{
    float position;
    float value;
};

// points: the inner points, in increasing order, between (0, 0) and (10, 10).
float knobValueFromNormalised(std::span<const KnobPoint> points, float normalised) noexcept;
float knobNormalisedFromValue(std::span<const KnobPoint> points, float value) noexcept;

// A 0 to 10 range with the given map and a step of 0.01.
juce::NormalisableRange<float> makeKnobRange(std::span<const KnobPoint> points);
