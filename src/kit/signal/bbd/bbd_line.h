#pragma once

// BbdLine: one channel of a clocked bucket-brigade delay line of 65536 stages with its input and
// output anti-aliasing filters.
//
// The line holds one sample in every two stages (a two-phase clock), so 32768 samples, and moves
// them on by one at every tick of its clock: a tick reads the oldest bucket out and refills it with
// the input filter's output at that instant (the filter's host-rate output interpolated linearly
// between samples). The output holds the value it read until the next tick; each host sample is the
// mean of that staircase over the sample's period, then passes the output filter.
//
// The delay only sets the clock: heldSamples ticks last the delay. A new delay changes how fast the
// buckets move, not what they hold, so the samples already in the line come out faster or slower,
// bending their pitch as the real device does; a delay moved a little every sample moves the clock
// smoothly and bends without steps. With the compensation below, the line's delay at low
// frequencies is the set delay: (heldSamples + 1/2) tick periods + 1/2 sample (the staircase's hold
// and the period mean) = delay.
//
//   prepare(rate)             allocates the buckets, designs both filters at the default cutoffs,
//                             clears the line. Preparing thread.
//   setFilterCutoffs(in, out) Hz; designs both filters, keeping their state.
//   setDelaySamples(d)        host samples, limited to [minimumDelaySamples, maximumDelaySamples];
//                             NaN is ignored.
//   popSample()               once a sample, first: advances the clock by one sample period and
//                             returns the line's output for it.
//   pushSample(x)             then: feeds x (expected finite) to the buckets that this period's ticks
//                             refill. So an output may feed back into the same sample's input.
//   reset()                   clears the buckets and both filters; the clock keeps its rate.
//
// Cost: a sample costs two filters and a few operations a tick, ticks a sample being
// 32768.5 / (delay in samples - 0.5), about 25 at 30 ms and 44.1 kHz.
//
// Threads: prepare allocates and belongs to the preparing thread; everything else allocates nothing
// and belongs to the audio thread.

#include "kit/signal/bbd/anti_aliasing_filter.h"

#include <cstddef>
#include <vector>

namespace kit::signal
{

class BbdLine
{
public:
    static constexpr int stages = 65536;
    static constexpr int heldSamples = stages / 2;
    static constexpr double defaultInputCutoffHz = 9000.0;
    static constexpr double defaultOutputCutoffHz = 9500.0;
    // Shorter, a period's ticks would run round the whole line; the caller keeps far above it, since
    // the cost grows as the delay shrinks.
    static constexpr double minimumDelaySamples = 2.0;
    // About an hour at 48 kHz: a clock of a tick every five seconds.
    static constexpr double maximumDelaySamples = 1.6e8;

    void prepare(double sampleRate);
    void setFilterCutoffs(double inputCutoffHz, double outputCutoffHz) noexcept;
    void setDelaySamples(double delaySamples) noexcept;

    float popSample() noexcept;
    void pushSample(float x) noexcept;
    void reset() noexcept;

    double delaySamples() const noexcept { return delaySamples_; }
    double ticksPerSample() const noexcept { return ticksPerSample_; }

private:
    static constexpr std::size_t bucketMask = heldSamples - 1;

    void readTicks(std::size_t first, int count, double& sum) const noexcept;
    void writeRamp(std::size_t first, int count, float start, float step) noexcept;

    double sampleRate_ = 48000.0;
    std::vector<float> buckets_;
    std::size_t nextBucket_ = 0; // read and refilled by the next tick

    double delaySamples_ = 0.0;
    double ticksPerSample_ = 1.0;
    double tickPeriod_ = 1.0; // in samples
    double clockPhase_ = 0.0; // share of a tick period gone since the last tick

    // The current period's ticks, found by popSample for pushSample.
    int ticksThisSample_ = 0;
    double firstTickTime_ = 0.0; // share of the sample period before its first tick

    float heldOutput_ = 0.0f;
    float lastFiltered_ = 0.0f; // the input filter's previous output
    AntiAliasingFilter inputFilter_;
    AntiAliasingFilter outputFilter_;
};

} // namespace kit::signal
