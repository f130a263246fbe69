#pragma once

// NoiseGate: a downward expander for one or two channels. Each channel's level is an RMS follower
// (instant attack, 50 ms release) smoothed by a peak follower (attack and release settable); below the
// threshold the gain is (level / threshold)^(ratio - 1), above it 1.
//
//   prepare(rate, channels)    the followers' coefficients for the rate; silence (channels at most 2).
//   setThreshold(dB)           the level below which the gain falls.
//   setRatio(r), setAttack(ms), setRelease(ms)   the ratio and the peak follower's times.
//   reset()                    the followers at rest.
//   process(channels, count, n) n samples of `count` channels in place.
//
// Threads: the setters and prepare belong to the message or preparing thread before playback, or to the
// audio thread; process and reset to the audio thread. Nothing allocates.

#include <array>

namespace kit::signal
{

class NoiseGate
{
public:
    static constexpr int maximumChannels = 2;

    void prepare(double sampleRate, int channels) noexcept;
    void setThreshold(float decibels) noexcept;
    void setRatio(float ratio) noexcept { ratio_ = ratio; }
    void setAttack(float milliseconds) noexcept;
    void setRelease(float milliseconds) noexcept;
    void reset() noexcept;

    void process(float* const* channels, int count, int n) noexcept;

private:
    template <int Channels>
    void run(float* const* channels, int n) noexcept;
    float coefficient(float milliseconds) const noexcept;

    double sampleRate_ = 44100.0;
    float threshold_ = 1.0e-5f, thresholdInverse_ = 1.0e5f, ratio_ = 10.0f;
    float attackMs_ = 1.0f, releaseMs_ = 100.0f;
    float rmsRelease_ = 0.0f, attack_ = 0.0f, release_ = 0.0f;
    std::array<float, maximumChannels> meanSquare_{}, level_{};
    int channels_ = maximumChannels;
};

} // namespace kit::signal
