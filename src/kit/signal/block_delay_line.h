#pragma once

// BlockDelayLine: a few channels, each delayed by the same whole number of samples, a block at a time.
// Output sample t is input sample t - delay (zero before the first input), as a sample-at-a-time line
// gives it, but with three copies a block in place of a ring step a sample.
//
//   prepare(channels, maximum delay, maximum block)  sizes the history (allocates) and clears it.
//   setDelay(samples)                                 0 to the maximum delay; clears the history.
//   clear()                                           silence in every channel.
//   process(channel, samples, n)                      delays n samples in place.
//   push(channel, samples, n)                         takes n samples in, as process would, without
//                                                     giving the delayed ones out.
// Blocks longer than the prepared maximum are taken in pieces.
//
// Threads: prepare (which allocates) and setDelay belong to the preparing thread; process, push and
// clear to the audio thread, and allocate nothing.

#include <cstddef>
#include <vector>

namespace kit::signal
{

class BlockDelayLine
{
public:
    void prepare(int channels, int maximumDelay, int maximumBlock);
    void setDelay(int samples) noexcept;
    void clear() noexcept;

    int getDelay() const noexcept { return static_cast<int>(delay_); }
    int getNumChannels() const noexcept { return static_cast<int>(lines_.size()); }

    void process(int channel, float* samples, int n) noexcept;
    void push(int channel, const float* samples, int n) noexcept;

private:
    // Each line holds the last `delay_` inputs at its start, then room for one block.
    std::vector<std::vector<float>> lines_;
    std::size_t maximumDelay_ = 0;
    std::size_t maximumBlock_ = 1;
    std::size_t delay_ = 0;
};

} // namespace kit::signal
