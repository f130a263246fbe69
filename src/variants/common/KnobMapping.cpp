/*
 * Bends a knob's even travel to its uneven printed scale and back. One interpolation walks the
 * points in order and serves both directions, since the caller chooses which coordinate to search
 * and which to return. The range built at the end wraps both conversions for a parameter.
 */
#include "variants/common/KnobMapping.h"

namespace
{
constexpr float scaleTop = 10.0f;
constexpr float knobStep = 0.01f;

// Interpolates y at x along the polyline (0,0), points..., (10,10) with x taken from `from` and y from `to`.
template <typename From, typename To>
float along(std::span<const KnobPoint> points, float x, From from, To to) noexcept
{
    KnobPoint previous{0.0f, 0.0f};
    for (const auto& point : points)
    {
        if (from(point) >= x)
        {
            // With fullScaleGainKnob, normalised 0.225 is position 2.25, halfway from 1.8 to 2.7,
            // so the value is 2.5.
            const float span = from(point) - from(previous);
            const float t = span > 0.0f ? (x - from(previous)) / span : 0.0f;
            return to(previous) + t * (to(point) - to(previous));
        }
        previous = point;
    }
    const KnobPoint top{scaleTop, scaleTop};
    const float span = from(top) - from(previous);
    const float t = span > 0.0f ? (x - from(previous)) / span : 0.0f;
    return to(previous) + t * (to(top) - to(previous));
}

float positionOf(const KnobPoint& p) noexcept
{
    return p.position;
}
float valueOf(const KnobPoint& p) noexcept
{
    return p.value;
}
} // namespace

float knobValueFromNormalised(std::span<const KnobPoint> points, float normalised) noexcept
{
    const float position = scaleTop * juce::jlimit(0.0f, 1.0f, normalised);
    return along(points, position, positionOf, valueOf);
}

float knobNormalisedFromValue(std::span<const KnobPoint> points, float value) noexcept
{
    const float clamped = juce::jlimit(0.0f, scaleTop, value);
    return along(points, clamped, valueOf, positionOf) / scaleTop;
}

juce::NormalisableRange<float> makeKnobRange(std::span<const KnobPoint> points)
{
    // The lambdas keep only a view of the points, so the array must outlive every copy of the
    // range. They ignore the limits passed in because the scale is fixed at 0 to 10.
    juce::NormalisableRange<float> range(
        0.0f, scaleTop,
        [points](float, float, float normalised) { return knobValueFromNormalised(points, normalised); },
        [points](float, float, float value) { return knobNormalisedFromValue(points, value); },
        [](float, float, float value)
        { return juce::jlimit(0.0f, scaleTop, std::round(value / knobStep) * knobStep); });
    // The step also tells hosts how many decimals to show ("4.00").
    range.interval = knobStep;
    return range;
}
