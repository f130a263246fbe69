/*
 * Extends the base amplifier graph with a post equaliser, a reverb and a gainer, and keeps the
 * reverb's bypass in step with its switch. The module constructors go to the base by factory
 * number; the constructor then creates the nodes, loads their shipped settings, wires them and
 * initialises them, in that order. updateNodeChannelsAndConnections lets the base wire its part
 * before it splices the extra nodes in. Parameter listeners are raw pointers to this object, so
 * the destructor takes back each one added here.
 */
#include "variants/common/ReverbSectionProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/xml/Utf8.h"
#include "dsp/amp/AmpModelData.h"
#include "dsp/cab/CabProcessor.h"
#include "dsp/gainer/GainerProcessor.h"
#include "dsp/reverb/VTorReverb.h"
#include "variants/common/AmplifierLatency.h"

namespace
{
// These numbers link addNode to the constructor map. Number 4 is not registered below, so its
// constructor has to come from the base's map.
constexpr int equaliserFactoryId = 4, cabinetFactoryId = 5, gainerFactoryId = 10, reverbFactoryId = 11;
constexpr double cabinetRate = 96000.0;
constexpr float dryGainRangeDb = 12.0f, dryGainStepDb = 0.1f;
constexpr float monoToStereoDryGainDb = -3.0f;
constexpr double reverbX = 0.3, reverbY = 0.8, idleGainerSpot = 0.1;
} // namespace

ModuleConstructorMap ReverbSectionProcessor::moduleConstructors(ReverbSectionProcessor* self, const Setup& setup)
{
    auto map = TonedialProcessorBase::getBaseModuleConstructors(setup.voices);
    // The capture copies the asset source and both name pointers, so the function does not need
    // setup once this call is over.
    map.emplace(cabinetFactoryId,
                [assets = setup.product->assets, cabinets = setup.cabinets]
                {
                    const auto first = tonedial::getBinaryResource(assets, cabinets[0]);
                    const auto second = tonedial::getBinaryResource(assets, cabinets[1]);
                    return std::make_unique<CabProcessor>(first.data, first.size, cabinetRate, second.data, second.size,
                                                          cabinetRate, nullptr, 0, 0.0, false, false);
                });
    // The reverb's mix is the host's "reverb"; its size is the module's own control.
    map.emplace(reverbFactoryId,
                [self]
                {
                    // self is only stored at first, because moduleConstructors runs before the
                    // base is constructed. The parameter tree must exist by the time this function
                    // itself runs. A missing or differently typed parameter leaves mix null.
                    tw::VTorReverb<1>::UserParameters user;
                    user.mix = dynamic_cast<juce::AudioParameterFloat*>(
                        self->parameters.getParameter(tonedial::ids::reverbLevel.getParamID()));
                    return std::make_unique<tw::VTorReverb<1>>(user);
                });
    map.emplace(gainerFactoryId,
                []
                {
                    return std::make_unique<tw::GainerProcessor>(
                        juce::NormalisableRange<float>(-dryGainRangeDb, dryGainRangeDb, dryGainStepDb), 0.0f);
                });
    return map;
}

void ReverbSectionProcessor::addReverbParameters(ParameterList& list, float defaultAmount)
{
    list.push_back(std::make_unique<tonedial::ToggleParameter>(tonedial::ids::reverbOn, "Reverb On", true));
    list.push_back(std::make_unique<juce::AudioParameterFloat>(tonedial::ids::reverbLevel, "Reverb Amount",
                                                               juce::NormalisableRange<float>(0.0f, 100.0f, 1.0f),
                                                               defaultAmount));
}

ReverbSectionProcessor::ReverbSectionProcessor(const Setup& setup, ParameterList&& parameterList)
    : TonedialProcessorBase(*setup.product, moduleConstructors(this, setup), std::move(parameterList)),
      clipperInDb(setup.clipperInDb),
      clipperOutDb(setup.clipperOutDb),
      ampOutDb(setup.ampOutDb)
{
    reverbOnParameter =
        dynamic_cast<tonedial::ToggleParameter*>(parameters.getParameter(tonedial::ids::reverbOn.getParamID()));

    // Both calls below skip null nodes, so nodes made any later would miss their settings and
    // wiring.
    reverbNode = addNode(reverbFactoryId, 0);
    eqNode = addNode(equaliserFactoryId, 0);
    gainerNode = addNode(gainerFactoryId, 0);

    loadDefaultModulesSettings();
    updateNodeChannelsAndConnections();
    ReverbSectionProcessor::initializeModules();
    // A JUCE processor is expected to drop its tail on reset, so the reverb does not carry old
    // sound past a fade-out.
    onFadedOut = [this]
    {
        if (reverbNode != nullptr)
            reverbNode->getProcessor()->reset();
    };
    if (reverbOnParameter != nullptr)
        reverbOnParameter->addListener(this);
}

