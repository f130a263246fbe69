// The base graph: its five nodes and their wiring for the channel configuration.
#include "core/parameters/ParameterIds.h"
#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab/CabProcessor.h"
#include "dsp/cab_drive/Keltro1Processor.h"
#include "processor/TonedialProcessorBase.h"

#include <set>

namespace
{
constexpr double nodeSpot = 0.5;
constexpr float cabDriveSilenceFadeSeconds = 0.1f;

juce::AudioChannelSet canonical(int channels)
{
    // Zero channels means a disabled bus, as for the output side of the graph's output node.
    return channels <= 0 ? juce::AudioChannelSet::disabled() : juce::AudioChannelSet::canonicalChannelSet(channels);
}
} // namespace

TonedialProcessorBase::NodePtr TonedialProcessorBase::addNode(int factoryId, int nodeInstanceId)
{
    auto node = graph->addNode(factoryId, nodeSpot, nodeSpot);
    // The graph may return no node, and the null is passed on; the wiring methods test for it.
    if (node != nullptr)
        node->properties.set("nodeInstanceId", nodeInstanceId);
    return node;
}

void TonedialProcessorBase::initializeGraph()
{
    juce::Logger::writeToLog("entering initialize graph");
    // The nodes made below belong to this graph, so amp, cab and cabDrive must be looked up again
    // whenever it is replaced.
    graph = std::make_unique<Quillon::ProcessorGraph>(&moduleConstructors);
    graph->graph.setPlayConfigDetails(getTotalNumInputChannels(), getTotalNumOutputChannels(), getSampleRate(),
                                      getBlockSize());
    inputNode = addNode(Quillon::ProcessorGraph::audioInputFactoryId, 0);
    outputNode = addNode(Quillon::ProcessorGraph::audioOutputFactoryId, 0);
    cabNode = addNode(tonedial::factory::cabinet, 0);
    cabDriveNode = addNode(tonedial::factory::cabDrive, 0);
    ampNode = addNode(tonedial::factory::amp, 0);
    // These pointers own nothing. Each is null if its node is missing or holds another type, so
    // their users test them first.
    amp = ampNode != nullptr ? dynamic_cast<AmpProcessor*>(ampNode->getProcessor()) : nullptr;
    cab = cabNode != nullptr ? dynamic_cast<CabProcessor*>(cabNode->getProcessor()) : nullptr;
    cabDrive = cabDriveNode != nullptr ? dynamic_cast<Keltro1Processor*>(cabDriveNode->getProcessor()) : nullptr;
    // Comes last, since it returns without wiring anything unless all five nodes exist.
    updateNodeChannelsAndConnections();
}

void TonedialProcessorBase::setNodeChannels(const NodePtr& node, int inputs, int outputs)
{
    if (node == nullptr)
        return;
    auto* processor = node->getProcessor();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(canonical(inputs));
    layout.outputBuses.add(canonical(outputs));
    // Keep the module's bus count: one input bus and one output bus.
    while (processor->getBusCount(true) > 1 && processor->removeBus(true))
    {
    }
    while (processor->getBusCount(false) > 1 && processor->removeBus(false))
    {
    }
    // The layout lists one bus each way, so it is applied after the surplus buses are gone.
    processor->setBusesLayout(layout);
}

void TonedialProcessorBase::connectNodes(const NodePtr& source, const NodePtr& destination, bool stereo)
{
    juce::Logger::writeToLog("entering connectNodes (base tonedial)");
    if (source == nullptr || destination == nullptr)
        return;
    const int channels = stereo ? getTotalNumOutputChannels() : 1;
    // The graph turns down a connection to a channel that a node lacks, so both nodes get their
    // channels first. A node inside the chain is set twice, first as a destination and then as the
    // source of the next link.
    setNodeChannels(source, getMonoInputMode() ? 1 : getTotalNumInputChannels(), channels);
    // The output node is the end of the chain and gives nothing on.
    setNodeChannels(destination, channels, destination == outputNode ? 0 : channels);
    using UpdateKind = juce::AudioProcessorGraph::UpdateKind;
    graph->graph.addConnection({{source->nodeID, 0}, {destination->nodeID, 0}}, UpdateKind::sync);
    if (stereo)
        graph->graph.addConnection({{source->nodeID, 1}, {destination->nodeID, 1}}, UpdateKind::sync);
}

