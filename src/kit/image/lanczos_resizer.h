#pragma once

// LanczosResizer: resamples images with a separable Lanczos kernel, for skin pictures drawn at a size
// other than the one they were made at.
//
//   LanczosResizer(from, to, lobes)   plans a resize between two sizes (allocates the weight tables);
//                                      one plan serves any number of images of that size, such as
//                                      every frame of a film strip.
//   resize(float images)              any number of interleaved channels, rows `stride` floats apart.
//   resize(8-bit images)              the same on bytes, rounded and limited to 0..255; when given an
//                                      alpha channel index, the other channels are kept at or below
//                                      alpha, as premultiplied pixels require.
//
// Pixel centres line up: destination pixel d samples the source at (d + 0.5) * from / to - 0.5. When
// shrinking, the kernel widens by the shrink factor, so detail finer than the new pixels is filtered
// out instead of aliasing. Beyond the edges the image is mirrored (the edge pixel is repeated once),
// and each output's weights sum to 1, so a flat image stays flat.
//
// Threads: a plan is immutable after construction; resize may run on several threads at once.

#include <cstdint>
#include <vector>

namespace kit::image
{

struct ImageSize
{
    int width = 0;
    int height = 0;
};

class LanczosResizer
{
public:
    static constexpr int defaultLobes = 3;

    LanczosResizer(ImageSize from, ImageSize to, int lobes = defaultLobes);

    void resize(const float* source, int sourceStride, float* destination, int destinationStride, int channels) const;

    static constexpr int noAlphaChannel = -1;
    void resize(const std::uint8_t* source, int sourceStride, std::uint8_t* destination, int destinationStride,
                int channels, int alphaChannel = noAlphaChannel) const;

    ImageSize sourceSize() const noexcept { return from_; }
    ImageSize destinationSize() const noexcept { return to_; }

private:
    // The taps of one output sample: `count` source indices and weights starting at `first`.
    struct Taps
    {
        int first = 0;
        int count = 0;
    };
    struct Axis
    {
        std::vector<Taps> taps; // one entry per output sample
        std::vector<int> indices;
        std::vector<float> weights;
    };
    static Axis planAxis(int sourceLength, int destinationLength, int lobes);

    template <typename Sample, typename Store>
    void run(const Sample* source, int sourceStride, int channels, Store&& store) const;
    template <int Channels, typename Sample, typename Store>
    void runWith(const Sample* source, int sourceStride, int channels, Store& store) const;

    ImageSize from_;
    ImageSize to_;
    Axis horizontal_;
    Axis vertical_;
};

} // namespace kit::image
