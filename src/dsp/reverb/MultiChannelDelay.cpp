#include "dsp/reverb/MultiChannelDelay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw
{
namespace
{
constexpr int windowPoints = MultiChannelDelay::numChannels; // an 8-point window, like the channel count
// The interpolation point sits between the window's fourth and fifth sample.
constexpr float windowCentreOffset = 3.0f;

double factorial(int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}
} // namespace

MultiChannelDelay::MultiChannelDelay(double lengthFactorOfRoom) : lengthFactor(lengthFactorOfRoom)
{
    // Barycentric weights of the points 0..7: 1 / (j! (-1)^(7-j) (7-j)!).
    for (int j = 0; j < windowPoints; ++j)
    {
        const auto sign = ((windowPoints - 1 - j) % 2 == 0) ? 1.0 : -1.0;
        lagrangeWeights[static_cast<std::size_t>(j)] =
            static_cast<float>(1.0 / (factorial(j) * sign * factorial(windowPoints - 1 - j)));
    }
}

void MultiChannelDelay::setSize(double length)
{
    stride = static_cast<std::uint32_t>(std::ceil(length * lengthFactor)) + 1;
    const auto wanted = static_cast<std::size_t>(numChannels) * stride;
    std::size_t size = 1;
    while (size < wanted)
        size <<= 1;
    buffer.assign(size, 0.0f);
    writePosition = 0;
    mask = static_cast<std::uint32_t>(size - 1);
}

void MultiChannelDelay::clear() noexcept
{
    std::fill(buffer.begin(), buffer.end(), 0.0f);
}

namespace
{
// The shortest and longest taps that a block reads: the previous taps too while a crossfade runs.
std::pair<std::int64_t, std::int64_t> tapRange(const MultiChannelDelay& stage, bool crossfading) noexcept
{
    auto [shortest, longest] = std::minmax_element(stage.taps.begin(), stage.taps.end());
    std::int64_t lowest = *shortest, highest = *longest;
    if (crossfading)
    {
        auto [previousShortest, previousLongest] =
            std::minmax_element(stage.previousTaps.begin(), stage.previousTaps.end());
        lowest = std::min<std::int64_t>(lowest, *previousShortest);
        highest = std::max<std::int64_t>(highest, *previousLongest);
    }
    return {lowest, highest};
}
} // namespace

int MultiChannelDelay::writtenHeadroom(bool crossfading) const noexcept
{
    return static_cast<int>(static_cast<std::int64_t>(stride) + tapRange(*this, crossfading).first);
}

int MultiChannelDelay::aheadHeadroom(double extraDelay, bool crossfading) const noexcept
{
    const auto [shortestTap, longestTap] = tapRange(*this, crossfading);
    // The farthest slot read, Lagrange window included, must stay inside the channel's own region.
    const auto farthest = static_cast<std::int64_t>(std::ceil(extraDelay)) + windowPoints - shortestTap;
    if (farthest >= static_cast<std::int64_t>(stride))
        return 1;
    return static_cast<int>(1 - longestTap);
}

void MultiChannelDelay::readLagrangeAheadBlock(int channel, std::int32_t tap, const Lanes& extraDelay, Lanes& out,
                                               int n) const noexcept
{
    // window[j][s]: the window's j-th point back for read s; x: where each read falls in its window.
    constexpr auto points = static_cast<std::size_t>(windowPoints);
    // The lanes past a short block's end are run too and dropped; zeroed, so that they hold numbers.
    const auto count = static_cast<std::size_t>(n);
    std::array<Lanes, points> window;
    Lanes x;
    if (count < static_cast<std::size_t>(blockLength))
    {
        for (auto& point : window)
            point.fill(0.0f);
        x.fill(0.0f);
    }
    std::array<std::int32_t, blockLength> wholes{};
    for (std::size_t s = 0; s < count; ++s)
    {
        const float position = extraDelay[s] - static_cast<float>(tap);
        wholes[s] = static_cast<std::int32_t>(position);
        x[s] = (position - static_cast<float>(wholes[s])) + windowCentreOffset;
    }
    // Read s's point j is slot base + s - j, base being read 0's point 0, as long as the whole part of
    // the delay stays the same; the slow modulation moves it by far less than a sample a block, so
    // mostly each point's reads are a run of consecutive slots, copied as one.
    const std::uint32_t channelStart = writePosition + static_cast<std::uint32_t>(channel) * stride;
    const bool oneWhole =
        std::all_of(wholes.begin(), wholes.begin() + n, [&](std::int32_t w) { return w == wholes[0]; });
    if (oneWhole)
        for (std::size_t j = 0; j < points; ++j)
            copyOut(channelStart - static_cast<std::uint32_t>(wholes[0]) - static_cast<std::uint32_t>(j),
                    window[j].data(), n);
    else
        for (std::size_t s = 0; s < count; ++s)
        {
            const std::uint32_t first =
                channelStart + static_cast<std::uint32_t>(s) - static_cast<std::uint32_t>(wholes[s]);
            for (std::size_t j = 0; j < points; ++j)
                window[j][s] = buffer[(first - static_cast<std::uint32_t>(j)) & mask];
        }

    // prefix[j] = product of (x - m) for m < j; the suffix runs the other way. Each read is summed in
    // the same order as one read alone; the reads run side by side along the block.
    std::array<Lanes, points + 1> prefix;
    prefix[0].fill(1.0f);
    for (std::size_t m = 0; m < points; ++m)
        for (std::size_t s = 0; s < blockLength; ++s)
            prefix[m + 1][s] = prefix[m][s] * (x[s] - static_cast<float>(m));
    Lanes suffix, sum{};
    suffix.fill(1.0f);
    for (std::size_t j = points; j-- > 0;)
        for (std::size_t s = 0; s < blockLength; ++s)
        {
            sum[s] += window[j][s] * lagrangeWeights[j] * prefix[j][s] * suffix[s];
            suffix[s] *= x[s] - static_cast<float>(j);
        }
    if (count == static_cast<std::size_t>(blockLength))
        out = sum;
    else
        std::copy_n(sum.begin(), n, out.begin());
}
} // namespace tw