void TonedialProcessorBase::removeConnectionsFrom(const NodePtr& node)
{
    if (node == nullptr)
        return;
    // getConnections returns a copy, so removing entries from the graph does not disturb the loop.
    for (const auto& c : graph->graph.getConnections())
        if (c.source.nodeID == node->nodeID)
            graph->graph.removeConnection(c, juce::AudioProcessorGraph::UpdateKind::sync);
}

void TonedialProcessorBase::insertNodeAfter(const NodePtr& newNode, const NodePtr& afterNode)
{
    if (newNode == nullptr || afterNode == nullptr)
        return;
    using UpdateKind = juce::AudioProcessorGraph::UpdateKind;
    // Each link A to B becomes A to new to B with its channels kept. The loop walks a copy, so the
    // links added here are not visited and split again.
    for (const auto& c : graph->graph.getConnections())
    {
        if (c.source.nodeID != afterNode->nodeID)
            continue;
        graph->graph.removeConnection(c, UpdateKind::sync);
        graph->graph.addConnection({c.source, {newNode->nodeID, c.destination.channelIndex}}, UpdateKind::sync);
        graph->graph.addConnection({{newNode->nodeID, c.source.channelIndex}, c.destination}, UpdateKind::sync);
    }
    layoutGraphNodes();
}

// Spaces the nodes evenly down a column in signal order. It starts at the first node that nothing
// feeds and follows one outgoing connection at a time, so a node off that path keeps its place.
void TonedialProcessorBase::layoutGraphNodes()
{
    const auto connections = graph->graph.getConnections();
    std::set<juce::AudioProcessorGraph::NodeID> fed;
    for (const auto& c : connections)
        fed.insert(c.destination.nodeID);

    juce::AudioProcessorGraph::Node* start = nullptr;
    for (auto* node : graph->graph.getNodes())
        if (fed.count(node->nodeID) == 0)
        {
            start = node;
            break;
        }
    if (start == nullptr)
        return;

    std::vector<juce::AudioProcessorGraph::Node*> chain{start};
    for (bool extended = true; extended;)
    {
        extended = false;
        for (const auto& c : connections)
            if (c.source.nodeID == chain.back()->nodeID)
                if (auto* next = graph->graph.getNodeForId(c.destination.nodeID);
                    next != nullptr && std::find(chain.begin(), chain.end(), next) == chain.end())
                {
                    chain.push_back(next);
                    extended = true;
                    break;
                }
    }
    // Five nodes give a step of 0.18 and heights 0.1, 0.28, 0.46, 0.64 and 0.82. The chain holds
    // at least the start node, so the division is never by zero.
    const double step = 0.9 / (double)chain.size();
    double y = 0.1;
    for (auto* node : chain)
    {
        node->properties.set("x", 0.5);
        node->properties.set("y", y);
        y += step;
    }
}

