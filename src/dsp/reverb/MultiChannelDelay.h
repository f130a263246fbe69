#pragma once
// MultiChannelDelay: eight delay lines in one power-of-two float buffer, one of the reverb core's
// stages. Channel k's region begins k x stride samples after channel k-1's; all eight share one
// write position, so a delay of at most stride - 1 samples never reaches another channel.
//
// It works a block of up to blockLength samples at a time (one row a channel), and gives what a line
// stepped a sample at a time would: each sample a write (the write position advances, then one value
// a channel is stored) and reads at the taps, either after that sample's write or before it. A tap is
// minus the delay in samples. Read before the write of the same sample, a tap of -d returns the sample
// written d + 1 samples earlier; after it, exactly d samples earlier.
//
//   MultiChannelDelay(length factor)   the stage's span as a share of the room length.
//   setSize(length)                    room for delays of ceil(length x factor) samples; zeroes (allocates).
//   clear()                            zeroes the buffer.
//   writeBlock(values, n)              n samples' writes.
//   readWrittenBlock(out, n)           the reads after each of the last n writes, at the taps;
//   readWrittenBlockCrossfaded(.., t)  previous taps + (taps - previous taps) x t[s] for read s.
//                                      n at most writtenHeadroom(crossfading).
//   readAheadBlock(out, n)             the reads before each of the next n writes, and its crossfaded
//   readAheadBlockCrossfaded(.., t)    form; n at most aheadHeadroom(largest extra delay, crossfading).
//   readLagrangeAheadBlock(k, tap, extra, out, n)
//                                      the same reads, of channel k alone, through an 8-point Lagrange
//                                      window, extra[s] + 3 samples (fractional) further back than the
//                                      tap: the read point lies between the window's fourth and fifth slot.
//
// Audio thread, except setSize; nothing else allocates.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tw
{
class MultiChannelDelay
{
public:
    static constexpr int numChannels = 8;
    static constexpr int blockLength = 32;
    using Lanes = std::array<float, blockLength>; // one channel over a block
    using Block = std::array<Lanes, numChannels>;
    using Taps = std::array<std::int32_t, numChannels>;

    explicit MultiChannelDelay(double lengthFactorOfRoom);

    void setSize(double length);
    void clear() noexcept;

    void writeBlock(const Block& values, int n) noexcept
    {
        for (std::uint32_t k = 0; k < numChannels; ++k)
            copyIn(writePosition + 1 + k * stride, values[k].data(), n);
        writePosition += static_cast<std::uint32_t>(n);
    }
    void readWrittenBlock(Block& out, int n) const noexcept { readBlockAt(taps, writtenStart(n), out, n); }
    void readWrittenBlockCrossfaded(Block& out, const Lanes& t, int n) const noexcept
    {
        readBlockCrossfaded(writtenStart(n), out, t, n);
    }
    void readAheadBlock(Block& out, int n) const noexcept { readBlockAt(taps, writePosition, out, n); }
    void readAheadBlockCrossfaded(Block& out, const Lanes& t, int n) const noexcept
    {
        readBlockCrossfaded(writePosition, out, t, n);
    }
    void readLagrangeAheadBlock(int channel, std::int32_t tap, const Lanes& extraDelay, Lanes& out,
                                int n) const noexcept;

    // The longest blocks that read as the calls a sample would: a read that follows its write must not
    // reach a slot that a later write of the block fills (the next channel's region lies a stride on);
    // a read that comes ahead of the block's writes must not want one of them. `extraDelay` is the
    // largest Lagrange read's extra delay; while crossfading, the previous taps count too.
    int writtenHeadroom(bool crossfading) const noexcept;
    int aheadHeadroom(double extraDelay, bool crossfading) const noexcept;

    double getLengthFactor() const noexcept { return lengthFactor; }
    std::uint32_t getStride() const noexcept { return stride; }
    std::size_t getBufferSize() const noexcept { return buffer.size(); }

    Taps taps{};
    Taps previousTaps{};

private:
    std::uint32_t writtenStart(int n) const noexcept { return writePosition + 1 - static_cast<std::uint32_t>(n); }
    void readBlockAt(const Taps& which, std::uint32_t first, Block& out, int n) const noexcept
    {
        for (std::uint32_t k = 0; k < numChannels; ++k)
            copyOut(first + k * stride + static_cast<std::uint32_t>(which[k]), out[k].data(), n);
    }
    // n slots from `first` on, which may run past the buffer's end and on from its start.
    // A whole block that does not wrap is copied with a length the compiler knows, which it does
    // in registers rather than through a library call.
    void copyIn(std::uint32_t first, const float* from, int n) noexcept
    {
        const auto start = first & mask;
        if (n == blockLength && start + blockLength <= buffer.size())
        {
            std::memcpy(buffer.data() + start, from, sizeof(Lanes));
            return;
        }
        const auto piece = std::min(static_cast<std::size_t>(n), buffer.size() - start);
        std::copy_n(from, piece, buffer.begin() + start);
        std::copy_n(from + piece, static_cast<std::size_t>(n) - piece, buffer.begin());
    }
    void copyOut(std::uint32_t first, float* to, int n) const noexcept
    {
        const auto start = first & mask;
        if (n == blockLength && start + blockLength <= buffer.size())
        {
            std::memcpy(to, buffer.data() + start, sizeof(Lanes));
            return;
        }
        const auto piece = std::min(static_cast<std::size_t>(n), buffer.size() - start);
        std::copy_n(buffer.begin() + start, piece, to);
        std::copy_n(buffer.begin(), static_cast<std::size_t>(n) - piece, to + piece);
    }
    void readBlockCrossfaded(std::uint32_t first, Block& out, const Lanes& t, int n) const noexcept
    {
        Block old;
        readBlockAt(previousTaps, first, old, n);
        readBlockAt(taps, first, out, n);
        for (std::size_t k = 0; k < numChannels; ++k)
            for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
                out[k][j] = old[k][j] + (out[k][j] - old[k][j]) * t[j];
    }

    double lengthFactor;
    std::uint32_t stride = 1;
    std::uint32_t writePosition = 0;
    std::uint32_t mask = 0;
    std::vector<float> buffer = std::vector<float>(1, 0.0f);
    std::array<float, numChannels> lagrangeWeights{};
};
} // namespace tw
