#pragma once

// SmoothedBuffer: a parameter that moves to a new target along a straight line, written out one
// value per sample for each block.
//
//   prepare(rate, maximum block)  sizes the buffer (allocates) and jumps to the target.
//   setRampLength(seconds)        length of the next ramps, rounded to whole samples; 0 jumps.
//   setTarget(value)              a new target starts a ramp from the current value; the same target
//                                 again leaves a running ramp alone.
//   resetToTarget()               jumps to the target and ends any ramp.
//   process(n)                    advances n samples (at most the prepared maximum, which longer
//                                 blocks are cut to) and returns the values, the k-th being the value
//                                 after k + 1 steps. currentValue() is then the last of them.
//   isRamping()                   whether the target is still ahead.
//
// Threads: prepare allocates and belongs to the preparing thread; everything else allocates nothing
// and belongs to the audio thread.

#include <span>
#include <vector>

namespace kit::signal
{

class SmoothedBuffer
{
public:
    void prepare(double sampleRate, int maximumBlockSize);
    void setRampLength(double seconds) noexcept;

    void setTarget(float target) noexcept;
    void resetToTarget() noexcept;

    std::span<const float> process(int n) noexcept;
    std::span<const float> values() const noexcept { return {buffer_.data(), filled_}; }

    bool isRamping() const noexcept { return stepsLeft_ > 0; }
    float currentValue() const noexcept { return static_cast<float>(current_); }
    float targetValue() const noexcept { return target_; }

private:
    double sampleRate_ = 0.0;
    double rampSeconds_ = 0.0;
    long rampSamples_ = 0;
    float target_ = 0.0f;
    double current_ = 0.0; // double, so that long ramps do not drift
    double step_ = 0.0;
    long stepsLeft_ = 0;
    std::vector<float> buffer_;
    std::size_t filled_ = 0;
};

} // namespace kit::signal
