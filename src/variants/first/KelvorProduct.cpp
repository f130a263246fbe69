/*
 * Hands out the embedded product descriptor and the two amplifier voices, each voice built from a
 * large and a small network text found by resource name.
 */
#include "variants/first/KelvorProduct.h"

#include "dsp/amp/AmpModelData.h"
#include "kelvor_BinaryData.h"
#include "kelvor_models_BinaryData.h"

namespace first
{
namespace
{
// A name missing from the table gives an empty view, never a null pointer. The view owns nothing:
// it points straight at the embedded bytes, which last as long as the binary.
std::string_view modelText(const char* name)
{
    int size = 0;
    const char* data = kelvor::models::BinaryData::getNamedResource(name, size);
    return {data != nullptr ? data : "", static_cast<size_t>(size)};
}
} // namespace

const tonedial::ProductInfo& product()
{
    // Built once, on the first call, so callers may keep the reference until the program ends.
    static const tonedial::ProductInfo info{.name = "Tonedial Kelvor",
                                            .settingsElementName = "TonedialKelvor",
                                            .version = TONEDIAL_VERSION,
                                            .website = TONEDIAL_WEBSITE,
                                            .newsAddress = TONEDIAL_NEWS_ADDRESS,
                                            .assets = {kelvor::BinaryData::getNamedResource,
                                                       kelvor::BinaryData::namedResourceList,
                                                       kelvor::BinaryData::namedResourceListSize}};
    return info;
}

std::vector<AmpModelData> ampModels()
{
    AmpModelData amp;
    amp.largeNetworkJson = modelText("kelvor_nopedal_48_json");
    amp.smallNetworkJson = modelText("kelvor_nopedal_32_json");
    amp.engine = {.gainMinimumDb = -16.0f, .gainMaximumDb = 8.3f};

    AmpModelData pedal;
    pedal.largeNetworkJson = modelText("kelvor_pedal_48_json");
    pedal.smallNetworkJson = modelText("kelvor_pedal_32_json");
    // Only this voice sets outputGainDb; the plain amplifier keeps the field's default.
    pedal.engine = {.gainMinimumDb = -22.5f, .gainMaximumDb = 10.8f, .outputGainDb = 0.23f};
    return {amp, pedal};
}
} // namespace first
