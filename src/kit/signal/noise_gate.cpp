/*
 * Turns down what lies below a threshold, sample by sample, with a gain taken from two one-pole
 * followers in series. The setters and prepare turn times into coefficients, and process picks the
 * one- or two-channel loop that applies them. The followers' state lasts from block to block until
 * reset or prepare clears it.
 */
#include "kit/signal/noise_gate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit::signal
{
namespace
{
constexpr float rmsReleaseMs = 50.0f;
constexpr float shortestTimeMs = 1.0e-3f; // shorter follows at once
constexpr float lowestThresholdDb = -200.0f;
} // namespace

float NoiseGate::coefficient(float milliseconds) const noexcept
{
    // The result is the share of the old value kept per sample. At 48000 Hz, 50 ms gives
    // e^(-0.1309 / 50), about 0.9974, and 1 ms about 0.877; 0 follows the input at once.
    const double exponentPerMs = -2.0 * std::numbers::pi * 1000.0 / sampleRate_;
    return milliseconds < shortestTimeMs ? 0.0f : static_cast<float>(std::exp(exponentPerMs / milliseconds));
}

void NoiseGate::prepare(double sampleRate, int channels) noexcept
{
    sampleRate_ = sampleRate;
    channels_ = std::clamp(channels, 1, maximumChannels);
    rmsRelease_ = coefficient(rmsReleaseMs);
    // The coefficients depend on the rate, so the stored times are converted again here.
    attack_ = coefficient(attackMs_);
    release_ = coefficient(releaseMs_);
    reset();
}

void NoiseGate::setThreshold(float decibels) noexcept
{
    threshold_ = decibels > lowestThresholdDb ? std::pow(10.0f, decibels * 0.05f) : 0.0f;
    thresholdInverse_ = 1.0f / threshold_;
}

void NoiseGate::setAttack(float milliseconds) noexcept
{
    attackMs_ = milliseconds;
    attack_ = coefficient(milliseconds);
}

void NoiseGate::setRelease(float milliseconds) noexcept
{
    releaseMs_ = milliseconds;
    release_ = coefficient(milliseconds);
}

void NoiseGate::reset() noexcept
{
    meanSquare_.fill(0.0f);
    level_.fill(0.0f);
}

void NoiseGate::process(float* const* channels, int count, int n) noexcept
{
    // A second channel is processed only if it was both prepared and passed in; a count of 0 does
    // nothing.
    if (std::min(count, channels_) >= 2)
        run<2>(channels, n);
    else if (count >= 1)
        run<1>(channels, n);
}

template <int Channels>
void NoiseGate::run(float* const* channels, int n) noexcept
{
    // The channels run in one loop, so that their recursions overlap.
    auto meanSquare = meanSquare_;
    auto level = level_;
    const float exponent = ratio_ - 1.0f;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < Channels; ++c)
        {
            const auto k = static_cast<std::size_t>(c);
            float& x = channels[c][i];
            const float square = x * x;
            // The RMS follower's attack is instant: its coefficient is 0.
            meanSquare[k] = square + (square > meanSquare[k] ? 0.0f : rmsRelease_) * (meanSquare[k] - square);
            const float rms = std::abs(std::sqrt(meanSquare[k]));
            level[k] = rms + (rms > level[k] ? attack_ : release_) * (level[k] - rms);
            // At ratio 10 the exponent is 9, so a level at half the threshold gets 0.5^9, about
            // 0.002 or -54 dB.
            const float gain = level[k] > threshold_ ? 1.0f : std::pow(level[k] * thresholdInverse_, exponent);
            x = gain * x;
        }
    meanSquare_ = meanSquare;
    level_ = level;
}

} // namespace kit::signal
