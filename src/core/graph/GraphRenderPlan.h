#pragma once
// The graph's modules in an order in which every module runs after those that feed it, with one
// prepared buffer each. Built on a non-audio thread; `process` allocates nothing.
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Quillon
{
class GraphRenderPlan
{
public:
    // Builds the plan for the graph's current nodes, connections and bus layouts. Nodes that no
    // connection touches are left out. The input and output nodes, given by ID, are not run: the
    // input node's outputs are the graph's input channels and the output node's inputs its outputs.
    GraphRenderPlan(const juce::AudioProcessorGraph& graph, juce::AudioProcessorGraph::NodeID inputNode,
                    juce::AudioProcessorGraph::NodeID outputNode, int maximumBlockSize);

    // Audio thread: runs the modules over `buffer` in place (at most the maximum block size).
    void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

private:
    struct Source
    {
        int step; // index of the feeding step, or -1 for the graph's input
        int sourceChannel;
        int destinationChannel;
    };
    struct Step
    {
        juce::AudioProcessor* processor = nullptr;
        int channels = 0; // max(inputs, outputs) of the module
        std::vector<Source> sources;
        juce::AudioBuffer<float> storage;
        juce::AudioBuffer<float> view; // refers to storage, at the block's length
    };

    std::vector<Step> steps;
    std::vector<Source> outputSources;
    juce::AudioBuffer<float> inputCopy;
    int maximumBlockSize;
};
} // namespace Quillon
