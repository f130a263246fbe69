#pragma once
// The printed scales of the products' gain knobs: where each whole number stands.
#include "variants/common/KnobMapping.h"

namespace tonedial
{
// Kelvor and QLX: every number printed, slightly wider towards the middle.
inline constexpr KnobPoint fullScaleGainKnob[] = {{0.8f, 1.0f}, {1.8f, 2.0f}, {2.7f, 3.0f}, {3.8f, 4.0f}, {4.8f, 5.0f},
                                                  {5.8f, 6.0f}, {6.7f, 7.0f}, {7.8f, 8.0f}, {8.9f, 9.0f}};
// Ostrel: the even numbers and 5 printed.
inline constexpr KnobPoint evenScaleGainKnob[] = {{1.8f, 2.0f}, {3.8f, 4.0f}, {4.8f, 5.0f}, {5.8f, 6.0f}, {7.9f, 8.0f}};
} // namespace tonedial
