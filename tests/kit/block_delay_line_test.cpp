#include "kit/signal/block_delay_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit::signal
{
namespace
{

constexpr int maximumDelay = 100;
constexpr int maximumBlock = 64;

// A ramp 1, 2, 3, ...: sample t delayed by d must read t + 1 - d.
std::vector<float> ramp(int length)
{
    std::vector<float> x((size_t)length);
    for (int t = 0; t < length; ++t)
        x[(size_t)t] = (float)(t + 1);
    return x;
}

float delayedRamp(int t, int delay)
{
    return t >= delay ? (float)(t + 1 - delay) : 0.0f;
}

// Delays and block patterns; a block longer than the prepared maximum is taken in pieces, and a block
// given with push is heard later just as one given with process.
TEST(BlockDelayLine, DelaysEveryBlockPatternByWholeSamples)
{
    struct Case
    {
        int delay;
        std::vector<int> blocks;
        bool pushEveryOther;
    };
    const Case cases[] = {
        {0, {64, 1, 17}, false},
        {8, {1, 1, 3, 7, 64}, false},
        {8, {5, 64, 2, 130}, true},
        {100, {64, 64, 64, 3}, false},
        {100, {30, 1, 200, 64}, true},
        {37, {36, 37, 38}, true},
        {maximumDelay + 5, {64, 64}, false}, // held to the maximum
    };
    for (const auto& c : cases)
    {
        BlockDelayLine line;
        line.prepare(2, maximumDelay, maximumBlock);
        line.setDelay(c.delay);
        const int delay = line.getDelay();
        ASSERT_EQ(delay, std::min(c.delay, maximumDelay));
        int total = 0;
        for (const int n : c.blocks)
            total += n;
        const auto input = ramp(total);
        int t = 0;
        for (size_t b = 0; b < c.blocks.size(); ++b)
        {
            const int n = c.blocks[b];
            std::vector<float> block(input.begin() + t, input.begin() + t + n);
            if (c.pushEveryOther && b % 2 == 0)
            {
                line.push(1, block.data(), n);
            }
            else
            {
                line.process(1, block.data(), n);
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(block[(size_t)i], delayedRamp(t + i, delay))
                        << "delay " << delay << ", block " << b << ", sample " << i;
            }
            t += n;
        }
        // The other channel heard nothing.
        std::vector<float> other((size_t)delay + 1, 1.0f);
        line.process(0, other.data(), delay + 1);
        EXPECT_EQ(other[(size_t)delay], 1.0f);
        EXPECT_EQ(other[0], delay > 0 ? 0.0f : 1.0f);
    }
}

} // namespace
} // namespace kit::signal
