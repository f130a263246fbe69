// Kelvor's effect section: the post equaliser after the amplifier, and after the cab drive the dry
// gainer, the delay and the reverb in parallel, summed by the output node; in Mono to Stereo a
// panner makes the mono chain a stereo pair first.
#include "variants/first/TonedialProcessor.h"

#include <span>

namespace first
{
namespace
{
struct Link
{
    int from; // an index into the wiring's node list below
    int fromChannel;
    int to;
    int toChannel;
};

enum Node
{
    cabDriveN,
    gainerN,
    delayN,
    reverbN,
    pannerN,
    outputN
};

// The connections of each configuration, in the order they are added.
constexpr Link monoLinks[] = {{cabDriveN, 0, gainerN, 0}, {cabDriveN, 0, delayN, 0}, {cabDriveN, 0, reverbN, 0},
                              {delayN, 0, outputN, 0},    {gainerN, 0, outputN, 0},  {reverbN, 0, outputN, 0}};
constexpr Link stereoLinks[] = {{cabDriveN, 0, gainerN, 0}, {cabDriveN, 0, delayN, 0},  {cabDriveN, 0, reverbN, 0},
                                {cabDriveN, 1, gainerN, 1}, {cabDriveN, 1, delayN, 1},  {cabDriveN, 0, delayN, 2},
                                {cabDriveN, 1, delayN, 2},  {cabDriveN, 1, reverbN, 1}, {delayN, 0, outputN, 0},
                                {gainerN, 0, outputN, 0},   {reverbN, 0, outputN, 0},   {gainerN, 1, outputN, 1},
                                {delayN, 1, outputN, 1},    {reverbN, 1, outputN, 1}};
constexpr Link monoToStereoLinks[] = {{cabDriveN, 0, pannerN, 0}, {pannerN, 0, delayN, 0},  {pannerN, 1, delayN, 1},
                                      {cabDriveN, 0, delayN, 2},  {pannerN, 0, reverbN, 0}, {pannerN, 1, reverbN, 1},
                                      {pannerN, 0, gainerN, 0},   {pannerN, 1, gainerN, 1}, {gainerN, 0, outputN, 0},
                                      {gainerN, 1, outputN, 1},   {delayN, 0, outputN, 0},  {delayN, 1, outputN, 1},
                                      {reverbN, 0, outputN, 0},   {reverbN, 1, outputN, 1}};

// Fixed places of the effect nodes in a graph drawing.
constexpr double effectsRowY = 0.68, delayRowY = 0.83, outputY = 0.95;
constexpr double pannerX = 0.1, reverbX = 0.3, delayX = 0.7;
} // namespace

void TonedialProcessor::addConnectionChecked(const juce::AudioProcessorGraph::Connection& connection)
{
    // The tables below match the channel counts set just before; a refused link is a wiring fault.
    // A plug-in writes nothing to the host's console, least of all under the audio callback's lock.
    [[maybe_unused]] const bool added =
        graph->graph.addConnection(connection, juce::AudioProcessorGraph::UpdateKind::sync);
    jassert(added);
}

void TonedialProcessor::updateNodeChannelsAndConnections()
{
    const juce::ScopedLock lock(getCallbackLock());
    TonedialProcessorBase::updateNodeChannelsAndConnections();

    const auto config = getChannelConfig();
    const int outputs = getTotalNumOutputChannels();
    recorder.setNumChannels(config == ChannelConfig::mono ? 1 : 2);
    // A host changing its layout passes through one without outputs: nothing to wire until it ends.
    if (outputs == 0)
        return;
    if (reverbNode == nullptr || inputNode == nullptr || outputNode == nullptr || cabDriveNode == nullptr ||
        eqNode == nullptr || delayNode == nullptr || pannerNode == nullptr || gainerNode == nullptr)
        return;

    setNodeChannels(reverbNode, outputs, outputs);
    const int eqChannels = config == ChannelConfig::stereo ? 2 : 1;
    setNodeChannels(eqNode, eqChannels, eqChannels);
    insertNodeAfter(eqNode, ampNode);
    setNodeChannels(delayNode, config == ChannelConfig::mono ? 1 : 3, outputs);
    setNodeChannels(pannerNode, 1, 2);
    setNodeChannels(gainerNode, outputs, outputs);
    removeConnectionsFrom(cabDriveNode);

    const NodePtr nodes[] = {cabDriveNode, gainerNode, delayNode, reverbNode, pannerNode, outputNode};
    const std::span<const Link> links = config == ChannelConfig::mono     ? std::span<const Link>(monoLinks)
                                        : config == ChannelConfig::stereo ? std::span<const Link>(stereoLinks)
                                                                          : std::span<const Link>(monoToStereoLinks);
    for (const auto& link : links)
    {
        const auto& from = nodes[link.from];
        const auto& to = nodes[link.to];
        addConnectionChecked({{from->nodeID, link.fromChannel}, {to->nodeID, link.toChannel}});
    }

    layoutGraphNodes();
    pannerNode->properties.set("y", effectsRowY);
    reverbNode->properties.set("y", effectsRowY);
    reverbNode->properties.set("x", reverbX);
    delayNode->properties.set("x", delayX);
    delayNode->properties.set("y", delayRowY);
    gainerNode->properties.set("y", delayRowY);
    outputNode->properties.set("y", outputY);
    if (config != ChannelConfig::monoToStereo)
        pannerNode->properties.set("x", pannerX);
    rebuildRenderPlan();
}
} // namespace first
