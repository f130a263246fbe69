/*
 * Writes a linear ramp into a buffer block by block, with setTarget fixing the step and step count
 * that process then uses up.
 */
#include "kit/signal/smoothed_buffer.h"

#include <algorithm>
#include <cmath>

namespace kit::signal
{

void SmoothedBuffer::prepare(double sampleRate, int maximumBlockSize)
{
    sampleRate_ = sampleRate;
    buffer_.assign(static_cast<std::size_t>(std::max(maximumBlockSize, 0)), target_);
    filled_ = 0;
    setRampLength(rampSeconds_);
    resetToTarget();
}

void SmoothedBuffer::setRampLength(double seconds) noexcept
{
    rampSeconds_ = std::max(seconds, 0.0);
    // 0.01 s at 48000 Hz is 480 steps. A running ramp keeps its own step and count.
    rampSamples_ = std::lround(rampSeconds_ * sampleRate_);
}

void SmoothedBuffer::setTarget(float target) noexcept
{
    if (target == target_)
        return;
    target_ = target;
    if (rampSamples_ <= 0)
    {
        resetToTarget();
        return;
    }
    stepsLeft_ = rampSamples_;
    // From 0 to 1 in 4 samples the step is 0.25 and the values are 0.25, 0.5, 0.75, 1. A target
    // set in mid-ramp takes the full length again from the current value.
    step_ = (static_cast<double>(target_) - current_) / static_cast<double>(rampSamples_);
}

void SmoothedBuffer::resetToTarget() noexcept
{
    current_ = target_;
    step_ = 0.0;
    stepsLeft_ = 0;
}

std::span<const float> SmoothedBuffer::process(int n) noexcept
{
    filled_ = std::min(static_cast<std::size_t>(std::max(n, 0)), buffer_.size());
    std::size_t i = 0;
    for (; i < filled_ && stepsLeft_ > 0; ++i)
    {
        // The last step assigns the target itself, so rounding in the sums leaves no remainder.
        current_ = --stepsLeft_ == 0 ? static_cast<double>(target_) : current_ + step_;
        buffer_[i] = static_cast<float>(current_);
    }
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(i), buffer_.begin() + static_cast<std::ptrdiff_t>(filled_),
              target_);
    return values();
}

} // namespace kit::signal