void TonedialProcessorBase::updateNodeChannelsAndConnections()
{
    juce::Logger::writeToLog("entering updateNodeChannelsAndConnections (base tonedial)");
    if (inputNode == nullptr || outputNode == nullptr || ampNode == nullptr || cabNode == nullptr ||
        cabDriveNode == nullptr)
    {
        juce::Logger::writeToLog("One or more of the nodes is null, returning");
        return;
    }
    // Holds off the audio callback until the new wiring and its render plan are complete, so no
    // block runs through a half-connected graph.
    const juce::ScopedLock lock(getCallbackLock());
    // All links go first, so that a change from stereo to mono leaves no second-channel link
    // behind.
    for (const auto& c : graph->graph.getConnections())
        graph->graph.removeConnection(c, juce::AudioProcessorGraph::UpdateKind::sync);

    graph->graph.setPlayConfigDetails(getMonoInputMode() ? 1 : getTotalNumInputChannels(), getTotalNumOutputChannels(),
                                      getSampleRate(), getBlockSize());
    // Second-channel links are made only with more than one input and outside mono input mode.
    const bool stereo = !getMonoInputMode() && getTotalNumInputChannels() > 1;
    connectNodes(inputNode, ampNode, stereo);
    connectNodes(ampNode, cabNode, stereo);
    connectNodes(cabNode, cabDriveNode, stereo);
    // The cab drive's single output is sent to both channels of the output node. connectNodes
    // pairs equal channel numbers and cannot make this link, so the two nodes are set up by hand,
    // again before connecting.
    if (getChannelConfig() == ChannelConfig::monoToStereo)
    {
        setNodeChannels(cabDriveNode, 1, 1);
        setNodeChannels(outputNode, 2, 0);
        using UpdateKind = juce::AudioProcessorGraph::UpdateKind;
        graph->graph.addConnection({{cabDriveNode->nodeID, 0}, {outputNode->nodeID, 0}}, UpdateKind::sync);
        graph->graph.addConnection({{cabDriveNode->nodeID, 0}, {outputNode->nodeID, 1}}, UpdateKind::sync);
    }
    else
    {
        connectNodes(cabDriveNode, outputNode, stereo);
        layoutGraphNodes();
    }
    // Has to follow the last connection change, so that the plan matches the final wiring. It
    // takes the callback lock a second time, which the re-entrant lock allows.
    rebuildRenderPlan();
}

void TonedialProcessorBase::rebuildRenderPlan()
{
    const juce::ScopedLock lock(getCallbackLock());
    graph->rebuildRenderPlan();
}

// Gives the modules their starting state from the saved GUI state and the parameters. It uses the
// pointers that initializeGraph sets, so it has to run after that; a missing module is passed
// over.
void TonedialProcessorBase::initializeModules()
{
    juce::Logger::writeToLog("entering initialize modules (base tonedial)");
    setModuleBypass(amp, (bool)guiState.getProperty("ampDspBypass", false));
    if (cab != nullptr)
    {
        // Held while the custom impulse response is read, so that its samples and sample rate are
        // taken as a pair.
        const juce::ScopedLock lock(customIrLock);
        cab->setExternalImpulseResponse(customIr.samples, customIr.sampleRate);
        cab->setSelectedIR(requestedCab.load(), false);
    }
    setModuleBypass(cabDrive, (bool)guiState.getProperty("keltroBypass", false));
    for (auto* module :
         {static_cast<TarnwellProcessorModuleBase*>(cab), static_cast<TarnwellProcessorModuleBase*>(cabDrive)})
    {
        if (module == nullptr)
            continue;
        // The modules keep the address, not the value: processChunk writes the flag before each
        // graph run, and this object must outlive their use of it.
        module->inputSilentFlag = &inputSilent;
        module->silenceFadeSeconds = cabDriveSilenceFadeSeconds;
    }
    // The link needs both modules, since the cab drive is given the cab's own bypass parameter.
    if (cab != nullptr && cabDrive != nullptr)
        cabDrive->linkedBypassParameter = cab->getSharedBypassParameter();
    if (amp != nullptr)
    {
        amp->setUseSmallModel(!isHighQuality());
        amp->setKnob(knobPosition(), false);
    }
    // Registered after the amp has its first model choice and knob position; later changes to
    // these two parameters arrive through the listener callback.
    parameters.addParameterListener(tonedial::ids::ampGain.getParamID(), this);
    parameters.addParameterListener(tonedial::ids::dspQuality.getParamID(), this);
}

void TonedialProcessorBase::numChannelsChanged()
{
    TarnwellProcessorBase::numChannelsChanged();
    // The graph is null until initializeGraph has run; a channel change before that only records
    // the configuration, and initializeGraph does the wiring itself.
    if (graph != nullptr)
        updateNodeChannelsAndConnections();
    writeGuiState("channelConfig", (int)getChannelConfig());
}
