// The plug-in state: the "TonedialState" document, its older form, and restoring module states.
#include "core/modules/ModuleSetting.h"
#include "core/xml/Base64Block.h"
#include "core/xml/Utf8.h"
#include "dsp/cab/CabProcessor.h"
#include "processor/TonedialProcessorBase.h"

#include <unordered_set>

namespace
{
// A damaged document falls back to these limits instead of reaching the processor.
constexpr int narrowestUi = 486;
constexpr int widestUi = 4860;
constexpr int defaultUiWidth = 1000;
// The additional state is a small document of editor settings.
constexpr size_t mostAdditionalStateBytes = 1 << 20;

bool isCabChoice(int value)
{
    return value >= (int)CabChoice::cab1 && value <= (int)CabChoice::cab3;
}

struct SuspendedProcessing
{
    explicit SuspendedProcessing(juce::AudioProcessor& p) : processor(p) { processor.suspendProcessing(true); }
    ~SuspendedProcessing() { processor.suspendProcessing(false); }
    juce::AudioProcessor& processor;
};
} // namespace

void TonedialProcessorBase::getStateInformation(juce::MemoryBlock& destination)
{
    juce::Logger::writeToLog("entering getStateInformation (base tonedial)");
    juce::XmlElement state("TonedialState");
    state.setAttribute("versionNumber", product.version);
    if (auto parameterXml = parameters.copyState().createXml())
        state.addChildElement(parameterXml.release());
    state.setAttribute("uiWidth", uiWidth.load());
    state.setAttribute("monoOn", getMonoInputMode() ? 1 : 0);
    state.setAttribute("cabIrValue", requestedCab.load());
    state.setAttribute("ultraQualityOn", isHighQuality() ? 1 : 0);
    {
        const juce::ScopedLock lock(customIrLock);
        state.setAttribute("customIrPath", customIr.path);
        state.setAttribute("customIrWavData", CustomImpulseResponse::encode(customIr.samples, customIr.sampleRate));
        state.setAttribute("customIrSampleRate", customIr.sampleRate);
    }

    juce::MemoryBlock additional;
    editorState.write(additional);
    if (additional.getSize() > 0)
        state.setAttribute("childState", additional.toBase64Encoding());

    state.addChildElement(graph->createXml().release());
    copyXmlToBinary(state, destination);
}

void TonedialProcessorBase::setStateInformation(const void* data, int sizeInBytes)
{
    juce::Logger::writeToLog("entering setStateInformation at " + juce::Time::getCurrentTime().toISO8601(true));
    if (!tonedial::isReadableBinaryXml(data, sizeInBytes))
        return; // JUCE's XML parser would read past the end of such text

    const SuspendedProcessing pause(*this);

    auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr)
    {
        juce::Logger::writeToLog("Error: stateXml is null. Can not load state.");
        return;
    }
    if (!xml->hasAttribute("versionNumber"))
    {
        juce::Logger::writeToLog("Loading legacy state");
        xml = loadOldState(data, sizeInBytes);
        if (xml == nullptr)
            return;
    }
    if (!xml->hasTagName("TonedialState"))
        return;

    const int width = xml->getIntAttribute("uiWidth", defaultUiWidth);
    uiWidth.store(width >= narrowestUi && width <= widestUi ? width : defaultUiWidth);
    setMonoInputMode(xml->getBoolAttribute("monoOn", true));
    const int cabChoice = xml->getIntAttribute("cabIrValue", 0);
    requestedCab.store(isCabChoice(cabChoice) ? cabChoice : (int)CabChoice::cab1);
    setHighQuality(xml->getBoolAttribute("ultraQualityOn", true));
    {
        const double irRate = xml->getDoubleAttribute("customIrSampleRate", 0.0);
        const double rate = CustomImpulseResponse::isPlausibleRate(irRate) ? irRate : 0.0;
        auto samples = rate > 0.0 ? CustomImpulseResponse::decode(xml->getStringAttribute("customIrWavData"), rate)
                                  : juce::AudioBuffer<float>();
        const juce::ScopedLock lock(customIrLock);
        customIr.path = xml->getStringAttribute("customIrPath");
        customIr.sampleRate = samples.getNumSamples() > 0 ? rate : 0.0;
        customIr.samples = std::move(samples);
    }

    auto* parameterXml = xml->getChildByName(parameters.state.getType());
    juce::Logger::writeToLog(juce::String("Loading param tree, found: ") + (parameterXml != nullptr ? "yes" : "no"));
    if (parameterXml != nullptr)
    {
        // A value that is missing, not a number, not finite or out of range falls back to its parameter's
        // default: read as a plain number, "nonsense" would be 0, which switches Power off or silences the gate.
        auto restored = juce::ValueTree::fromXml(*parameterXml);
        for (auto child : restored)
        {
            const auto id = child.getProperty("id").toString();
            if (auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters.getParameter(id)))
            {
                const auto& range = p->getNormalisableRange();
                double value = 0.0;
                if (!child.hasProperty("value") || !tw::readNumber(child.getProperty("value"), value) ||
                    value < range.start || value > range.end)
                    child.setProperty("value", range.convertFrom0to1(p->getDefaultValue()), nullptr);
            }
        }
        parameters.replaceState(restored);
    }

    auto* graphXml = xml->getChildByName("FILTERGRAPH");
    juce::Logger::writeToLog(juce::String("Loading graph state, found: ") + (graphXml != nullptr ? "yes" : "no"));
    if (graphXml != nullptr)
    {
        juce::Logger::writeToLog("Loading graph state");
        restoreGraphState(*graphXml);
    }

    updateNodeChannelsAndConnections();
    initializeModules();
    updateChannelConfig();
    onStateRestored();

    const auto childState = xml->getStringAttribute("childState");
    if (childState.isNotEmpty())
        if (const auto block = tonedial::decodeBase64Block(childState, mostAdditionalStateBytes);
            block.has_value() && block->getSize() > 0)
            editorState.restore(block->getData(), (int)block->getSize());
}

