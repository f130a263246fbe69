/*
 * Connects QLX's parameters to the shared reverb-section processor and keeps the amplifier on the
 * voice that the mode and the pedal select. The constructor passes the setup and the parameter
 * list to the base, then looks up the parameters it needs and applies the first voice. Later
 * changes come through parameterValueChanged(), which ends in updateAmpModel() for those two
 * parameters alone.
 */
#include "variants/second/TonedialProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/amp/AmpProcessor.h"
#include "variants/common/GainKnobs.h"
#include "variants/second/QlxProduct.h"
#include "variants/second/TonedialEditor.h"

namespace second
{
namespace
{
ReverbSectionProcessor::Setup qlxSetup()
{
    return {.product = &product(),
            .voices = ampModels(),
            .cabinets = {"KDT_Modern_IR_v3_wav", "KDT_Vint_IR_v2_wav"},
            .clipperInDb = -2.0,
            .clipperOutDb = 1.0,
            .ampOutDb = 2.5};
}

// With the pedal on by default, a new instance starts on voice 2 * 2 + 1 = 5, mode "3" with the
// pedal.
constexpr int defaultModeIndex = 2; // shown as "3"
} // namespace

ParameterList TonedialProcessor::createParameters()
{
    auto list = TonedialProcessorBase::createParameters();
    list.push_back(std::make_unique<juce::AudioParameterFloat>(tonedial::ids::ampGain, "Amp Gain",
                                                               makeKnobRange(tonedial::fullScaleGainKnob), 4.0f));
    list.push_back(std::make_unique<tonedial::ToggleParameter>(tonedial::ids::channel, "Pedal On", true));
    list.push_back(std::make_unique<juce::AudioParameterChoice>(
        tonedial::ids::mode, "Mode", juce::StringArray{"1", "2", "3", "4"}, defaultModeIndex));
    addReverbParameters(list, 0.0f);
    return list;
}

TonedialProcessor::TonedialProcessor() : ReverbSectionProcessor(qlxSetup(), createParameters())
{
    // The casts give null if an ID belongs to a parameter of another type, so the types here must
    // match those made in createParameters(). The editor's switch factories dereference
    // bypassParam and modeParam without a test.
    bypassParam = dynamic_cast<tonedial::ToggleParameter*>(parameters.getParameter(tonedial::ids::power.getParamID()));
    channelParam =
        dynamic_cast<tonedial::ToggleParameter*>(parameters.getParameter(tonedial::ids::channel.getParamID()));
    modeParam = dynamic_cast<juce::AudioParameterChoice*>(parameters.getParameter(tonedial::ids::mode.getParamID()));
    followVoiceChoice({modeParam, channelParam});
    // Needs the pointers set above. The default values cause no change callback of their own, so
    // the first voice is chosen here.
    updateAmpModel();
    finishConstruction();
}

void TonedialProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    ReverbSectionProcessor::parameterValueChanged(parameterIndex, newValue);
    // The pointers are null until the constructor's body has set them, hence the tests before each
    // comparison.
    const bool modelChoice = (channelParam != nullptr && parameterIndex == channelParam->getParameterIndex()) ||
                             (modeParam != nullptr && parameterIndex == modeParam->getParameterIndex());
    if (modelChoice)
        updateAmpModel();
}

// Reads both parameters afresh, since the voice depends on the pair and a change reports only one
// of them.
void TonedialProcessor::updateAmpModel()
{
    if (amp == nullptr || modeParam == nullptr || channelParam == nullptr)
        return;
    amp->setAmpModel(voiceFor(juce::roundToInt(modeParam->getIndex()), channelParam->get()));
}

juce::AudioProcessorEditor* TonedialProcessor::createEditor()
{
    return new TonedialEditor(*this);
}

juce::AudioProcessor* createPluginFilter()
{
    // The nothrow form returns null when memory for the object runs out; otherwise the caller owns
    // the processor.
    return new (std::nothrow) TonedialProcessor();
}
} // namespace second
