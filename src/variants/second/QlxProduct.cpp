/*
 * Supplies QLX's identity and its amplifier voices from resources built into the binary.
 * ampModels() joins the network texts that modelText finds by name with the gain figures in
 * voiceRanges. The table's order becomes the order of the returned list, and
 * TonedialProcessor::voiceFor computes positions in that same order, so the two must change
 * together.
 */
#include "variants/second/QlxProduct.h"

#include "dsp/amp/AmpModelData.h"
#include "qlx_BinaryData.h"
#include "qlx_models_BinaryData.h"

namespace second
{
namespace
{
// The view points into the embedded data and copies nothing. A name that the resources lack gives
// an empty view, which ampModels() reads as "not trained at this size".
std::string_view modelText(const juce::String& name)
{
    int size = 0;
    const char* data = qlx::models::BinaryData::getNamedResource(name.toRawUTF8(), size);
    return {data != nullptr ? data : "", static_cast<size_t>(size)};
}

struct VoiceRange
{
    float gainMinimumDb, gainMaximumDb, outputGainDb;
};

// Each voice's gain range and make-up, in list order (mode 1 without pedal first).
constexpr VoiceRange voiceRanges[] = {{-18.7f, -0.8f, 1.0f}, {-15.2f, 1.7f, 0.22f}, {-4.6f, 1.0f, 0.0f},
                                      {-5.3f, 3.4f, 0.0f},   {-17.5f, 0.7f, 0.0f},  {-15.9f, 2.7f, 0.0f},
                                      {-21.7f, -1.7f, 0.0f}, {-19.0f, 9.0f, 0.0f}};
} // namespace

const tonedial::ProductInfo& product()
{
    // Built on the first call and kept until the program ends, so callers may hold its address, as
    // qlxSetup() does.
    static const tonedial::ProductInfo info{.name = "Tonedial QLX",
                                            .settingsElementName = "TonedialQLX",
                                            .version = TONEDIAL_VERSION,
                                            .website = TONEDIAL_WEBSITE,
                                            .newsAddress = TONEDIAL_NEWS_ADDRESS,
                                            .assets = {qlx::BinaryData::getNamedResource,
                                                       qlx::BinaryData::namedResourceList,
                                                       qlx::BinaryData::namedResourceListSize}};
    return info;
}

std::vector<AmpModelData> ampModels()
{
    std::vector<AmpModelData> voices;
    for (int index = 0; index < (int)std::size(voiceRanges); ++index)
    {
        // Index 5 gives mode 5 / 2 + 1 = 3 and, being odd, the pedal: "qlx_mode3_pedal".
        const auto role = "qlx_mode" + juce::String(index / 2 + 1) + (index % 2 == 1 ? "_pedal" : "");
        AmpModelData voice;
        voice.largeNetworkJson = modelText(role + "_48_json");
        voice.smallNetworkJson = modelText(role + "_32_json");
        const auto& range = voiceRanges[index];
        voice.engine = {.gainMinimumDb = range.gainMinimumDb,
                        .gainMaximumDb = range.gainMaximumDb,
                        .outputGainDb = range.outputGainDb};
        // A pedal voice not trained at either size plays its mode without the pedal rather than nothing.
        const bool untrained = voice.largeNetworkJson.empty() && voice.smallNetworkJson.empty();
        // An odd index always follows its own mode's plain voice, so back() exists and is the
        // right one. The copy brings that voice's gain range too: an untrained index 3 plays with
        // -4.6 to 1 dB, not -5.3 to 3.4. A plain voice without networks still takes its place,
        // which keeps the later indices right.
        voices.push_back(untrained && index % 2 == 1 ? voices.back() : voice);
    }
    return voices;
}
} // namespace second
