#pragma once
// Pictures from the product's embedded assets for the kit's widgets. Message thread (JUCE's image
// cache and drawables).
#include "core/product/ProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The named asset (normally an SVG) as a drawable; empty when the name is not in the catalogue or the
// asset is empty. Callers draw nothing without one.
std::unique_ptr<juce::Drawable> getAssetDrawable(const tonedial::ProductInfo& product, const char* assetName);

// The named bitmap asset, decoded once and then served from JUCE's image cache under a key of the
// product and the name; a null image when it is missing or does not decode.
juce::Image getAssetImage(const tonedial::ProductInfo& product, const char* assetName);

// The kit's own bitmap icons.
enum class TWCoreImage
{
    settingsLogo, // the logo in a popup's top-left corner
    mainMenu,     // the icon of the main menu's products item
    info          // the info icon of the recording format row
};
juce::Image getTWCoreAssetImage(const tonedial::ProductInfo& product, TWCoreImage image);
