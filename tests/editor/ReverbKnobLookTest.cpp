// The later faces' reverb knob as drawn: the dot's distance, its colour when enabled and disabled, and
// the arc that runs from the start of the travel to the value.
#include "editor/face/TonedialColors.h"
#include "variants/common/ReverbKnob.h"

#include <gtest/gtest.h>

namespace
{
constexpr float startAngle = -2.5f, endAngle = 2.5f;

// A 100 x 100 knob (r = 45) drawn at `position` on a transparent picture.
juce::Image drawKnob(float position, bool enabled)
{
    const TonedialColors palette;
    GenericKnobLookAndFeel look(palette);
    juce::Slider slider;
    slider.setLookAndFeel(&look);
    slider.setEnabled(enabled);
    juce::Image picture(juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g(picture);
        look.drawRotarySlider(g, 0, 0, 100, 100, position, startAngle, endAngle, slider);
    }
    slider.setLookAndFeel(nullptr);
    return picture;
}
} // namespace

TEST(GenericKnobLook, TheDotMovesOutwardOnLargerKnobs)
{
    for (auto [radius, share] : {std::pair{0.0f, 0.5f}, std::pair{20.0f, 0.5f}, std::pair{40.0f, 0.7f},
                                 std::pair{60.0f, 0.9f}, std::pair{200.0f, 0.9f}})
        EXPECT_NEAR(GenericKnobLookAndFeel::dotDistanceShare(radius), share, 1e-6f) << radius;
}

TEST(GenericKnobLook, TheDotShowsTheValueInTheThumbColourOrTheOutlineColourWhenDisabled)
{
    const TonedialColors palette;
    // Halfway the value angle is 0: the dot stands straight up, 0.75 x 46.5 above the centre.
    const int dotY = 50 - juce::roundToInt(0.75f * 46.5f);
    for (auto [enabled, colour] : {std::pair{true, palette.knobPointer}, std::pair{false, palette.labelText}})
    {
        const auto picture = drawKnob(0.5f, enabled);
        EXPECT_EQ(picture.getPixelAt(50, dotY).toDisplayString(false), colour.toDisplayString(false)) << enabled;
        EXPECT_EQ(picture.getPixelAt(50, 50).getAlpha(), 0) << "the body is an outline";
    }
}

TEST(GenericKnobLook, TheArcRunsFromTheStartOfTheTravelToTheValue)
{
    // The arc's radius is r + 4 = 49: the top of its circle passes through pixel (50, 1).
    EXPECT_EQ(drawKnob(0.0f, true).getPixelAt(50, 1).getAlpha(), 0);
    EXPECT_EQ(drawKnob(0.4f, true).getPixelAt(50, 1).getAlpha(), 0) << "the value stops short of the top";
    EXPECT_GT(drawKnob(0.6f, true).getPixelAt(50, 1).getAlpha(), 0);
    EXPECT_GT(drawKnob(1.0f, true).getPixelAt(50, 1).getAlpha(), 0);
}
