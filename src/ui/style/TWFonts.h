#pragma once
// The kit's fonts, made from the product's embedded Montserrat faces. Users take a copy at the height
// they need (juce::Font::withHeight). Shared per product: one instance while any widget holds it.
// A face missing from the catalogue falls back to JUCE's default font.
#include "core/product/ProductInfo.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

struct TWFonts
{
    explicit TWFonts(const tonedial::ProductInfo& product);

    juce::Font bold;            // value popups, ticked menu items
    juce::Font medium;          // text buttons, popup menu items
    juce::Font regular;         // menu items, settings labels, combo boxes
    juce::Font light;           // toggle buttons, link text
    juce::Font lightUnderlined; // link text while hovered or pressed
};

struct PopupFonts
{
    explicit PopupFonts(const tonedial::ProductInfo& product);

    juce::Font light;
    juce::Font medium; // popup button text
};

// The embedded TrueType face of that asset name as a font, or JUCE's default font without one.
juce::Font makeEmbeddedFont(const tonedial::ProductInfo& product, const char* assetName);

std::shared_ptr<TWFonts> getSharedTWFonts(const tonedial::ProductInfo& product);
std::shared_ptr<PopupFonts> getSharedPopupFonts(const tonedial::ProductInfo& product);