void TonedialProcessorBase::restoreGraphState(const juce::XmlElement& element)
{
    if (!element.hasTagName("FILTERGRAPH"))
    {
        juce::Logger::writeToLog("No graph state found in XML");
        return;
    }
    // The saved modules are rebuilt one by one outside any graph: a temporary JUCE graph would post
    // its rebuilds to the message thread and race with its own destruction on this thread.
    // Only the first saved module for each live node counts: building a module is costly, so one that has
    // no live counterpart, or whose node was already restored, is skipped before anything is built.
    std::unordered_set<juce::uint32> restoredUids;
    for (auto* filter : element.getChildWithTagNameIterator("FILTER"))
    {
        juce::String factoryId, instanceId;
        int savedUid = -1;
        for (auto* p : filter->getChildWithTagNameIterator("PROPERTY"))
        {
            if (p->getStringAttribute("name") == "factoryId")
                factoryId = p->getStringAttribute("value");
            else if (p->getStringAttribute("name") == "nodeInstanceId")
                instanceId = p->getStringAttribute("value");
            else if (p->getStringAttribute("name") == "uid")
                savedUid = p->getIntAttribute("value", -1);
        }
        auto live = savedUid > 0 ? graph->graph.getNodeForId(juce::AudioProcessorGraph::NodeID{(juce::uint32)savedUid})
                                 : nullptr;
        if (live == nullptr)
        {
            juce::Logger::writeToLog("Node not found in graph. Factory ID: " + factoryId +
                                     " Instance ID: " + instanceId);
            continue;
        }
        if (restoredUids.count((juce::uint32)savedUid) > 0)
            continue; // a repeated node ID: a graph holds one node for each

        // The saved module starts from the live one's settings: a value of its state that cannot be
        // read leaves that setting as it is.
        int uid = -1;
        bool stateRead = false;
        auto saved = graph->createModuleFromXml(*filter, uid, &stateRead, live->getProcessor());
        if (saved == nullptr)
            continue; // no module was made, so a later element with this ID may still give one
        restoredUids.insert((juce::uint32)savedUid);
        juce::Logger::writeToLog("Found Node of type: " + live->getProcessor()->getName() +
                                 " with instance ID: " + instanceId);
        if (!stateRead)
            continue; // a module whose saved state is missing or unreadable keeps its settings
        juce::MemoryBlock moduleState;
        saved->getStateInformation(moduleState);
        live->getProcessor()->setStateInformation(moduleState.getData(), (int)moduleState.getSize());
    }
}

std::unique_ptr<juce::XmlElement> TonedialProcessorBase::loadOldState(const void* data, int size)
{
    auto old = getXmlFromBinary(data, size);
    if (old == nullptr)
    {
        juce::Logger::writeToLog("Error: oldStateXml is null. Can not load state.");
        return nullptr;
    }
    juce::Logger::writeToLog("old state:" + old->toString());

    auto state = std::make_unique<juce::XmlElement>("TonedialState");
    auto* parameterXml = new juce::XmlElement("PARAMETERS");
    for (auto* p : old->getChildWithTagNameIterator("PARAM"))
    {
        auto* param = parameterXml->createNewChildElement("PARAM");
        param->setAttribute("id", p->getStringAttribute("id"));
        param->setAttribute("value", p->getDoubleAttribute("value", 0.0));
    }
    state->addChildElement(parameterXml);
    for (int i = 0; i < old->getNumAttributes(); ++i)
        state->setAttribute(old->getAttributeName(i), old->getAttributeValue(i));

    if (old->hasAttribute("customIrPath"))
    {
        const auto path = old->getStringAttribute("customIrPath");
        const bool customChosen = state->getIntAttribute("cabIrValue") == (int)CabChoice::custom;
        if (customChosen || (juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile()))
        {
            if (const juce::ScopedLock lock(customIrLock); setCustomIRPath(path))
            {
                state->setAttribute("customIrWavData",
                                    CustomImpulseResponse::encode(customIr.samples, customIr.sampleRate));
                state->setAttribute("customIrSampleRate", customIr.sampleRate);
            }
            else if (customChosen)
            {
                state->setAttribute("cabIrValue", (int)CabChoice::noCab);
            }
        }
        else
        {
            state->removeAttribute("customIrPath");
        }
    }
    juce::Logger::writeToLog("new state tree: " + state->toString());
    return state;
}
