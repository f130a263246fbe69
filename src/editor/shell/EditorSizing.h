#pragma once
// Window sizes of an editor whose face is drawn for one design size and shown only at whole multiples
// of that size's smallest integer step, so the skin's proportions never change. Pure functions.
#include <juce_graphics/juce_graphics.h>

namespace sizing
{
// The sizes k * (w / g, h / g), g = gcd(w, h), whose width lies in [minWidth, maxWidth], smallest first.
juce::Array<juce::Point<int>> computeSupportedSizes(int designWidth, int designHeight, int minWidth, int maxWidth);

// The entry whose width is closest to `width`; of two equally close the smaller. (0, 0) for an empty list.
juce::Point<int> nearestSize(const juce::Array<juce::Point<int>>& sizes, int width);

// The largest width whose height (width * aspect) fits within 0.9 of the display's usable height.
int limitWidthToDisplay(int width, float aspect, int displayUserHeight);

// In a plug-in: the largest width whose height fits within 0.85 of the primary display's usable height
// in the editor's logical units, where the host scales the editor by `scale`.
int limitWidthToPrimaryDisplay(int width, float aspect, int primaryUserHeight, float scale);
} // namespace sizing
