#include "dsp/reverb/MultiChannelDelay.h"

#include <algorithm>
#include <cmath>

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

float MultiChannelDelay::readLagrange(int channel, std::int32_t tap, float extraDelay) const noexcept
{
    const float position = extraDelay - static_cast<float>(tap);
    const auto whole = static_cast<std::int32_t>(position);
    const float x = (position - static_cast<float>(whole)) + windowCentreOffset;
    const std::uint32_t base =
        writePosition + static_cast<std::uint32_t>(channel) * stride - static_cast<std::uint32_t>(whole);

    // prefix[j] = product of (x - m) for m < j; the suffix runs the other way.
    std::array<float, windowPoints + 1> prefix{};
    prefix[0] = 1.0f;
    for (int m = 0; m < windowPoints; ++m)
        prefix[static_cast<std::size_t>(m + 1)] = prefix[static_cast<std::size_t>(m)] * (x - static_cast<float>(m));
    float suffix = 1.0f;
    float sum = 0.0f;
    for (int j = windowPoints - 1; j >= 0; --j)
    {
        const auto index = (base - static_cast<std::uint32_t>(j)) & mask;
        const auto jj = static_cast<std::size_t>(j);
        sum += buffer[index] * lagrangeWeights[jj] * prefix[jj] * suffix;
        suffix *= x - static_cast<float>(j);
    }
    return sum;
}
} // namespace tw
