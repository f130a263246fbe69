/*
 * Looks assets up by name in the product's embedded catalogue and decodes them with JUCE.
 * Drawables are built anew on each call and belong to the caller, while bitmaps go through JUCE's
 * process-wide image cache.
 */
#include "ui/style/AssetLoaders.h"

std::unique_ptr<juce::Drawable> getAssetDrawable(const tonedial::ProductInfo& product, const char* assetName)
{
    const auto resource = tonedial::getBinaryResource(product.assets, assetName);
    // Testing the size before the cast matters: a negative size would turn into a huge size_t.
    if (resource.data == nullptr || resource.size <= 0)
        return {};
    return juce::Drawable::createFromImageData(resource.data, static_cast<size_t>(resource.size));
}

juce::Image getAssetImage(const tonedial::ProductInfo& product, const char* assetName)
{
    // The cache is shared by the whole process, so the product name keeps equally named assets of
    // two products apart.
    const auto key = (juce::String(assetName) + "@" + product.name + "@tarnwell_twcore_assets").hashCode64();
    if (auto cached = juce::ImageCache::getFromHashCode(key); cached.isValid())
        return cached;
    juce::Image image;
    const auto resource = tonedial::getBinaryResource(product.assets, assetName);
    if (resource.data != nullptr && resource.size > 0)
        image = juce::ImageFileFormat::loadFrom(resource.data, static_cast<size_t>(resource.size));
    // JUCE keeps only valid images, so a missing asset is looked up again on the next call. It
    // also drops images that nobody else holds after a while, and these are then decoded again.
    juce::ImageCache::addImageToCache(image, key);
    return image;
}

juce::Image getTWCoreAssetImage(const tonedial::ProductInfo& product, TWCoreImage image)
{
    // Without a default case, compilers can warn when a new enumerator has no asset here.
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
