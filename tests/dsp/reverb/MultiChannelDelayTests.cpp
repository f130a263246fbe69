#include "dsp/reverb/MultiChannelDelay.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
using tw::MultiChannelDelay;
using Lanes = MultiChannelDelay::Lanes;

// Channel k holds a ramp, (sample number + 100 k) x step: an 8-point Lagrange read of a straight
// line is the line itself, so each read must give the ramp's value at its fractional position.
TEST(MultiChannelDelay, ALagrangeReadLiesOnTheRampAtEveryFractionAndAcrossTheBuffersEnd)
{
    MultiChannelDelay line(1.0);
    line.setSize(100.0); // 8 regions of 101 slots in a buffer of 1024: the writes wrap every 1024 samples
    constexpr float step = 1e-3f;
    constexpr double channelOffset = 100.0; // samples: tells the channels apart
    constexpr int n = MultiChannelDelay::blockLength;
    struct Case
    {
        const char* what;
        std::int32_t tap;
        float firstExtra, lastExtra; // the extra delay runs linearly from the block's first read to its last
    };
    const Case cases[] = {
        {"a fraction", -40, 2.25f, 2.25f},
        {"a whole sample", -57, 5.0f, 5.0f},
        {"a fraction crossing a whole sample", -45, 1.9f, 2.9f},
        {"a long delay", -80, 0.6f, 0.7f},
    };
    // A block's reads all come before its writes: the shortest delay (41 samples) keeps every read of a
    // 32-sample block, its window's newest point included, on samples written before the block.
    std::int64_t written = 0;
    for (int block = 0; block < 96; ++block, written += n)
    {
        if (written >= 128)
            for (const int channel : {0, 3, 7})
                for (const auto& c : cases)
                {
                    Lanes extra{}, out{};
                    for (int s = 0; s < n; ++s)
                        extra[static_cast<std::size_t>(s)] = c.firstExtra + (c.lastExtra - c.firstExtra) * s / (n - 1);
                    line.readLagrangeAheadBlock(channel, c.tap, extra, out, n);
                    // Read s comes before the write of sample written + s; the window's point lies between
                    // its fourth and fifth slot, so it reads 1 + 3 samples further back than the tap and
                    // the extra delay.
                    for (int s = 0; s < n; ++s)
                    {
                        const double position =
                            static_cast<double>(written + s + c.tap - 4) - extra[static_cast<std::size_t>(s)];
                        const double expected = (position + channelOffset * channel) * step;
                        ASSERT_NEAR(out[static_cast<std::size_t>(s)], expected, 2e-5)
                            << c.what << ", channel " << channel << ", block " << block << ", read " << s;
                    }
                }

        MultiChannelDelay::Block values{};
        for (int k = 0; k < MultiChannelDelay::numChannels; ++k)
            for (int s = 0; s < n; ++s)
                values[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] =
                    static_cast<float>((static_cast<double>(written + s) + channelOffset * k) * step);
        line.writeBlock(values, n);
    }
}
} // namespace
