#pragma once
// MultiChannelDelay: eight delay lines in one power-of-two float buffer, one of the reverb core's
// stages. Channel k's region begins k x stride samples after channel k-1's; all eight share one
// write position, so a delay of at most stride - 1 samples never reaches another channel.
//
//   MultiChannelDelay(length factor)   the stage's span as a share of the room length.
//   setSize(length)                    room for delays of ceil(length x factor) samples; zeroes (allocates).
//   clear()                            zeroes the buffer.
//   write(values)                      advances the write position, then stores one sample a channel.
//   read(out)                          one sample a channel at the taps.
//   readCrossfaded(out, t)             previous taps + (taps - previous taps) x t, a channel.
//   readLagrange(k, tap, extra)        channel k through an 8-point Lagrange window, `extra` samples
//                                      (fractional) further back than the tap.
//
// A tap is minus the delay in samples. Read before the write of the same sample, a tap of -d returns
// the sample written d + 1 samples earlier; after it, exactly d samples earlier.
// Audio thread, except setSize; nothing else allocates.
#include <array>
#include <cstdint>
#include <vector>

namespace tw
{
class MultiChannelDelay
{
public:
    static constexpr int numChannels = 8;
    using Frame = std::array<float, numChannels>;
    using Taps = std::array<std::int32_t, numChannels>;

    explicit MultiChannelDelay(double lengthFactorOfRoom);

    void setSize(double length);
    void clear() noexcept;

    void write(const Frame& values) noexcept
    {
        ++writePosition;
        for (std::uint32_t k = 0; k < numChannels; ++k)
            buffer[(writePosition + k * stride) & mask] = values[k];
    }

    void read(Frame& out) const noexcept { readAt(taps, out); }

    void readCrossfaded(Frame& out, float t) const noexcept
    {
        Frame old;
        readAt(previousTaps, old);
        readAt(taps, out);
        for (int k = 0; k < numChannels; ++k)
            out[k] = old[k] + (out[k] - old[k]) * t;
    }

    float readLagrange(int channel, std::int32_t tap, float extraDelay) const noexcept;

    double getLengthFactor() const noexcept { return lengthFactor; }
    std::uint32_t getStride() const noexcept { return stride; }
    std::size_t getBufferSize() const noexcept { return buffer.size(); }

    Taps taps{};
    Taps previousTaps{};

private:
    void readAt(const Taps& which, Frame& out) const noexcept
    {
        for (std::uint32_t k = 0; k < numChannels; ++k)
            out[k] = buffer[(writePosition + k * stride + static_cast<std::uint32_t>(which[k])) & mask];
    }

    double lengthFactor;
    std::uint32_t stride = 1;
    std::uint32_t writePosition = 0;
    std::uint32_t mask = 0;
    std::vector<float> buffer = std::vector<float>(1, 0.0f);
    std::array<float, numChannels> lagrangeWeights{};
};
} // namespace tw
