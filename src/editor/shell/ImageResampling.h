#pragma once
// Pictures drawn much smaller than they were made keep fine lines and small lettering when they are
// resampled to the exact pixel size first, with the kit's Lanczos kernel (three lobes).
#include <juce_graphics/juce_graphics.h>

// `source` resampled to width x height pixels: 8-bit ARGB (premultiplied), RGB or single-channel
// images; a null image for an empty size or another pixel format. Any thread; it allocates.
juce::Image resampleImage(const juce::Image& source, int width, int height);
