#include "kit/image/lanczos_resizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using kit::image::ImageSize;
using kit::image::LanczosResizer;

namespace
{
// cos(pi k (x + 0.5) / length): symmetric about both edges, so it is its own mirrored continuation and
// the whole image, borders included, can be compared with the formula.
double edgeSymmetricWave(double x, int cycles, int length)
{
    return std::cos(std::numbers::pi * cycles * (x + 0.5) / length);
}

std::vector<float> wavePattern(ImageSize size, int cyclesX, int cyclesY)
{
    std::vector<float> pixels(static_cast<size_t>(size.width * size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels[static_cast<size_t>(y * size.width + x)] = static_cast<float>(
                0.5 + 0.4 * edgeSymmetricWave(x, cyclesX, size.width) * edgeSymmetricWave(y, cyclesY, size.height));
    return pixels;
}

// Destination pixel d sits at source position (d + 0.5) * from / to - 0.5, where the wave has the
// same phase as at pixel d of a wave drawn at the destination size: the formula holds at either size.
double largestErrorAgainstWave(const std::vector<float>& pixels, ImageSize size, int cyclesX, int cyclesY)
{
    double worst = 0.0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
        {
            const double expected =
                0.5 + 0.4 * edgeSymmetricWave(x, cyclesX, size.width) * edgeSymmetricWave(y, cyclesY, size.height);
            worst = std::max(worst, std::abs(pixels[static_cast<size_t>(y * size.width + x)] - expected));
        }
    return worst;
}

std::vector<float> resized(const std::vector<float>& pixels, ImageSize from, ImageSize to)
{
    std::vector<float> out(static_cast<size_t>(to.width * to.height));
    LanczosResizer(from, to).resize(pixels.data(), from.width, out.data(), to.width, 1);
    return out;
}
} // namespace

// A smooth pattern (periods of 12 destination pixels and more) must come out as the same pattern
// sampled on the new grid, whether the image grows, shrinks or changes its aspect.
TEST(LanczosResizer, ResamplesASmoothPatternLikeTheFormula)
{
    struct Case
    {
        ImageSize from, to;
        int cyclesX, cyclesY;
        double tolerance;
    };
    const Case cases[] = {
        {{48, 36}, {120, 90}, 4, 3, 0.002},  // growing 2.5 times
        {{240, 180}, {96, 72}, 8, 6, 0.01},  // shrinking 2.5 times: a little passband loss is allowed
        {{100, 100}, {37, 151}, 3, 5, 0.01}, // uneven factors on the two axes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from.width << "x" << c.from.height << " to " << c.to.width << "x"
                                        << c.to.height);
        const auto out = resized(wavePattern(c.from, c.cyclesX, c.cyclesY), c.from, c.to);
        EXPECT_LT(largestErrorAgainstWave(out, c.to, c.cyclesX, c.cyclesY), c.tolerance);
    }
}

// Shrinking four times, a wave at 0.4 cycles a source pixel lies far above the new Nyquist rate
// (0.125); it must be filtered away, not folded into a visible low-frequency beat.
TEST(LanczosResizer, ShrinkingRemovesDetailFinerThanTheNewPixels)
{
    const ImageSize from{200, 8}, to{50, 2};
    const auto out = resized(wavePattern(from, 160, 0), from, to);
    for (float value : out)
        EXPECT_NEAR(value, 0.5f, 0.02f); // the pattern's mean: the wave averages out
}

TEST(LanczosResizer, KeepsAFlatImageFlat)
{
    const ImageSize sizes[][2] = {{{31, 17}, {80, 45}}, {{80, 45}, {31, 17}}, {{1, 1}, {5, 3}}, {{64, 64}, {64, 64}}};
    for (const auto& [from, to] : sizes)
    {
        const std::vector<std::uint8_t> flat(static_cast<size_t>(from.width * from.height * 4), 173);
        std::vector<std::uint8_t> out(static_cast<size_t>(to.width * to.height * 4), 0);
        LanczosResizer(from, to).resize(flat.data(), from.width * 4, out.data(), to.width * 4, 4);
        for (auto value : out)
            ASSERT_EQ(value, 173);
    }
}

// Transparent, then one white pixel, then opaque black: just outside the white pixel the kernel's
// negative lobe lowers alpha more than colour. Premultiplied colour must still stay within alpha.
TEST(LanczosResizer, KeepsPremultipliedColourWithinAlpha)
{
    const ImageSize from{8, 1}, to{40, 1};
    constexpr int alpha = 3;
    std::vector<std::uint8_t> edge(static_cast<size_t>(from.width * 4), 0);
    for (int x = 4; x < from.width; ++x)
        edge[static_cast<size_t>(x * 4 + alpha)] = 255;
    for (int c = 0; c < alpha; ++c)
        edge[static_cast<size_t>(4 * 4 + c)] = 255;

    std::vector<std::uint8_t> clamped(static_cast<size_t>(to.width * 4)), plain(clamped.size());
    const LanczosResizer resizer(from, to);
    resizer.resize(edge.data(), from.width * 4, clamped.data(), to.width * 4, 4, alpha);
    resizer.resize(edge.data(), from.width * 4, plain.data(), to.width * 4, 4);

    bool ringingShowed = false;
    for (int x = 0; x < to.width; ++x)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(clamped[static_cast<size_t>(x * 4 + c)], clamped[static_cast<size_t>(x * 4 + alpha)]);
        ringingShowed |= plain[static_cast<size_t>(x * 4)] > plain[static_cast<size_t>(x * 4 + alpha)];
    }
    EXPECT_TRUE(ringingShowed) << "the fixture should ring without the alpha rule";
}

TEST(LanczosResizer, RefusesEmptySizes)
{
    EXPECT_THROW(LanczosResizer({0, 4}, {4, 4}), std::invalid_argument);
    EXPECT_THROW(LanczosResizer({4, 4}, {4, 0}), std::invalid_argument);
}
