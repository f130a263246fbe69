/*
 * Flattens a JUCE graph into a list of steps and runs them in turn on the audio thread. The
 * constructor sorts the modules, notes which earlier step feeds which channel and sizes the
 * buffers. Then process sets the input aside, mixes each step's sources into that step's storage,
 * runs the module there and sums the final sources back into the caller's buffer. Steps hold bare
 * processor pointers, so a plan must be dropped before the graph frees its nodes.
 */
#include "core/graph/GraphRenderPlan.h"

#include <map>
#include <set>

namespace Quillon
{
using NodeID = juce::AudioProcessorGraph::NodeID;

GraphRenderPlan::GraphRenderPlan(const juce::AudioProcessorGraph& graph, NodeID inputNode, NodeID outputNode,
                                 int blockSize)
    : maximumBlockSize(std::max(1, blockSize))
{
    const auto connections = graph.getConnections();
    std::set<NodeID> touched;
    std::map<NodeID, std::vector<juce::AudioProcessorGraph::Connection>> incoming;
    for (const auto& c : connections)
    {
        // MIDI connections impose no order, as all steps share one MIDI buffer; a module joined by
        // MIDI alone is left out of the plan.
        if (c.source.isMIDI() || c.destination.isMIDI())
            continue;
        touched.insert(c.source.nodeID);
        touched.insert(c.destination.nodeID);
        incoming[c.destination.nodeID].push_back(c);
    }

    // Kahn's order over the modules; the input node counts as already done.
    std::map<NodeID, int> stepOfNode;
    std::set<NodeID> pending;
    for (auto id : touched)
        if (id != inputNode && id != outputNode)
            pending.insert(id);

    bool progressed = true;
    while (!pending.empty() && progressed)
    {
        progressed = false;
        for (auto it = pending.begin(); it != pending.end();)
        {
            // A module that nothing feeds gets an empty list here, for which all_of is true, so it
            // is ready at once.
            const auto& feeds = incoming[*it];
            const bool ready = std::all_of(
                feeds.begin(), feeds.end(),
                [&](const auto& c) { return c.source.nodeID == inputNode || stepOfNode.count(c.source.nodeID) > 0; });
            if (!ready)
            {
                ++it;
                continue;
            }
            auto* node = graph.getNodeForId(*it);
            Step step;
            step.processor = node->getProcessor();
            step.channels =
                std::max(step.processor->getTotalNumInputChannels(), step.processor->getTotalNumOutputChannels());
            // Several connections into one channel become several sources, which process adds
            // together. A destination beyond the module's channels is dropped, so addFrom stays
            // within the storage.
            for (const auto& c : feeds)
                if (c.destination.channelIndex < step.channels)
                    step.sources.push_back({c.source.nodeID == inputNode ? -1 : stepOfNode[c.source.nodeID],
                                            c.source.channelIndex, c.destination.channelIndex});
            step.storage.setSize(std::max(1, step.channels), maximumBlockSize);
            // The index is taken before the push, so it is the place this step is about to fill.
            stepOfNode[*it] = (int)steps.size();
            steps.push_back(std::move(step));
            it = pending.erase(it);
            progressed = true;
        }
    }
    // A cycle leaves its nodes out; JUCE's graph refuses cyclic connections anyway.

    for (const auto& c : incoming[outputNode])
        if (c.source.nodeID == inputNode || stepOfNode.count(c.source.nodeID) > 0)
            outputSources.push_back({c.source.nodeID == inputNode ? -1 : stepOfNode[c.source.nodeID],
                                     c.source.channelIndex, c.destination.channelIndex});

    // The copy is as wide as the highest input channel in use: a plan that reads only channel 1
    // still gets 2 channels.
    int inputChannels = 1;
    for (const auto& step : steps)
        for (const auto& s : step.sources)
            if (s.step < 0)
                inputChannels = std::max(inputChannels, s.sourceChannel + 1);
    for (const auto& s : outputSources)
        if (s.step < 0)
            inputChannels = std::max(inputChannels, s.sourceChannel + 1);
    inputCopy.setSize(inputChannels, maximumBlockSize);
}

void GraphRenderPlan::process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    // Every buffer was sized for maximumBlockSize; samples of a longer block beyond that are left
    // as they are.
    const int n = std::min(buffer.getNumSamples(), maximumBlockSize);
    if (n <= 0)
        return;

    // The output may draw straight on the graph's input, and the caller's buffer is cleared before
    // the output is summed, so the input must be kept apart.
    for (int ch = 0; ch < inputCopy.getNumChannels(); ++ch)
    {
        if (ch < buffer.getNumChannels())
            inputCopy.copyFrom(ch, 0, buffer, ch, 0, n);
        else
            inputCopy.clear(ch, 0, n);
    }

    // Gives null for a channel that the feeding module does not have; such a source adds nothing.
    auto sourceSamples = [&](const Source& s) -> const float*
    {
        if (s.step < 0)
            return s.sourceChannel < inputCopy.getNumChannels() ? inputCopy.getReadPointer(s.sourceChannel) : nullptr;
        const auto& from = steps[(size_t)s.step];
        return s.sourceChannel < from.channels ? from.storage.getReadPointer(s.sourceChannel) : nullptr;
    };

    for (auto& step : steps)
    {
        // The storage still holds this module's output from the last block, and the sources are
        // added rather than copied.
        for (int ch = 0; ch < step.channels; ++ch)
            step.storage.clear(ch, 0, n);
        for (const auto& s : step.sources)
            if (const auto* samples = sourceSamples(s))
                step.storage.addFrom(s.destinationChannel, 0, samples, n);
        step.view.setDataToReferTo(step.storage.getArrayOfWritePointers(), step.channels, n);
        // The module works in place, so afterwards its storage holds the output that later steps
        // read.
        step.processor->processBlock(step.view, midi);
    }

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear(ch, 0, n);
    for (const auto& s : outputSources)
        if (s.destinationChannel < buffer.getNumChannels())
            if (const auto* samples = sourceSamples(s))
                buffer.addFrom(s.destinationChannel, 0, samples, n);
}
} // namespace Quillon
