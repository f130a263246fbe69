/*
 * Builds the product's audio graph on top of the base processor: it registers constructors for the
 * effect and cabinet modules, adds the effect nodes and steers them from parameters. The
 * parameters come into being with the base, and modules bind to them when their nodes are created,
 * so no node may be created earlier. The constructor then loads the embedded settings, wires the
 * nodes and pushes current parameter values into the modules. After that, parameter callbacks keep
 * the reverb's bypass in step with its switch.
 */
#include "variants/first/TonedialProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/xml/Utf8.h"
#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab/CabProcessor.h"
#include "dsp/delay/MaxonDelayProcessor.h"
#include "dsp/eq/SimpleEQProcessor.h"
#include "dsp/gainer/GainerProcessor.h"
#include "dsp/panner/PannerProcessor.h"
#include "dsp/reverb/VTorReverb.h"
#include "variants/common/AmplifierLatency.h"
#include "variants/common/GainKnobs.h"
#include "variants/first/KelvorProduct.h"
#include "variants/first/TonedialEditor.h"

namespace first
{
namespace
{
// Each number is both the key of a constructor in moduleConstructors and the argument that creates
// the node, so the two uses must agree.
constexpr int equaliserFactoryId = 4, cabinetFactoryId = 5, pannerFactoryId = 7, delayFactoryId = 8,
              gainerFactoryId = 10, reverbFactoryId = 11;
// The order is the order in which the cabinet module receives the responses. The constructor call
// below passes exactly three, so a longer list also needs a change there.
constexpr const char* cabinetAssets[] = {"Kelvor_Modern_IR_v2_wav", "Kelvor_Vint_IR_v2_wav", "Kelvor_Lead_IR_v4_wav"};
// The amplifier's shipped tuning for this product.
constexpr double clipperInDb = -1.5, clipperOutDb = 1.0, ampOutDb = 3.0;
constexpr double cabinetRate = 96000.0;

constexpr float dryGainRangeDb = 12.0f;
constexpr float dryGainStepDb = 0.1f;

// Gives null both for a missing node and for a node holding another kind of module, so callers
// need a single check.
template <typename Module>
Module* moduleOf(const juce::AudioProcessorGraph::Node::Ptr& node)
{
    return node != nullptr ? dynamic_cast<Module*>(node->getProcessor()) : nullptr;
}
} // namespace

// The effect modules take the processor's own parameters, which exist once the base is built: the
// constructors below run only after that (when the nodes are added, and for a restore's graph).
ModuleConstructorMap TonedialProcessor::moduleConstructors(TonedialProcessor* self)
{
    // emplace keeps an entry that already exists, so an id the base map already uses would leave
    // the base's constructor in place.
    auto map = TonedialProcessorBase::getBaseModuleConstructors(ampModels());
    // Gives null for an unknown id or a parameter that is not a float. The constructors copy this
    // lambda, since they run long after this function has returned; self must therefore outlive
    // the map.
    auto floatParameter = [self](const juce::ParameterID& id)
    { return dynamic_cast<juce::AudioParameterFloat*>(self->parameters.getParameter(id.getParamID())); };
    map.emplace(reverbFactoryId,
                [floatParameter]
                {
                    tw::VTorReverb<1>::UserParameters user;
                    user.mix = floatParameter(tonedial::ids::reverbLevel);
                    user.size = floatParameter(tonedial::ids::reverbSize);
                    return std::make_unique<tw::VTorReverb<1>>(user);
                });
    map.emplace(pannerFactoryId,
                [floatParameter]() -> std::unique_ptr<juce::AudioProcessor>
                {
                    if (auto* pan = floatParameter(tw::PannerProcessor::panParameterId))
                        return std::make_unique<tw::PannerProcessor>(*pan);
                    return nullptr; // no node: the effects then stay unwired
                });
    map.emplace(delayFactoryId, [self]
                { return std::make_unique<tw::MaxonDelayProcessor>(self->parameters, self->getHostTempoSource()); });
    map.emplace(gainerFactoryId,
                []
                {
                    return std::make_unique<tw::GainerProcessor>(
                        juce::NormalisableRange<float>(-dryGainRangeDb, dryGainRangeDb, dryGainStepDb), 0.0f);
                });
    map.emplace(cabinetFactoryId,
                []
                {
                    tonedial::BinaryResource irs[std::size(cabinetAssets)];
                    for (size_t i = 0; i < std::size(cabinetAssets); ++i)
                        irs[i] = tonedial::getBinaryResource(first::product().assets, cabinetAssets[i]);
                    return std::make_unique<CabProcessor>(irs[0].data, irs[0].size, cabinetRate, irs[1].data,
                                                          irs[1].size, cabinetRate, irs[2].data, irs[2].size,
                                                          cabinetRate, false, false);
                });
    return map;
}

// JUCE numbers parameters in the order they are added, and some hosts address them by that number,
// so inserting one in the middle shifts those behind it.
ParameterList TonedialProcessor::createParameters()
{
    auto list = TonedialProcessorBase::createParameters();
    list.push_back(std::make_unique<juce::AudioParameterFloat>(tonedial::ids::ampGain, "Amp Gain",
                                                               makeKnobRange(tonedial::fullScaleGainKnob), 4.0f));
    // Index 0 is off and 1 is on, the same order in which ampModels lists its voices. The pedal
    // starts on.
    list.push_back(std::make_unique<juce::AudioParameterChoice>(tonedial::ids::channel, "Pedal",
                                                                juce::StringArray{"Off", "On"}, 1));
    list.push_back(std::make_unique<tonedial::ToggleParameter>(tonedial::ids::reverbOn, "Reverb On", true));
    list.push_back(std::make_unique<juce::AudioParameterFloat>(
        tonedial::ids::reverbLevel, "Reverb Level", juce::NormalisableRange<float>(0.0f, 100.0f, 1.0f), 35.0f));
    list.push_back(std::make_unique<juce::AudioParameterFloat>(
        tonedial::ids::reverbSize, "Reverb Size", juce::NormalisableRange<float>(0.0f, 100.0f, 1.0f), 35.0f));
    // The pointers are moved out of the temporary list, so this list becomes the parameters'
    // owner.
    for (auto& p : tw::MaxonDelayProcessor::getParameters(true))
        list.push_back(std::move(p));
    for (auto& p : tw::PannerProcessor::createParameters())
        list.push_back(std::move(p));
    return list;
}

TonedialProcessor::TonedialProcessor()
    : TonedialProcessorBase(first::product(), moduleConstructors(this), createParameters())
{
    reverbOnParameter =
        dynamic_cast<tonedial::ToggleParameter*>(parameters.getParameter(tonedial::ids::reverbOn.getParamID()));
    // The remembered pair is seeded from the current switches only when the state has none, so an
    // earlier choice is not overwritten.
    if (!guiState.hasProperty("lastReverbState"))
        writeGuiState("lastReverbState", reverbOnParameter != nullptr && reverbOnParameter->get());
    if (!guiState.hasProperty("lastDelayState"))
        writeGuiState("lastDelayState", parameters.getRawParameterValue(tw::delayIds::on.getParamID())->load() >= 0.5f);

    channelParameter =
        dynamic_cast<juce::AudioParameterChoice*>(parameters.getParameter(tonedial::ids::channel.getParamID()));
    if (channelParameter != nullptr)
        channelParameter->addListener(this);
    if (reverbOnParameter != nullptr)
        reverbOnParameter->addListener(this);

    // The order matters: settings and wiring need the nodes, and wiring returns early while one of
    // them is missing. initializeModules then applies the channel and the reverb switch to modules
    // that are already set up.
    addEffectNodes();
    loadDefaultModulesSettings();
    updateNodeChannelsAndConnections();
    initializeModules();
    // The nodes are looked up when the fade ends rather than captured now, so a node replaced in
    // the meantime is still found.
    onFadedOut = [this]
    {
        // The effects' tails end with the fade, so they start clean when the power returns.
        if (auto* reverb = moduleOf<tw::VTorReverb<1>>(reverbNode))
            reverb->reset();
        if (auto* delay = moduleOf<tw::MaxonDelayProcessor>(delayNode))
            delay->reset();
    };
    finishConstruction();
}

void TonedialProcessor::addEffectNodes()
{
    auto addAt = [this](int factoryId, double x, double y)
    {
        // The result can be null, as when the panner's constructor finds no pan parameter. The
        // coordinates only place the node in a drawing, and the wiring step later changes them.
        auto node = graph->addNode(factoryId, x, y);
        if (node != nullptr)
            node->properties.set("nodeInstanceId", 0);
        return node;
    };
    pannerNode = addAt(pannerFactoryId, 0.1, 0.1);
    delayNode = addAt(delayFactoryId, 0.5, 0.5);
    gainerNode = addAt(gainerFactoryId, 0.5, 0.5);
    reverbNode = addNode(reverbFactoryId, 0);
    eqNode = addNode(equaliserFactoryId, 0);
}

TonedialProcessor::~TonedialProcessor()
{
    // Parameters keep plain pointers to their listeners, so this object must be removed before it
    // goes. The null checks mirror those in the constructor.
    if (reverbOnParameter != nullptr)
        reverbOnParameter->removeListener(this);
    if (channelParameter != nullptr)
        channelParameter->removeListener(this);
}

// JUCE takes ownership of the returned editor and deletes it.
juce::AudioProcessorEditor* TonedialProcessor::createEditor()
{
    return new TonedialEditor(*this);
}

int TonedialProcessor::getLatencyForSampleRate() const
{
    return tonedial::amplifierLatencyForRate(getPlaySampleRate());
}

void TonedialProcessor::loadDefaultModulesSettings()
{
    // The modules' shipped tuning, embedded beside the pictures.
    const std::pair<NodePtr, const char*> defaults[] = {
        {eqNode, "PostEQ_xml"}, {reverbNode, "Reverb_xml"}, {delayNode, "Delay_xml"}};
    // A missing node is skipped, so the others still get their settings.
    for (const auto& [node, asset] : defaults)
        if (node != nullptr)
        {
            const auto resource = tonedial::getBinaryResource(product.assets, asset);
            node->getProcessor()->setStateInformation(resource.data, resource.size);
        }
    applyShippedTuning(clipperInDb, clipperOutDb, ampOutDb);
}

void TonedialProcessor::initializeModules()
{
    TonedialProcessorBase::initializeModules();
    nameModule(reverbNode, "Reverb");
    nameModule(eqNode, "Post EQ");
    // Sends the current value again so that listeners act on it although nothing has changed. The
    // value is the normalised one: with two choices, On is sent as 1.0. The cast is needed because
    // getValue is private in AudioParameterChoice but public in its base.
    if (channelParameter != nullptr)
        channelParameter->sendValueChangedMessageToListeners(
            static_cast<juce::AudioProcessorParameter*>(channelParameter)->getValue());
    applyReverbBypassLink();
}

// JUCE calls this on whichever thread changed the parameter, which may be the audio thread. The
// base handles each change first; only the reverb switch needs more work here.
void TonedialProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    TonedialProcessorBase::parameterValueChanged(parameterIndex, newValue);
    if (reverbOnParameter != nullptr && parameterIndex == reverbOnParameter->getParameterIndex())
        applyReverbBypassLink();
}

void TonedialProcessor::applyReverbBypassLink()
{
    // The sense is inverted: reverb on means bypass off. This also runs at start-up, because the
    // initial value causes no callback.
    if (reverbOnParameter != nullptr && reverbNode != nullptr)
        setModuleBypass(reverbNode->getProcessor(), !reverbOnParameter->get());
}

juce::AudioProcessor* createPluginFilter()
{
    // The caller owns the processor. If its memory cannot be allocated the result is null, but an
    // exception thrown inside the constructor still gets through.
    return new (std::nothrow) TonedialProcessor();
}
} // namespace first
