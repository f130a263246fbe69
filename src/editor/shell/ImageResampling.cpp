/*
 * Copies the source's pixels into tightly packed rows, runs the Lanczos resizer over them and
 * copies the packed result into a new image of the same format.
 */
#include "editor/shell/ImageResampling.h"

#include "kit/image/lanczos_resizer.h"

#include <cstdint>
#include <cstring>
#include <vector>

juce::Image resampleImage(const juce::Image& source, int width, int height)
{
    int channels = 0, alpha = kit::image::LanczosResizer::noAlphaChannel;
    switch (source.getFormat())
    {
    case juce::Image::ARGB:
        channels = 4;
        alpha = 3; // JUCE keeps ARGB as B, G, R, A bytes, premultiplied
        break;
    case juce::Image::RGB:
        channels = 3;
        break;
    case juce::Image::SingleChannel:
        channels = 1;
        break;
    // A null source image reports an unknown format, so it ends here too.
    default:
        return {};
    }
    if (width <= 0 || height <= 0)
        return {};
    // The new pixels are left uncleared because the last loop writes every row in full.
    juce::Image result(source.getFormat(), width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData in(source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out(result, juce::Image::BitmapData::writeOnly);
    // The resizer reads packed rows of `channels` bytes a pixel; JUCE's rows may be padded.
    const int inRow = source.getWidth() * channels, outRow = width * channels;
    std::vector<std::uint8_t> packedIn((size_t)(inRow * source.getHeight())), packedOut((size_t)(outRow * height));
    // An RGB row 5 pixels wide packs to 15 bytes while a JUCE software image pads it to 16, so
    // rows are copied one at a time.
    for (int y = 0; y < source.getHeight(); ++y)
        std::memcpy(packedIn.data() + (size_t)(y * inRow), in.getLinePointer(y), (size_t)inRow);
    const kit::image::LanczosResizer resizer({source.getWidth(), source.getHeight()}, {width, height});
    resizer.resize(packedIn.data(), inRow, packedOut.data(), outRow, channels, alpha);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.getLinePointer(y), packedOut.data() + (size_t)(y * outRow), (size_t)outRow);
    return result;
}
