#pragma once
// tw::MaxonDelayCore: the delay module's signal processing. Each channel runs a bucket-brigade line
// with a soft saturation and three first-order filters in its loop: the line's output y becomes
// tanh(0.75 y), then passes a loop low-pass (the smoothed cutoff) and a high-pass, so every repeat
// is darker, thinner and softer than the one before; an output low-pass (the static cutoff) follows.
//
// Routings: stereo (each channel echoes into itself) and ping-pong (the left line takes both inputs
// and the right line's echo times the feedback, the right line takes the left line's echo, so an
// echo alternates sides; a width control spreads them). A change of routing fades the input and the
// echo out over modeFadeSeconds, clears the lines and filters, and fades the input in on the new
// routing; a change back while fading applies whatever is asked for when the fade reaches silence.
// Dry and wet mix by an equal-power law: dry sqrt(1 - x^2) x dry gain, wet sin(x pi/2) x wet gain.
//
// Every control is smoothed linearly: delay time 0.08 s (in samples, so the lines' clocks glide and
// bend the pitch of what they hold), cutoff, feedback and width 0.02 s, dry and wet gains 0.05 s.
//
// Setters take values in the units below; a non-finite value gives the setting's default, and a
// value outside its limits the nearer limit:
//   setDelayTimeMs        ms, shortestDelayMs .. longestDelayMs (default 100)
//   setCutoff             Hz, loop low-pass (5000)
//   setStaticCutoff       Hz, output low-pass of the stereo routing (3000)
//   setHighPass           Hz, loop high-pass (100)       cutoffs 1 Hz .. 0.49 x rate when designed
//   setWidth              -1 .. 1 (0.3): 1 keeps the ping-pong sides, 0 merges them, -1 swaps them
//   setFeedback           loop gain 0 .. 1 (0)
//   setMix                0 dry .. 1 wet (0)
//   setPingPong           routing (false)
//   setDryGainDb, setPingPongOffsetDb, setPingPongRightOffsetDb
//                         dB up to maximumGainDb (0); -100 dB or below is silence
//
//   prepare(rate, maximum block)      allocates; the next block jumps every smoother to its target.
//   processStereo(left, right, n)     in place, any n (longer blocks run in prepared-size pieces).
//   processMono(samples, n)           channel 0 alone: stereo routing, no output low-pass, no switch.
//   reset()                           clears lines and filters; smoothers jump to their targets.
//
// Input samples that are not finite or beyond the sane limit count as silence, and a channel whose
// output ever went non-finite is cleared and started afresh.
//
// Threads: everything belongs to the audio thread (prepare also to the preparing thread); the
// owning module hands its settings over through atomics and calls the setters at block starts.
// Nothing but prepare allocates; nothing locks.
#include "kit/signal/bbd/bbd_line.h"
#include "kit/signal/bbd/first_order_filter.h"
#include "kit/signal/smoothed_buffer.h"

#include <array>
#include <vector>

namespace tw
{
class MaxonDelayCore
{
public:
    static constexpr int numChannels = 2;
    // The shortest synced note at the fastest tempo hosts offer ("1/16" at 999 beats a minute); the
    // line costs more the faster its clock runs.
    static constexpr float shortestDelayMs = 15.0f;
    static constexpr float longestDelayMs = 10000.0f;
    static constexpr float maximumGainDb = 24.0f;
    static constexpr float modeFadeSeconds = 0.05f;
    // Loop saturation: tanh of this share of the line's output.
    static constexpr float saturationDrive = 0.75f;
    // The lines' anti-aliasing filters.
    static constexpr double lineInputCutoffHz = 9000.0;
    static constexpr double lineOutputCutoffHz = 9500.0;

    MaxonDelayCore();

    void setDelayTimeMs(float ms) noexcept;
    void setCutoff(float hz) noexcept;
    void setStaticCutoff(float hz) noexcept;
    void setHighPass(float hz) noexcept;
    void setWidth(float width) noexcept;
    void setFeedback(float feedback) noexcept;
    void setMix(float mix) noexcept;
    void setPingPong(bool on) noexcept { pingPong = on; }
    void setDryGainDb(float db) noexcept;
    void setPingPongOffsetDb(float db) noexcept { pingPongGain = gainFromDb(db); }
    void setPingPongRightOffsetDb(float db) noexcept { pingPongRightGain = gainFromDb(db); }

    void prepare(double sampleRate, int maximumBlockSize);
    void processStereo(float* left, float* right, int n) noexcept;
    void processMono(float* samples, int n) noexcept;
    void reset() noexcept;

    // What the setters stored, and the routing in use (it lags a change by the switch's fade).
    float getDelayTimeMs() const noexcept { return delayTimeMs; }
    float getFeedback() const noexcept { return feedback; }
    float getWidth() const noexcept { return width; }
    float getCutoff() const noexcept { return cutoffHz; }
    bool isPingPongApplied() const noexcept { return appliedPingPong; }

private:
    struct Channel
    {
        kit::signal::FirstOrderFilter cutoffLowPass, highPass, staticLowPass;
        std::vector<float> dry;
    };

    static float gainFromDb(float db) noexcept;

    void processStereoPiece(float* left, float* right, int n) noexcept;
    void processMonoPiece(float* samples, int n) noexcept;
    void startBlock(int n, bool withRouting) noexcept;
    void updateMixTargets() noexcept;
    void designFilters() noexcept;
    void designCutoff(float hz) noexcept;
    [[gnu::always_inline]] void setLineDelay(float samples) noexcept;
    // The loop's filters after the saturation.
    [[gnu::always_inline]] float loopFilter(Channel& channel, float saturated) noexcept;
    void mixDryAndWet(float* const* channels, int channelCount, int n) noexcept;
    void clearAfterFault(float* samples, int n, int channel) noexcept;
    void clearLinesAndFilters() noexcept;

    float delayTimeMs = 100.0f;
    float cutoffHz = 5000.0f;
    float staticCutoffHz = 3000.0f;
    float highPassHz = 100.0f;
    float width = 0.3f;
    float feedback = 0.0f;
    float mix = 0.0f;
    bool pingPong = false;
    float dryGain = 1.0f;
    const float wetGain = 1.0f;
    float pingPongGain = 1.0f;
    float pingPongRightGain = 1.0f;
    bool appliedPingPong = false;
    float modeFadeTarget = 1.0f;
    double sampleRate = 48000.0;
    bool fadeComplete = true;
    bool firstBlock = true;
    int maximumBlock = 0;

    kit::signal::SmoothedBuffer timeSmoother, cutoffSmoother, feedbackSmoother, widthSmoother, modeFadeSmoother,
        dryGainSmoother, wetGainSmoother;
    std::array<kit::signal::BbdLine, numChannels> lines;
    std::array<Channel, numChannels> channels;
};
} // namespace tw
