#include "ui/style/AssetLoaders.h"

#include "kit/image/lanczos_resizer.h"

#include <cstring>
#include <vector>

std::unique_ptr<juce::Drawable> getAssetDrawable(const tonedial::ProductInfo& product, const char* assetName)
{
    const auto resource = tonedial::getBinaryResource(product.assets, assetName);
    if (resource.data == nullptr || resource.size <= 0)
        return {};
    return juce::Drawable::createFromImageData(resource.data, static_cast<size_t>(resource.size));
}

juce::Image getAssetImage(const tonedial::ProductInfo& product, const char* assetName)
{
    const auto key = (juce::String(assetName) + "@" + product.name + "@tarnwell_twcore_assets").hashCode64();
    if (auto cached = juce::ImageCache::getFromHashCode(key); cached.isValid())
        return cached;
    juce::Image image;
    const auto resource = tonedial::getBinaryResource(product.assets, assetName);
    if (resource.data != nullptr && resource.size > 0)
        image = juce::ImageFileFormat::loadFrom(resource.data, static_cast<size_t>(resource.size));
    juce::ImageCache::addImageToCache(image, key);
    return image;
}

juce::Image getTWCoreAssetImage(const tonedial::ProductInfo& product, TWCoreImage image)
{
    switch (image)
    {
    case TWCoreImage::settingsLogo:
        return getAssetImage(product, "Settings_Logo_png");
    case TWCoreImage::mainMenu:
        return getAssetImage(product, "MainMenu_Icon_png");
    case TWCoreImage::info:
        return getAssetImage(product, "info_png");
    }
    return {};
}

juce::Image resizedForDrawing(const juce::Image& source, int width, int height)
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
    default:
        return {};
    }
    if (width <= 0 || height <= 0)
        return {};
    juce::Image result(source.getFormat(), width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData in(source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out(result, juce::Image::BitmapData::writeOnly);
    // The resizer reads packed rows of `channels` bytes a pixel; JUCE's rows may be padded.
    const int inRow = source.getWidth() * channels, outRow = width * channels;
    std::vector<std::uint8_t> packedIn((size_t)(inRow * source.getHeight())), packedOut((size_t)(outRow * height));
    for (int y = 0; y < source.getHeight(); ++y)
        std::memcpy(packedIn.data() + (size_t)(y * inRow), in.getLinePointer(y), (size_t)inRow);
    const kit::image::LanczosResizer resizer({source.getWidth(), source.getHeight()}, {width, height});
    resizer.resize(packedIn.data(), inRow, packedOut.data(), outRow, channels, alpha);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.getLinePointer(y), packedOut.data() + (size_t)(y * outRow), (size_t)outRow);
    return result;
}
