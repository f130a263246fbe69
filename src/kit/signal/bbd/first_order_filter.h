#pragma once

// First-order low- and high-pass filters: the prewarped bilinear transform of 1 / (s/wc + 1) and of
// (s/wc) / (s/wc + 1), wc = 2 pi cutoff, so the response is exactly -3 dB at the cutoff. With
// t = tan(wc / (2 rate)):
//   low-pass   b0 = b1 = t / (1 + t),        a1 = (t - 1) / (t + 1)
//   high-pass  b0 = 1 / (1 + t), b1 = -b0,   a1 = (t - 1) / (t + 1)
// run in transposed direct form II: y = b0 u + z; z = b1 u - a1 y.
//
//   firstOrderLowPass(cutoff Hz, rate Hz), firstOrderHighPass(...)
//                      the coefficients; a cutoff outside [lowestCutoffHz, highestCutoffRatio x rate]
//                      (NaN included) is designed at the nearer limit (NaN at the lowest).
//   FirstOrderFilter   one channel: setCoefficients keeps the state, reset clears it.
//
// Any thread; allocates nothing.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit::signal
{

struct FirstOrderCoefficients
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float a1 = 0.0f;
};

inline constexpr double lowestCutoffHz = 1.0;
// Below half the rate, where the prewarping's tangent runs off to infinity.
inline constexpr double highestCutoffRatio = 0.49;

inline double limitCutoff(double cutoffHz, double sampleRate) noexcept
{
    if (!(cutoffHz >= lowestCutoffHz)) // NaN as well
        return lowestCutoffHz;
    return std::min(cutoffHz, highestCutoffRatio * sampleRate);
}

// tan(wc / (2 rate)) of the limited cutoff.
inline double prewarpedTangent(double cutoffHz, double sampleRate) noexcept
{
    return std::tan(std::numbers::pi * limitCutoff(cutoffHz, sampleRate) / sampleRate);
}

inline FirstOrderCoefficients firstOrderLowPass(double cutoffHz, double sampleRate) noexcept
{
    const double t = prewarpedTangent(cutoffHz, sampleRate);
    const auto b = static_cast<float>(t / (1.0 + t));
    return {b, b, static_cast<float>((t - 1.0) / (t + 1.0))};
}

inline FirstOrderCoefficients firstOrderHighPass(double cutoffHz, double sampleRate) noexcept
{
    const double t = prewarpedTangent(cutoffHz, sampleRate);
    const auto b = static_cast<float>(1.0 / (1.0 + t));
    return {b, -b, static_cast<float>((t - 1.0) / (t + 1.0))};
}

class FirstOrderFilter
{
public:
    void setCoefficients(const FirstOrderCoefficients& c) noexcept { c_ = c; }
    const FirstOrderCoefficients& coefficients() const noexcept { return c_; }

    float processSample(float u) noexcept
    {
        const float y = c_.b0 * u + z_;
        z_ = c_.b1 * u - c_.a1 * y;
        return y;
    }

    void reset() noexcept { z_ = 0.0f; }

private:
    FirstOrderCoefficients c_;
    float z_ = 0.0f;
};

} // namespace kit::signal
