/*
 * Resamples in two passes. The constructor turns each axis into tables of source indices and
 * weights, and the two public resize overloads send those tables through one shared loop, first
 * along rows, then down columns. Everything between reading and storing is float, so byte images
 * are rounded once, at the end. The overloads differ just in the callback that receives each
 * finished pixel.
 */
#include "kit/image/lanczos_resizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kit::image
{
namespace
{
double sinc(double x)
{
    // Without this case 0 / 0 would give NaN, which the normalising sum in planAxis would spread
    // to all weights of that output sample.
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The second sinc is the window: it falls to zero at |x| = lobes, so the kernel ends without a
// step there.
double lanczos(double x, int lobes)
{
    return std::abs(x) < lobes ? sinc(x) * sinc(x / lobes) : 0.0;
}

// Half-sample mirror: -1 reads 0, -2 reads 1, length reads length - 1.
int mirror(int index, int length)
{
    // The mirrored pattern repeats every two lengths. With length 4 the period is 8: index 4
    // becomes 8 - 1 - 4 = 3, and -1 wraps to 7, then 0. Taking the remainder first lets a kernel
    // reach many lengths beyond a tiny image; with length 1 every index gives 0.
    const int period = 2 * length;
    index %= period;
    // The remainder of a negative number is zero or negative in C++, hence the shift back into
    // 0..period - 1.
    if (index < 0)
        index += period;
    return index < length ? index : period - 1 - index;
}
} // namespace

LanczosResizer::LanczosResizer(ImageSize from, ImageSize to, int lobes) : from_(from), to_(to)
{
    // Must come before planning: a zero length would make the scale zero or infinite, and the
    // centres are divided by it.
    if (from.width < 1 || from.height < 1 || to.width < 1 || to.height < 1 || lobes < 1)
        throw std::invalid_argument("LanczosResizer needs positive sizes and lobes");
    horizontal_ = planAxis(from.width, to.width, lobes);
    vertical_ = planAxis(from.height, to.height, lobes);
}

LanczosResizer::Axis LanczosResizer::planAxis(int sourceLength, int destinationLength, int lobes)
{
    const double scale = static_cast<double>(destinationLength) / sourceLength;
    // The kernel in source pixels: stretched when shrinking so that it cuts at the new pixel rate.
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
    // Half the kernel's width in source pixels. Going from 4 to 2 pixels with 3 lobes, the stretch
    // is 2 and the support 6; output 0 is centred at 0.5 / 0.5 - 0.5 = 0.5 and reads sources -5 to
    // 6, twelve taps.
    const double support = lobes * stretch;

    Axis axis;
    axis.taps.resize(static_cast<size_t>(destinationLength));
    for (int d = 0; d < destinationLength; ++d)
    {
        const double centre = (d + 0.5) / scale - 0.5;
        // Both ends are exclusive: a sample exactly `support` away has zero weight, so floor + 1
        // and ceil - 1 leave it out.
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        const auto start = axis.weights.size();
        double sum = 0.0;
        for (int s = first; s <= last; ++s)
        {
            const double weight = lanczos((s - centre) / stretch, lobes);
            // Only an exact zero is dropped. At equal sizes the neighbours fall on whole numbers,
            // where sinc yields a tiny rounding residue rather than zero, so they stay in the
            // table.
            if (weight == 0.0)
                continue;
            axis.indices.push_back(mirror(s, sourceLength));
            axis.weights.push_back(static_cast<float>(weight));
            sum += weight;
        }
        // The sampled kernel adds up to only roughly the stretch factor, so each weight is divided
        // by the actual sum, which was gathered in double before the weights were narrowed.
        for (auto i = start; i < axis.weights.size(); ++i)
            axis.weights[i] = static_cast<float>(axis.weights[i] / sum);
        // Offsets rather than pointers, because the shared vectors may still reallocate as later
        // outputs append their taps.
        axis.taps[static_cast<size_t>(d)] = {static_cast<int>(start), static_cast<int>(axis.weights.size() - start)};
    }
    return axis;
}

namespace
{
// Adds weight * the pixel at `pixel` into `sum`: taps outside, channels inside, so each tap reads one
// contiguous pixel. The channel count is a template argument where it is known, so the inner loop unrolls.
template <int Channels>
struct PixelSum
{
    static void add(float* sum, const float* pixel, float weight, int)
    {
        for (int c = 0; c < Channels; ++c)
            sum[c] += weight * pixel[c];
    }
};
// Channels = 0 stands for a count known only at run time, taken from the last argument that the
// general template ignores.
template <>
struct PixelSum<0>
{
    static void add(float* sum, const float* pixel, float weight, int channels)
    {
        for (int c = 0; c < channels; ++c)
            sum[c] += weight * pixel[c];
    }
};
} // namespace

template <typename Sample, typename Store>
void LanczosResizer::run(const Sample* source, int sourceStride, int channels, Store&& store) const
{
    // Turns the run-time channel count into a template argument once per image instead of once per
    // tap; other counts take the slower general loop.
    switch (channels)
    {
    case 1:
        return runWith<1>(source, sourceStride, channels, store);
    case 3:
        return runWith<3>(source, sourceStride, channels, store);
    case 4:
        return runWith<4>(source, sourceStride, channels, store);
    default:
        return runWith<0>(source, sourceStride, channels, store);
    }
}

template <int Channels, typename Sample, typename Store>
void LanczosResizer::runWith(const Sample* source, int sourceStride, int channels, Store& store) const
{
    using Sum = PixelSum<Channels>;
    // Horizontal pass into floats (source rows by destination columns), then the vertical pass.
    const auto sourceRowLength = static_cast<size_t>(from_.width) * static_cast<size_t>(channels);
    const auto rowLength = static_cast<size_t>(to_.width) * static_cast<size_t>(channels);
    std::vector<float> sourceRow(sourceRowLength);
    // Holds the new width but still the old height, since the vertical taps index source rows.
    std::vector<float> across(rowLength * static_cast<size_t>(from_.height));
    for (int y = 0; y < from_.height; ++y)
    {
        const Sample* row = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
        // Converted once per row because several output pixels read each source pixel. Values keep
        // their scale, so bytes stay 0 to 255 here.
        std::transform(row, row + sourceRowLength, sourceRow.begin(), [](Sample v) { return static_cast<float>(v); });
        float* out = across.data() + static_cast<size_t>(y) * rowLength;
        for (int x = 0; x < to_.width; ++x)
        {
            const auto taps = horizontal_.taps[static_cast<size_t>(x)];
            float* sum = out + static_cast<std::ptrdiff_t>(x) * channels;
            std::fill(sum, sum + channels, 0.0f);
            for (int t = taps.first; t < taps.first + taps.count; ++t)
                Sum::add(sum,
                         sourceRow.data() +
                             static_cast<std::ptrdiff_t>(horizontal_.indices[static_cast<size_t>(t)]) * channels,
                         horizontal_.weights[static_cast<size_t>(t)], channels);
        }
    }

    // Whole rows at a time: each tap adds one weighted row of the horizontal result.
    std::vector<float> outRow(rowLength);
    for (int y = 0; y < to_.height; ++y)
    {
        const auto taps = vertical_.taps[static_cast<size_t>(y)];
        std::fill(outRow.begin(), outRow.end(), 0.0f);
        for (int t = taps.first; t < taps.first + taps.count; ++t)
        {
            const float weight = vertical_.weights[static_cast<size_t>(t)];
            const float* in =
                across.data() + static_cast<size_t>(vertical_.indices[static_cast<size_t>(t)]) * rowLength;
            for (size_t i = 0; i < rowLength; ++i)
                outRow[i] += weight * in[i];
        }
        // The source has been read completely by the time the first pixel is stored, because the
        // horizontal pass finished into its own buffer.
        for (int x = 0; x < to_.width; ++x)
            store(x, y, outRow.data() + static_cast<std::ptrdiff_t>(x) * channels);
    }
}

void LanczosResizer::resize(const float* source, int sourceStride, float* destination, int destinationStride,
                            int channels) const
{
    // Floats are stored unlimited: the kernel's negative lobes can push values beyond the source's
    // range near sharp edges.
    run(source, sourceStride, channels,
        [&](int x, int y, const float* pixel)
        {
            std::copy(pixel, pixel + channels,
                      destination + static_cast<std::ptrdiff_t>(y) * destinationStride + x * channels);
        });
}

void LanczosResizer::resize(const std::uint8_t* source, int sourceStride, std::uint8_t* destination,
                            int destinationStride, int channels, int alphaChannel) const
{
    constexpr float byteMaximum = 255.0f;
    run(source, sourceStride, channels,
        [&](int x, int y, const float* pixel)
        {
            std::uint8_t* out = destination + static_cast<std::ptrdiff_t>(y) * destinationStride + x * channels;
            // Alpha is rounded before it serves as the limit, so colours compare with the byte
            // actually stored: alpha 200.4 gives 200, and a colour of 203.7 is then cut from 204
            // to 200. The index must be below `channels`, as the pixel holds no more values.
            const float ceiling =
                alphaChannel >= 0 ? std::clamp(std::round(pixel[alphaChannel]), 0.0f, byteMaximum) : byteMaximum;
            for (int c = 0; c < channels; ++c)
            {
                const float limit = c == alphaChannel ? byteMaximum : ceiling;
                // Limiting has to precede the cast, since converting an out-of-range float to a
                // byte is undefined.
                out[c] = static_cast<std::uint8_t>(std::clamp(std::round(pixel[c]), 0.0f, limit));
            }
        });
}

} // namespace kit::image
