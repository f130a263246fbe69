#pragma once

// PeakLevelDetector: a one-channel peak follower. For every sample,
//   level += (|x| - level) * c,
// where c is the attack coefficient while the level's last change was a rise (and after reset), and
// the release coefficient otherwise. A time constant of t ms at rate fs gives the coefficient
// 1 - e^(-1000 / (t fs)).
//
//   prepare(rate, attack ms, release ms)  sets the coefficients and resets.
//   reset()                               level 0, counted as rising.
//   process(samples, n)                   feeds n samples in order; returns the level after them
//                                         (the unchanged level when n is 0).
//
// Allocates nothing; one owner thread (the audio thread once prepared).

#include <cmath>

namespace kit::signal
{

class PeakLevelDetector
{
public:
    void prepare(double sampleRate, double attackMs, double releaseMs) noexcept
    {
        attack_ = coefficient(sampleRate, attackMs);
        release_ = coefficient(sampleRate, releaseMs);
        reset();
    }

    void reset() noexcept
    {
        level_ = 0.0f;
        rising_ = true;
    }

    float processSample(float x) noexcept
    {
        const float next = level_ + (std::abs(x) - level_) * (rising_ ? attack_ : release_);
        rising_ = next > level_;
        level_ = next;
        return level_;
    }

    float process(const float* samples, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            processSample(samples[i]);
        return level_;
    }

    float level() const noexcept { return level_; }
    float attackCoefficient() const noexcept { return attack_; }
    float releaseCoefficient() const noexcept { return release_; }

private:
    static float coefficient(double sampleRate, double timeMs) noexcept
    {
        constexpr double msPerSecond = 1000.0;
        return static_cast<float>(1.0 - std::exp(-msPerSecond / (timeMs * sampleRate)));
    }

    float attack_ = 1.0f;
    float release_ = 1.0f;
    float level_ = 0.0f;
    bool rising_ = true;
};

} // namespace kit::signal
