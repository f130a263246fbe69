#pragma once
// The processor that QLX and Ostrel share: after the amplifier a post equaliser; after the cab drive a
// reverb beside the dry signal (the output node sums the two); in Mono to Stereo a gainer in the dry
// path. The products differ in their identity, voices, cabinets, tuning values and in how a voice
// is chosen; they pass those in and add their own parameters.
#include "core/parameters/ToggleParameter.h"
#include "dsp/amp/AmpModelData.h"
#include "processor/TonedialProcessorBase.h"

#include <array>

namespace tw
{
template <int>
class VTorReverb;
class GainerProcessor;
} // namespace tw

class ReverbSectionProcessor : public TonedialProcessorBase
{
public:
    // What differs between the two products.
    struct Setup
    {
        const tonedial::ProductInfo* product = nullptr;
        std::vector<AmpModelData> voices;
        std::array<const char*, 2> cabinets{}; // catalogue names of the two built-in responses
        double clipperInDb = 0.0, clipperOutDb = 0.0, ampOutDb = 0.0;
    };

    ReverbSectionProcessor(const Setup& setup, ParameterList&& parameters);
    ~ReverbSectionProcessor() override;

    // Parameters shared by both products, appended after theirs: "reverbOn" and "reverb".
    static void addReverbParameters(ParameterList& list, float defaultAmount);

protected:
    int getLatencyForSampleRate() const override;
    void loadDefaultModulesSettings() override;
    void updateNodeChannelsAndConnections() override;
    void initializeModules() override;
    void parameterValueChanged(int parameterIndex, float newValue) override;

    // Sends a parameter's current value to its listeners again, so they follow a restored value.
    static void resend(juce::AudioProcessorParameter* parameter);
    // The product's parameters that pick the voice: listened to from now on, and sent again each time
    // the modules are initialised so the amplifier follows them. Null entries are skipped.
    void followVoiceChoice(std::initializer_list<juce::AudioProcessorParameter*> choice);

    tonedial::ToggleParameter* reverbOnParameter = nullptr;

private:
    static ModuleConstructorMap moduleConstructors(ReverbSectionProcessor* self, const Setup& setup);
    void syncReverbBypass();

    const double clipperInDb, clipperOutDb, ampOutDb;
    std::vector<juce::AudioProcessorParameter*> voiceChoice;
    NodePtr reverbNode, eqNode, gainerNode;
};
