/*
 * Delays each channel through a flat line that keeps the last `delay_` inputs at its front, a
 * state that process and push leave in the same form, so the two can take turns on one channel
 * without a gap.
 */
#include "kit/signal/block_delay_line.h"

#include <algorithm>
#include <cstring>

namespace kit::signal
{

void BlockDelayLine::prepare(int channels, int maximumDelay, int maximumBlock)
{
    maximumDelay_ = static_cast<std::size_t>(std::max(0, maximumDelay));
    maximumBlock_ = static_cast<std::size_t>(std::max(1, maximumBlock));
    // Room for the longest history plus one full block, so a piece written behind the history
    // fits.
    lines_.assign(static_cast<std::size_t>(std::max(0, channels)),
                  std::vector<float>(maximumDelay_ + maximumBlock_, 0.0f));
    delay_ = std::min(delay_, maximumDelay_);
}

void BlockDelayLine::setDelay(int samples) noexcept
{
    delay_ = std::min(static_cast<std::size_t>(std::max(0, samples)), maximumDelay_);
    clear();
}

void BlockDelayLine::clear() noexcept
{
    for (auto& line : lines_)
        std::fill(line.begin(), line.end(), 0.0f);
}

void BlockDelayLine::process(int channel, float* samples, int n) noexcept
{
    auto* line = lines_[static_cast<std::size_t>(channel)].data();
    for (auto left = static_cast<std::size_t>(std::max(0, n)); left > 0;)
    {
        const auto piece = std::min(left, maximumBlock_);
        // line = history, then the new piece; the piece's output is the line's first `piece` samples and
        // the new history its last `delay_`.
        std::memcpy(line + delay_, samples, piece * sizeof(float));
        std::memcpy(samples, line, piece * sizeof(float));
        // With delay 3, history a b c and input 1 2 3 4, a b c 1 goes out and 2 3 4 stays. The
        // regions overlap when the delay exceeds the piece, hence memmove.
        std::memmove(line, line + piece, delay_ * sizeof(float));
        samples += piece;
        left -= piece;
    }
}

void BlockDelayLine::push(int channel, const float* samples, int n) noexcept
{
    auto* line = lines_[static_cast<std::size_t>(channel)].data();
    const auto count = static_cast<std::size_t>(std::max(0, n));
    if (count >= delay_)
    {
        std::memcpy(line, samples + (count - delay_), delay_ * sizeof(float));
        return;
    }
    // With delay 5 and 2 new samples, the newest 3 old ones move to the front and the new ones
    // land at 3 and 4.
    std::memmove(line, line + count, (delay_ - count) * sizeof(float));
    std::memcpy(line + (delay_ - count), samples, count * sizeof(float));
}

} // namespace kit::signal