ReverbSectionProcessor::~ReverbSectionProcessor()
{
    if (reverbOnParameter != nullptr)
        reverbOnParameter->removeListener(this);
    // No null check is needed, as followVoiceChoice stores only non-null entries.
    for (auto* parameter : voiceChoice)
        parameter->removeListener(this);
}

int ReverbSectionProcessor::getLatencyForSampleRate() const
{
    return tonedial::amplifierLatencyForRate(getPlaySampleRate());
}

void ReverbSectionProcessor::loadDefaultModulesSettings()
{
    const std::pair<NodePtr, const char*> defaults[] = {{eqNode, "PostEQ_xml"}, {reverbNode, "Reverb_xml"}};
    for (const auto& [node, asset] : defaults)
        if (node != nullptr)
        {
            const auto resource = tonedial::getBinaryResource(product.assets, asset);
            node->getProcessor()->setStateInformation(resource.data, resource.size);
        }
    if (gainerNode != nullptr)
        if (auto* gainer = dynamic_cast<tw::GainerProcessor*>(gainerNode->getProcessor()))
        {
            auto& gain = gainer->getGainParameter();
            // -3 dB in the gainer's -12 to 12 dB range is normalised to (-3 + 12) / 24 = 0.375,
            // the form this call takes.
            gain.setValueNotifyingHost(gain.convertTo0to1(monoToStereoDryGainDb));
        }
    applyShippedTuning(clipperInDb, clipperOutDb, ampOutDb);
}

void ReverbSectionProcessor::updateNodeChannelsAndConnections()
{
    // JUCE's plug-in wrappers hold this lock while they process a block, so a block does not run
    // on a half-wired graph.
    const juce::ScopedLock lock(getCallbackLock());
    TonedialProcessorBase::updateNodeChannelsAndConnections();

    const auto config = getChannelConfig();
    const int inputs = getMonoInputMode() ? 1 : getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    recorder.setNumChannels(config == ChannelConfig::mono ? 1 : 2);
    // A host changing its layout passes through one without outputs: nothing to wire until it ends.
    if (outputs == 0)
        return;
    if (reverbNode == nullptr || inputNode == nullptr || outputNode == nullptr || cabDriveNode == nullptr ||
        eqNode == nullptr || gainerNode == nullptr)
        return;

    // In Mono to Stereo, with one input and two outputs, the reverb goes from 1 channel to 2 while
    // the equaliser stays at 1.
    setNodeChannels(reverbNode, inputs, outputs);
    const int eqChannels = config == ChannelConfig::stereo ? 2 : 1;
    setNodeChannels(eqNode, eqChannels, eqChannels);
    insertNodeAfter(eqNode, ampNode);

    auto source = cabDriveNode;
    if (config == ChannelConfig::monoToStereo)
    {
        setNodeChannels(gainerNode, 1, 1);
        insertNodeAfter(gainerNode, cabDriveNode);
        // The reverb is fed from behind the gainer, so the gain there acts on the reverb's input
        // as well as on the dry signal.
        source = gainerNode;
    }
    connectNodes(source, reverbNode, inputs == 2);
    connectNodes(reverbNode, outputNode, outputs == 2);

    layoutGraphNodes();
    reverbNode->properties.set("y", reverbY);
    reverbNode->properties.set("x", reverbX);
    if (config != ChannelConfig::monoToStereo)
    {
        gainerNode->properties.set("y", idleGainerSpot);
        gainerNode->properties.set("x", idleGainerSpot);
    }
    rebuildRenderPlan();
}

void ReverbSectionProcessor::initializeModules()
{
    TonedialProcessorBase::initializeModules();
    nameModule(reverbNode, "Reverb");
    nameModule(eqNode, "Post EQ");
    nameModule(gainerNode, "m->s gainer");
    // The switch may already be off without a change to report, so the bypass is taken from its
    // present value.
    syncReverbBypass();
    // Empty on the first run from the constructor, since a product can call followVoiceChoice only
    // afterwards.
    for (auto* parameter : voiceChoice)
        resend(parameter);
}

void ReverbSectionProcessor::resend(juce::AudioProcessorParameter* parameter)
{
    if (parameter != nullptr)
        parameter->sendValueChangedMessageToListeners(parameter->getValue());
}

void ReverbSectionProcessor::followVoiceChoice(std::initializer_list<juce::AudioProcessorParameter*> choice)
{
    for (auto* parameter : choice)
        if (parameter != nullptr)
        {
            parameter->addListener(this);
            voiceChoice.push_back(parameter);
        }
}

void ReverbSectionProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    TonedialProcessorBase::parameterValueChanged(parameterIndex, newValue);
    // JUCE may call this on the audio thread. The new value is not needed, as syncReverbBypass
    // reads the switch itself.
    if (reverbOnParameter != nullptr && parameterIndex == reverbOnParameter->getParameterIndex())
        syncReverbBypass();
}

void ReverbSectionProcessor::syncReverbBypass()
{
    if (reverbOnParameter != nullptr && reverbNode != nullptr)
        setModuleBypass(reverbNode->getProcessor(), !reverbOnParameter->get());
}
