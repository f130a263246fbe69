/*
 * Configures the shared reverb-section processor as Ostrel with a fixed setup and a parameter
 * list, then ties the voice to the channel choice. The list is built before the base exists, which
 * works because createParameters is static. The constructor can look up the channel only once the
 * base holds that list.
 */
#include "variants/third/TonedialProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "variants/common/GainKnobs.h"
#include "variants/third/OstrelProduct.h"
#include "variants/third/TonedialEditor.h"

namespace third
{
namespace
{
ReverbSectionProcessor::Setup ostrelSetup()
{
    return {.product = &product(),
            .voices = ampModels(),
            .cabinets = {"BMoor_Modern_IR_v2_wav", "BMoor_Vint_IR_v2_wav"},
            .clipperInDb = -1.0,
            .clipperOutDb = 1.0,
            .ampOutDb = 1.0};
}
} // namespace

ParameterList TonedialProcessor::createParameters()
{
    auto list = TonedialProcessorBase::createParameters();
    list.push_back(std::make_unique<juce::AudioParameterFloat>(tonedial::ids::ampGain, "Amp Gain",
                                                               makeKnobRange(tonedial::evenScaleGainKnob), 4.0f));
    list.push_back(std::make_unique<juce::AudioParameterChoice>(tonedial::ids::channel, "Channel",
                                                                juce::StringArray{"1", "2"}, 0));
    addReverbParameters(list, 33.0f);
    return list;
}

TonedialProcessor::TonedialProcessor() : ReverbSectionProcessor(ostrelSetup(), createParameters())
{
    // The base picks the voice from this choice.
    channelParameter =
        dynamic_cast<juce::AudioParameterChoice*>(parameters.getParameter(tonedial::ids::channel.getParamID()));
    // The cast above gives null if the ID is absent or names another parameter type, so the
    // channel must stay an AudioParameterChoice.
    followVoiceChoice({channelParameter});
    resend(channelParameter);
    finishConstruction();
}

juce::AudioProcessorEditor* TonedialProcessor::createEditor()
{
    return new TonedialEditor(*this);
}

juce::AudioProcessor* createPluginFilter()
{
    // A failed allocation gives null here instead of throwing, but an exception from the
    // constructor still reaches the caller.
    return new (std::nothrow) TonedialProcessor();
}
} // namespace third
