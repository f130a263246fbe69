#pragma once
// Guards that keep one bad sample or setting from breaking a module for good.
//
//   isSaneSample(x)                  finite and no louder than saneSampleLimit.
//   sanitiseSamples(samples, n)      replaces every sample that is not sane by 0; returns whether it did.
//   allFinite(samples, n)            whether every sample is finite.
//   limitDesignFrequency(hz, rate)   the frequency a filter may be designed at: at least
//                                    minimumDesignFrequencyHz, below half the rate.
//
// Any thread; allocates nothing.
#include <algorithm>
#include <cmath>

namespace tw
{
// +60 dB over full scale: far above any real signal, far below what overflows a filter's state.
inline constexpr float saneSampleLimit = 1000.0f;
inline constexpr double minimumDesignFrequencyHz = 1.0;
// Share of the sample rate a filter's design frequency stays under: just below half the rate, where
// the bilinear transform's prewarping runs off to infinity.
inline constexpr double maximumDesignFrequencyRatio = 0.499;

inline bool isSaneSample(float x) noexcept
{
    return std::abs(x) <= saneSampleLimit; // false for NaN as well
}

inline bool sanitiseSamples(float* samples, int n) noexcept
{
    bool replaced = false;
    for (int i = 0; i < n; ++i)
    {
        if (!isSaneSample(samples[i]))
        {
            samples[i] = 0.0f;
            replaced = true;
        }
    }
    return replaced;
}

inline bool allFinite(const float* samples, int n) noexcept
{
    return std::all_of(samples, samples + n, [](float x) { return std::isfinite(x); });
}

inline double limitDesignFrequency(double hz, double sampleRate) noexcept
{
    const auto highest = sampleRate * maximumDesignFrequencyRatio;
    if (!(hz >= minimumDesignFrequencyHz)) // also catches NaN
        return minimumDesignFrequencyHz;
    return std::min(hz, highest);
}
} // namespace tw
