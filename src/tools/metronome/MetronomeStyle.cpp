/*
 * Loads the metronome's text font from the product's embedded assets and hands out the shared
 * records, one for the colours and one per product for the font.
 */
#include "tools/metronome/MetronomeStyle.h"

#include "ui/style/SharedRecord.h"
#include "ui/style/TWFonts.h"

MetronomeFonts::MetronomeFonts(const tonedial::ProductInfo& product)
    : textFont(makeEmbeddedFont(product, "Montserrat_Regular_ttf"))
{
}

std::shared_ptr<MetronomeColors> getSharedMetronomeColors()
{
    return sharedRecord<MetronomeColors>();
}

std::shared_ptr<MetronomeFonts> getSharedMetronomeFonts(const tonedial::ProductInfo& product)
{
    return sharedRecordFor<MetronomeFonts>(product);
}
