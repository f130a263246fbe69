#include "kit/signal/bbd/bbd_line.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit::signal
{

namespace
{
constexpr double halfSample = 0.5;
constexpr double halfTick = 0.5;
constexpr std::size_t sumLanes = 8; // independent partial sums, so the adds pipeline
} // namespace

void BbdLine::prepare(double sampleRate)
{
    sampleRate_ = sampleRate;
    buckets_.assign(static_cast<std::size_t>(heldSamples), 0.0f);
    setFilterCutoffs(defaultInputCutoffHz, defaultOutputCutoffHz);
    if (delaySamples_ == 0.0)
        setDelaySamples(static_cast<double>(heldSamples));
    reset();
}

void BbdLine::setFilterCutoffs(double inputCutoffHz, double outputCutoffHz) noexcept
{
    inputFilter_.design(inputCutoffHz, sampleRate_);
    outputFilter_.design(outputCutoffHz, sampleRate_);
}

void BbdLine::setDelaySamples(double delaySamples) noexcept
{
    if (std::isnan(delaySamples) || delaySamples == delaySamples_)
        return;
    delaySamples_ = std::clamp(delaySamples, minimumDelaySamples, maximumDelaySamples);
    constexpr double ticksInLine = heldSamples + halfTick;
    tickPeriod_ = (delaySamples_ - halfSample) / ticksInLine;
    ticksPerSample_ = ticksInLine / (delaySamples_ - halfSample);
}

void BbdLine::reset() noexcept
{
    std::fill(buckets_.begin(), buckets_.end(), 0.0f);
    nextBucket_ = 0;
    clockPhase_ = 0.0;
    ticksThisSample_ = 0;
    firstTickTime_ = 0.0;
    heldOutput_ = 0.0f;
    lastFiltered_ = 0.0f;
    inputFilter_.reset();
    outputFilter_.reset();
}

float BbdLine::popSample() noexcept
{
    if (buckets_.empty())
        return 0.0f;
    const double span = clockPhase_ + ticksPerSample_;
    const int ticks = static_cast<int>(span);
    ticksThisSample_ = ticks;
    firstTickTime_ = (1.0 - clockPhase_) * tickPeriod_;
    clockPhase_ = span - ticks;

    double mean = heldOutput_;
    if (ticks > 0)
    {
        // The held value until the first tick, each bucket for a whole tick period but the last,
        // which holds to the end of the sample.
        const std::size_t lastBucket = (nextBucket_ + static_cast<std::size_t>(ticks - 1)) & bucketMask;
        const double lastTickTime = firstTickTime_ + (ticks - 1) * tickPeriod_;
        double inner = 0.0;
        readTicks(nextBucket_, ticks - 1, inner);
        mean = heldOutput_ * firstTickTime_ + inner * tickPeriod_ +
               buckets_[lastBucket] * std::max(0.0, 1.0 - lastTickTime);
        heldOutput_ = buckets_[lastBucket];
    }
    return outputFilter_.processSample(static_cast<float>(mean));
}

void BbdLine::pushSample(float x) noexcept
{
    if (buckets_.empty())
        return;
    const float filtered = inputFilter_.processSample(x);
    const int ticks = ticksThisSample_;
    if (ticks > 0)
    {
        // The filter's output between the previous sample and this one, at each tick's instant.
        const float change = filtered - lastFiltered_;
        const auto start = static_cast<float>(lastFiltered_ + firstTickTime_ * change);
        const auto step = static_cast<float>(tickPeriod_ * change);
        writeRamp(nextBucket_, ticks, start, step);
        nextBucket_ = (nextBucket_ + static_cast<std::size_t>(ticks)) & bucketMask;
    }
    lastFiltered_ = filtered;
}

void BbdLine::readTicks(std::size_t first, int count, double& sum) const noexcept
{
    std::array<float, sumLanes> lanes{};
    auto accumulate = [&](std::size_t begin, std::size_t length)
    {
        const float* bucket = buckets_.data() + begin;
        std::size_t i = 0;
        for (; i + sumLanes <= length; i += sumLanes)
            for (std::size_t lane = 0; lane < sumLanes; ++lane)
                lanes[lane] += bucket[i + lane];
        for (; i < length; ++i)
            lanes[0] += bucket[i];
    };
    const auto total = static_cast<std::size_t>(std::max(count, 0));
    const std::size_t toEnd = std::min(total, static_cast<std::size_t>(heldSamples) - first);
    accumulate(first, toEnd);
    accumulate(0, total - toEnd);
    for (float lane : lanes)
        sum += lane;
}

void BbdLine::writeRamp(std::size_t first, int count, float start, float step) noexcept
{
    auto fill = [&](std::size_t begin, std::size_t length, float from)
    {
        float* bucket = buckets_.data() + begin;
        for (std::size_t i = 0; i < length; ++i)
            bucket[i] = from + step * static_cast<float>(i);
    };
    const auto total = static_cast<std::size_t>(count);
    const std::size_t toEnd = std::min(total, static_cast<std::size_t>(heldSamples) - first);
    fill(first, toEnd, start);
    fill(0, total - toEnd, start + step * static_cast<float>(toEnd));
}

} // namespace kit::signal
