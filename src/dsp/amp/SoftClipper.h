#pragma once
// The amp's pre-clipper curve: y = (u - u^15 / 15) x 15/14 with u = x x 14/15 limited to -1..1. It
// is nearly linear for small inputs and reaches +-1 with zero slope at |x| = 15/14, staying there
// for anything larger. Any thread; allocates nothing.
#include <algorithm>

inline float softClip(float x) noexcept
{
    constexpr float inputScale = 14.0f / 15.0f;
    constexpr float powerShare = 1.0f / 15.0f;
    constexpr float outputScale = 15.0f / 14.0f;
    float u = std::clamp(x * inputScale, -1.0f, 1.0f);
    const float u5 = (u * u) * (u * u) * u;
    u -= (u5 * u5) * u5 * powerShare;
    return u * outputScale;
}
