#pragma once
// The one record through which shared code learns which product it is part of: its name, version,
// settings and assets. Each variant supplies one constant instance; nothing in shared code branches on
// the product otherwise.
#include "core/product/AssetCatalogue.h"

#include <juce_core/juce_core.h>

namespace tonedial
{
struct ProductInfo
{
    const char* name = "";                // "Tonedial Kelvor": the processor's name and settings folder
    const char* settingsElementName = ""; // root element of a new settings file, "TonedialKelvor"
    const char* version = "";             // "1.0.204"
    const char* maker = "Tarnwell Digital";
    // Addresses are build settings, empty by default: nothing is fetched or opened while they are.
    const char* website = "";     // the maker's web pages
    const char* newsAddress = ""; // a JSON news file of the maker
    AssetCatalogue assets;
};
} // namespace tonedial
