/*
 * Supplies Ostrel's identity and its two amplifier voices from resources built into the binary.
 * ampModels() assembles a new list at each call, taking the network texts from modelText and
 * writing the gain ranges in place.
 */
#include "variants/third/OstrelProduct.h"

#include "dsp/amp/AmpModelData.h"
#include "ostrel_BinaryData.h"
#include "ostrel_models_BinaryData.h"

namespace third
{
namespace
{
// Returns a view into the embedded data, or an empty one when no resource has this name.
std::string_view modelText(const char* name)
{
    int size = 0;
    const char* data = ostrel::models::BinaryData::getNamedResource(name, size);
    return {data != nullptr ? data : "", static_cast<size_t>(size)};
}

// The network's knob input runs from 0.3 to 1 over the knob's travel.
constexpr float knobInputMinimum = 0.3f;
} // namespace

const tonedial::ProductInfo& product()
{
    // One shared record, built on the first call; the reference stays valid until the program
    // ends.
    static const tonedial::ProductInfo info{.name = "Tonedial Ostrel",
                                            .settingsElementName = "TonedialOstrel",
                                            .version = TONEDIAL_VERSION,
                                            .website = TONEDIAL_WEBSITE,
                                            .newsAddress = TONEDIAL_NEWS_ADDRESS,
                                            .assets = {ostrel::BinaryData::getNamedResource,
                                                       ostrel::BinaryData::namedResourceList,
                                                       ostrel::BinaryData::namedResourceListSize}};
    return info;
}

std::vector<AmpModelData> ampModels()
{
    AmpModelData regular;
    regular.largeNetworkJson = modelText("ostrel_channel1_48_json");
    regular.smallNetworkJson = modelText("ostrel_channel1_32_json");
    // The output gain is not named, so it keeps the default of its struct.
    regular.engine = {.gainMinimumDb = -7.0f, .gainMaximumDb = 1.0f, .knobMinimum = knobInputMinimum};

    AmpModelData jumped;
    jumped.largeNetworkJson = modelText("ostrel_channel2_48_json");
    jumped.smallNetworkJson = modelText("ostrel_channel2_32_json");
    // Against the regular voice, the range starts 2 dB higher and ends 3 dB higher.
    jumped.engine = {.gainMinimumDb = -5.0f, .gainMaximumDb = 4.0f, .knobMinimum = knobInputMinimum};
    // The position is the voice's index: 0 for channel 1, 1 for channel 2.
    return {regular, jumped};
}
} // namespace third
