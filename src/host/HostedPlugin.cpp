/*
 * Drives one VST3 instance through a host's cycle: set the layout, prepare, process in blocks,
 * release, with parameters and state beside it. The prepared flag, the prepared block size and the
 * scratch buffer tie the cycle together: prepare sets them, process relies on them, and a change
 * of layout drops back to unprepared. Parameter calls turn a text ID into the published number
 * before they search. Component state is taken out of and put back into JUCE's own state document,
 * so both directions pass through the whole-state calls.
 */
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace tonedial::host
{
namespace
{

// Tags of JUCE's host state: an XML document with the component's and the controller's states in base 64.
constexpr const char* hostStateTag = "VST3PluginState";
constexpr const char* componentStateTag = "IComponent";

// JUCE's wrapper clears the top bit of the text ID's hash, for hosts that mishandle negative IDs.
constexpr juce::uint32 vstParameterIdMask = 0x7fffffffu;

// The plug-in's audio processor interface, for what JUCE's instance only learns through the message loop.
class AudioProcessorInterface final : public juce::ExtensionsVisitor
{
public:
    // Stays null when the instance is not a VST3 one or its component lacks the interface; callers
    // test it before use.
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor;

    void visitVST3Client(const VST3Client& client) override
    {
        // Building the FUnknownPtr queries the component for the interface and holds a reference
        // until the visitor is destroyed.
        if (auto* component = client.getIComponentPtr())
            processor = Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor>(component);
    }
};

} // namespace

// The masked hash is printed as an unsigned decimal: a hash of -1 is 0xffffffff, loses its top bit
// and becomes "2147483647".
juce::String vstParameterIdOf(const juce::String& parameterId)
{
    return juce::String(static_cast<juce::uint32>(parameterId.hashCode()) & vstParameterIdMask);
}

HostedPlugin::HostedPlugin(std::unique_ptr<juce::AudioPluginInstance> instanceToHost)
    : plugin(std::move(instanceToHost))
{
    // The other methods use the pointer without a check, so an instance is a precondition.
    jassert(plugin != nullptr);
}

HostedPlugin::~HostedPlugin()
{
    // Resources are released while the instance still exists; the members are destroyed only after
    // this body.
    release();
}

juce::String HostedPlugin::name() const
{
    return plugin->getName();
}

bool HostedPlugin::setLayout(ChannelLayout layout)
{
    // Buses change only on an inactive plug-in, and the scratch buffer was sized for the old
    // channel counts. The instance stays unprepared afterwards, even when the layout is refused,
    // so prepare must follow.
    release();
    return plugin->setBusesLayout(busesLayoutOf(layout));
}

int HostedPlugin::inputChannels() const
{
    return plugin->getTotalNumInputChannels();
}

int HostedPlugin::outputChannels() const
{
    return plugin->getTotalNumOutputChannels();
}

void HostedPlugin::setOffline(bool offline)
{
    plugin->setNonRealtime(offline);
}

void HostedPlugin::prepare(double sampleRate, int blockSize)
{
    release();
    plugin->setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin->prepareToPlay(sampleRate, blockSize);
    // JUCE processes in place, so one buffer holds the input and then the output and needs the
    // larger count: Mono to Stereo takes max(1, 2) = 2 channels.
    blockBuffer.setSize(std::max(inputChannels(), outputChannels()), blockSize);
    preparedBlockSize = blockSize;
    prepared = true;
}

void HostedPlugin::release()
{
    // The flag makes repeated calls harmless, so the destructor, setLayout and prepare can call
    // this whatever came before.
    if (!prepared)
        return;
    plugin->releaseResources();
    prepared = false;
}

juce::AudioBuffer<float> HostedPlugin::process(const juce::AudioBuffer<float>& input)
{
    jassert(prepared);
    const auto length = input.getNumSamples();
    const auto ins = inputChannels();
    const auto outs = outputChannels();
    juce::AudioBuffer<float> output(outs, length);
    // An unprepared instance thus yields silence of the input's length.
    output.clear();
    if (!prepared)
        return output;

    // 1000 samples at a prepared size of 256 run as 256, 256, 256 and 232. The prepared size must
    // be at least 1, because the loop advances by it.
    for (int start = 0; start < length; start += preparedBlockSize)
    {
        const auto count = std::min(preparedBlockSize, length - start);
        // A view of the first `count` samples, so that the plug-in sees the block's true length.
        juce::AudioBuffer<float> block(blockBuffer.getArrayOfWritePointers(), blockBuffer.getNumChannels(), count);
        // The scratch memory still holds the previous block's output, which would otherwise reach
        // the plug-in on channels that the input does not fill.
        block.clear();
        for (int channel = 0; channel < std::min(ins, input.getNumChannels()); ++channel)
            block.copyFrom(channel, 0, input, channel, start, count);
        // The plug-in may write events into this buffer, so it is emptied before each block.
        noMidi.clear();
        plugin->processBlock(block, noMidi);
        for (int channel = 0; channel < outs; ++channel)
            output.copyFrom(channel, start, block, channel, 0, count);
    }
    return output;
}

int HostedPlugin::latencySamples() const
{
    // A plug-in announces a new latency through an asynchronous restart that only a running message loop
    // delivers to JUCE's instance, so the plug-in is asked directly.
    AudioProcessorInterface audio;
    plugin->getExtensions(audio);
    // Without the interface, the value held by JUCE's instance is the fallback.
    if (audio.processor)
        return static_cast<int>(audio.processor->getLatencySamples());
    return plugin->getLatencySamples();
}

std::vector<HostParameter> HostedPlugin::parameters() const
{
    std::vector<HostParameter> all;
    for (auto* hosted : plugin->getParameters())
    {
        // Read once, so that the number and its text describe the same value.
        const auto value = hosted->getValue();
        // A parameter without an ID is still listed, with an empty one, so positions match the
        // host's order.
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(hosted);
        all.push_back({withId != nullptr ? withId->getParameterID() : juce::String(), hosted->getName(1024),
                       hosted->getLabel(), value, hosted->getText(value, 1024), hosted->isAutomatable()});
    }
    return all;
}

juce::AudioProcessorParameter* HostedPlugin::find(const juce::String& parameterId) const
{
    // IDs are compared as decimal text. The result belongs to the plug-in and is null when nothing
    // matches.
    const auto vstId = vstParameterIdOf(parameterId);
    for (auto* hosted : plugin->getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(hosted))
            if (withId->getParameterID() == vstId)
                return hosted;
    return nullptr;
}

std::optional<HostParameter> HostedPlugin::parameter(const juce::String& parameterId) const
{
    auto* hosted = find(parameterId);
    if (hosted == nullptr)
        return std::nullopt;
    const auto value = hosted->getValue();
    return HostParameter{vstParameterIdOf(parameterId), hosted->getName(1024),  hosted->getLabel(), value,
                         hosted->getText(value, 1024),  hosted->isAutomatable()};
}

bool HostedPlugin::setParameter(const juce::String& parameterId, float normalisedValue)
{
    auto* hosted = find(parameterId);
    if (hosted == nullptr)
        return false;
    // The value is passed on as given, without clamping, so callers keep it within 0 to 1. Unlike
    // setValueNotifyingHost, setValue does not call the parameter's listeners.
    hosted->setValue(normalisedValue);
    return true;
}

juce::MemoryBlock HostedPlugin::state()
{
    juce::MemoryBlock block;
    plugin->getStateInformation(block);
    return block;
}

void HostedPlugin::setState(const juce::MemoryBlock& hostState)
{
    plugin->setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
}

juce::MemoryBlock HostedPlugin::componentState()
{
    juce::MemoryBlock componentBlock;
    const auto whole = state();
    // The block stays empty when the state is not JUCE's binary XML or has no component element.
    if (auto document = juce::AudioProcessor::getXmlFromBinary(whole.getData(), static_cast<int>(whole.getSize())))
        if (auto* component = document->getChildByName(componentStateTag))
            componentBlock.fromBase64Encoding(component->getAllSubText());
    return componentBlock;
}

void HostedPlugin::setComponentState(const juce::MemoryBlock& componentBlock)
{
    // The document carries no controller element. MemoryBlock's base 64 is JUCE's own variant with
    // the size in front, so writing and reading must both use its calls.
    juce::XmlElement document(hostStateTag);
    document.createNewChildElement(componentStateTag)->addTextElement(componentBlock.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(document, hostState);
    setState(hostState);
}

HostSession::HostSession() = default;

HostSession::~HostSession() = default;

std::unique_ptr<HostedPlugin> HostSession::load(const juce::File& bundle, double sampleRate, int blockSize,
                                                juce::String& error)
{
    if (!bundle.exists())
    {
        error = "no plug-in at " + bundle.getFullPathName();
        return nullptr;
    }
    juce::OwnedArray<juce::PluginDescription> found;
    // A bundle can describe several plug-ins; the first one found is created.
    format.findAllTypesForFile(found, bundle.getFullPathName());
    if (found.isEmpty())
    {
        error = "no audio module in " + bundle.getFullPathName();
        return nullptr;
    }
    auto instance = format.createInstanceFromDescription(*found.getFirst(), sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        // JUCE's own message is kept when there is one; the fallback ensures that a null result
        // comes with a reason.
        if (error.isEmpty())
            error = "could not create " + found.getFirst()->name;
        return nullptr;
    }
    return std::make_unique<HostedPlugin>(std::move(instance));
}

} // namespace tonedial::host
