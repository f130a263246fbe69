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
//                             Pops may run up to maximumPopsAhead samples ahead of their pushes (each
//                             push then belongs to the oldest pop not yet pushed), as long as those
//                             samples' ticks stay short of a whole line: fewer samples than the delay.
//   reset()                   clears the buckets and both filters; the clock keeps its rate.
//
// Cost: a sample costs two filters and a few operations a tick, ticks a sample being
// 32768.5 / (delay in samples - 0.5), about 25 at 30 ms and 44.1 kHz.
//
// Threads: prepare allocates and belongs to the preparing thread; everything else allocates nothing
// and belongs to the audio thread.

#include "kit/signal/bbd/anti_aliasing_filter.h"

#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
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
    // About an hour at 48 kHz: a tick every tenth of a second.
    static constexpr double maximumDelaySamples = 1.6e8;
    static constexpr int maximumPopsAhead = 64;

    void prepare(double sampleRate);
    void setFilterCutoffs(double inputCutoffHz, double outputCutoffHz) noexcept;
    void setDelaySamples(double delaySamples) noexcept;

    [[gnu::always_inline]] float popSample() noexcept;
    [[gnu::always_inline]] void pushSample(float x) noexcept;
    void reset() noexcept;

private:
    static constexpr std::size_t bucketMask = heldSamples - 1;

    void readTicks(std::size_t first, int count, double& sum) const noexcept;
    void writeRamp(std::size_t first, int count, float start, float step) noexcept;

    double sampleRate_ = 48000.0;
    std::vector<float> buckets_;
    std::size_t nextBucket_ = 0; // refilled by the next push's first tick
    std::size_t readBucket_ = 0; // read by the next pop's first tick; nextBucket_ when pushes keep up

    double delaySamples_ = 0.0;
    double ticksPerSample_ = 1.0;
    double tickPeriod_ = 1.0; // in samples
    double clockPhase_ = 0.0; // share of a tick period gone since the last tick

    // Each popped period's ticks, found by popSample for its pushSample, oldest first.
    struct PeriodTicks
    {
        int ticks = 0;
        double firstTickTime = 0.0; // share of the sample period before its first tick
        double tickPeriod = 1.0;
    };
    std::array<PeriodTicks, maximumPopsAhead> pending_{};
    unsigned poppedPeriods_ = 0, pushedPeriods_ = 0;

    float heldOutput_ = 0.0f;
    float lastFiltered_ = 0.0f; // the input filter's previous output
    AntiAliasingFilter inputFilter_;
    AntiAliasingFilter outputFilter_;
};

// Once a sample each, so inline.
inline void BbdLine::setDelaySamples(double delaySamples) noexcept
{
    if (std::isnan(delaySamples) || delaySamples == delaySamples_)
        return;
    delaySamples_ = std::clamp(delaySamples, minimumDelaySamples, maximumDelaySamples);
    // The staircase holds half a tick and the period mean adds half a sample.
    constexpr double halfTick = 0.5, halfSample = 0.5;
    constexpr double ticksInLine = heldSamples + halfTick;
    tickPeriod_ = (delaySamples_ - halfSample) / ticksInLine;
    ticksPerSample_ = ticksInLine / (delaySamples_ - halfSample);
}

inline float BbdLine::popSample() noexcept
{
    if (buckets_.empty())
        return 0.0f;
    const double span = clockPhase_ + ticksPerSample_;
    const int ticks = static_cast<int>(span);
    const double firstTickTime = (1.0 - clockPhase_) * tickPeriod_;
    pending_[poppedPeriods_++ % maximumPopsAhead] = {ticks, firstTickTime, tickPeriod_};
    clockPhase_ = span - ticks;

    double mean = heldOutput_;
    if (ticks > 0)
    {
        // The held value until the first tick, each bucket for a whole tick period but the last,
        // which holds to the end of the sample.
        const std::size_t lastBucket = (readBucket_ + static_cast<std::size_t>(ticks - 1)) & bucketMask;
        const double lastTickTime = firstTickTime + (ticks - 1) * tickPeriod_;
        double inner = 0.0;
        readTicks(readBucket_, ticks - 1, inner);
        mean = heldOutput_ * firstTickTime + inner * tickPeriod_ +
               buckets_[lastBucket] * std::max(0.0, 1.0 - lastTickTime);
        heldOutput_ = buckets_[lastBucket];
        readBucket_ = (readBucket_ + static_cast<std::size_t>(ticks)) & bucketMask;
    }
    return outputFilter_.processSample(static_cast<float>(mean));
}

inline void BbdLine::pushSample(float x) noexcept
{
    if (buckets_.empty())
        return;
    const float filtered = inputFilter_.processSample(x);
    const auto& period = pending_[pushedPeriods_++ % maximumPopsAhead];
    const int ticks = period.ticks;
    if (ticks > 0)
    {
        // The filter's output between the previous sample and this one, at each tick's instant.
        const float change = filtered - lastFiltered_;
        const auto start = static_cast<float>(lastFiltered_ + period.firstTickTime * change);
        const auto step = static_cast<float>(period.tickPeriod * change);
        writeRamp(nextBucket_, ticks, start, step);
        nextBucket_ = (nextBucket_ + static_cast<std::size_t>(ticks)) & bucketMask;
    }
    lastFiltered_ = filtered;
}

inline void BbdLine::readTicks(std::size_t first, int count, double& sum) const noexcept
{
    // Four lanes at a time; the line wraps at most once in a sample.
    __m128 lanes = _mm_setzero_ps();
    float tail = 0.0f;
    auto accumulate = [&](std::size_t begin, std::size_t length)
    {
        const float* bucket = buckets_.data() + begin;
        std::size_t i = 0;
        for (; i + 4 <= length; i += 4)
            lanes = _mm_add_ps(lanes, _mm_loadu_ps(bucket + i));
        for (; i < length; ++i)
            tail += bucket[i];
    };
    const auto total = static_cast<std::size_t>(std::max(count, 0));
    const std::size_t toEnd = std::min(total, static_cast<std::size_t>(heldSamples) - first);
    accumulate(first, toEnd);
    accumulate(0, total - toEnd);
    alignas(16) std::array<float, 4> parts;
    _mm_store_ps(parts.data(), lanes);
    sum += static_cast<double>(parts[0] + parts[1] + parts[2] + parts[3] + tail);
}

inline void BbdLine::writeRamp(std::size_t first, int count, float start, float step) noexcept
{
    const __m128 laneSteps = _mm_mul_ps(_mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), _mm_set1_ps(step));
    auto fill = [&](std::size_t begin, std::size_t length, float from)
    {
        float* bucket = buckets_.data() + begin;
        std::size_t i = 0;
        for (; i + 4 <= length; i += 4)
        {
            const float at = from + step * static_cast<float>(static_cast<int>(i));
            _mm_storeu_ps(bucket + i, _mm_add_ps(_mm_set1_ps(at), laneSteps));
        }
        for (; i < length; ++i)
            bucket[i] = from + step * static_cast<float>(static_cast<int>(i));
    };
    const auto total = static_cast<std::size_t>(count);
    const std::size_t toEnd = std::min(total, static_cast<std::size_t>(heldSamples) - first);
    fill(first, toEnd, start);
    fill(0, total - toEnd, start + step * static_cast<float>(static_cast<int>(toEnd)));
}

} // namespace kit::signal
