/*
 * Looks up font files by asset name in the product's embedded resources and turns them into the
 * ready-made fonts that widgets share.
 */
#include "ui/style/TWFonts.h"

#include "ui/style/SharedRecord.h"

juce::Font makeEmbeddedFont(const tonedial::ProductInfo& product, const char* assetName)
{
    const auto resource = tonedial::getBinaryResource(product.assets, assetName);
    // The size must be positive before the cast below, since a negative one would turn into a huge
    // size_t.
    if (resource.data == nullptr || resource.size <= 0)
        return {};
    return juce::Font(juce::Typeface::createSystemTypefaceFor(resource.data, static_cast<size_t>(resource.size)));
}

namespace
{
// Takes the font by value, so the underline goes on this copy and the caller's font stays plain.
juce::Font underlined(juce::Font font)
{
    font.setUnderline(true);
    return font;
}
} // namespace

// lightUnderlined is made from light, which works because light is declared before it: members are
// initialised in declaration order, whatever the order of this list.
TWFonts::TWFonts(const tonedial::ProductInfo& product)
    : bold(makeEmbeddedFont(product, "Montserrat_Bold_ttf")),
      medium(makeEmbeddedFont(product, "Montserrat_Medium_ttf")),
      regular(makeEmbeddedFont(product, "Montserrat_Regular_ttf")),
      light(makeEmbeddedFont(product, "Montserrat_Light_ttf")),
      lightUnderlined(underlined(light))
{
}

PopupFonts::PopupFonts(const tonedial::ProductInfo& product)
    : light(makeEmbeddedFont(product, "Montserrat_Light_ttf")),
      medium(makeEmbeddedFont(product, "Montserrat_Medium_ttf"))
{
}

std::shared_ptr<TWFonts> getSharedTWFonts(const tonedial::ProductInfo& product)
{
    return sharedRecordFor<TWFonts>(product);
}

std::shared_ptr<PopupFonts> getSharedPopupFonts(const tonedial::ProductInfo& product)
{
    return sharedRecordFor<PopupFonts>(product);
}
