#include "dsp/reverb/ReverbBiquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw
{
namespace
{
// Kept clear of 0 and of half the sample rate, where the designs divide by zero.
constexpr double lowestNormalisedFrequency = 1.0e-6;
constexpr double highestNormalisedFrequency = 0.4999;

double angularFrequency(double normalisedFrequency) noexcept
{
    const auto f = std::clamp(normalisedFrequency, lowestNormalisedFrequency, highestNormalisedFrequency);
    return 2.0 * std::numbers::pi * (std::isnan(f) ? lowestNormalisedFrequency : f);
}

// The shelves' alpha factor for bandwidth constant k at the angular frequency w (radians a sample).
double shelfFactor(double w, double bandwidthConstant) noexcept
{
    const auto f = w / (2.0 * std::numbers::pi);
    const auto t = std::tan(std::numbers::pi * f * bandwidthConstant) * (1.0 + std::cos(w)) / std::sin(w);
    return 0.5 / t - t / 2.0;
}
} // namespace

void ReverbBiquad::set(double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept
{
    b0 = static_cast<float>(nb0 / na0);
    b1 = static_cast<float>(nb1 / na0);
    b2 = static_cast<float>(nb2 / na0);
    a1 = static_cast<float>(na1 / na0);
    a2 = static_cast<float>(na2 / na0);
}

void ReverbBiquad::designHighPass(double normalisedFrequency) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    const auto alpha = std::sin(w);
    set((1.0 + cosW) / 2.0, -(1.0 + cosW), (1.0 + cosW) / 2.0, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
}

void ReverbBiquad::designLowPass(double normalisedFrequency) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    const auto alpha = std::sin(w);
    set((1.0 - cosW) / 2.0, 1.0 - cosW, (1.0 - cosW) / 2.0, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
}

void ReverbBiquad::designLowShelf(double normalisedFrequency, double a, double bandwidthConstant) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    const auto alpha = std::sin(w) * shelfFactor(w, bandwidthConstant);
    const auto twoRootAAlpha = 2.0 * std::sqrt(a) * alpha;
    set(a * ((a + 1.0) - (a - 1.0) * cosW + twoRootAAlpha), 2.0 * a * ((a - 1.0) - (a + 1.0) * cosW),
        a * ((a + 1.0) - (a - 1.0) * cosW - twoRootAAlpha), (a + 1.0) + (a - 1.0) * cosW + twoRootAAlpha,
        -2.0 * ((a - 1.0) + (a + 1.0) * cosW), (a + 1.0) + (a - 1.0) * cosW - twoRootAAlpha);
}

void ReverbBiquad::designHighShelf(double normalisedFrequency, double a, double bandwidthConstant) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    const auto alpha = std::sin(w) * shelfFactor(w, bandwidthConstant);
    const auto twoRootAAlpha = 2.0 * std::sqrt(a) * alpha;
    set(a * ((a + 1.0) + (a - 1.0) * cosW + twoRootAAlpha), -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW),
        a * ((a + 1.0) + (a - 1.0) * cosW - twoRootAAlpha), (a + 1.0) - (a - 1.0) * cosW + twoRootAAlpha,
        2.0 * ((a - 1.0) - (a + 1.0) * cosW), (a + 1.0) - (a - 1.0) * cosW - twoRootAAlpha);
}
} // namespace tw
