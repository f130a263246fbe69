#pragma once
// The container of the plug-in's processing modules. JUCE's graph holds the nodes and connections;
// modules are created by factory ID; the whole graph is written to and rebuilt from the "FILTERGRAPH"
// XML element. The audio runs through a render plan of our own (see GraphRenderPlan), built whenever
// the wiring changes, so that sound starts with the first block after a prepare on any thread, an
// offline render never waits for a message loop, and a change of block length allocates nothing.
//
// Threads: everything but `process` runs on the thread that constructs, rewires, saves or restores the
// processor; the owner serialises those with the audio thread (its callback lock). `process` runs on
// the audio thread.
#include "core/graph/GraphRenderPlan.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <unordered_map>

using ModuleConstructorMap = std::unordered_map<int, std::function<std::unique_ptr<juce::AudioProcessor>()>>;

namespace Quillon
{
class ProcessorGraph
{
public:
    // Observers of node and connection changes, for graph viewers.
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void nodeAdded(juce::AudioProcessorGraph::NodeID) {}
        virtual void nodeRemoved(juce::AudioProcessorGraph::NodeID) {}
        virtual void connectionAdded(const juce::AudioProcessorGraph::Connection&) {}
        virtual void connectionRemoved(const juce::AudioProcessorGraph::Connection&) {}
        virtual void graphAboutToBeCleared() {}
    };

    // Factory IDs of the graph's own input and output nodes.
    static constexpr int audioInputFactoryId = 0;
    static constexpr int audioOutputFactoryId = 1;

    explicit ProcessorGraph(const ModuleConstructorMap* moduleConstructors);
    ~ProcessorGraph();

    juce::AudioProcessorGraph graph;

    juce::AudioProcessorGraph::Node::Ptr addNode(int factoryId, double x, double y);
    std::unique_ptr<juce::AudioProcessor> createProcessor(int factoryId) const;

    std::unique_ptr<juce::XmlElement> createXml() const;
    void restoreFromXml(const juce::XmlElement& element);

    juce::XmlElement* createNodeXml(juce::AudioProcessorGraph::Node* node) const;
    juce::AudioProcessorGraph::Node::Ptr createNodeFromXml(const juce::XmlElement& element);
    // The module a "FILTER" element describes, with its saved layout and state, in no graph; its node
    // ID through uid. Null when the element names no module of the map. `stateRead` tells whether the
    // element held a state the module was given (one that is missing or unreadable is not). With
    // `settingsFrom`, the new module takes that module's state before its saved one, so that a saved
    // value it cannot read leaves that module's setting rather than its own default.
    std::unique_ptr<juce::AudioProcessor> createModuleFromXml(const juce::XmlElement& element, int& uid,
                                                              bool* stateRead = nullptr,
                                                              juce::AudioProcessor* settingsFrom = nullptr) const;
    // A module's state is a short XML text; a claimed size beyond this is damage.
    static constexpr size_t mostModuleStateBytes = 1 << 20;
    static juce::XmlElement* createBusLayoutXml(const juce::AudioProcessor::BusesLayout& layout, bool isInput);
    static void restoreBusLayoutFromXml(juce::AudioProcessor::BusesLayout& layout, juce::AudioProcessor& module,
                                        const juce::XmlElement& layoutElement, bool isInput);

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    // Prepares every module and builds the render plan for this play configuration.
    void prepareToPlay(double sampleRate, int maximumBlockSize);
    void releaseResources();
    // Rebuilds the render plan after connections or bus layouts changed (not on the audio thread).
    void rebuildRenderPlan();
    // Runs the modules over the buffer in place; at most the prepared block length.
    void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

private:
    const ModuleConstructorMap* constructors;
    juce::ListenerList<Listener> listeners;
    std::unique_ptr<GraphRenderPlan> plan;
    int preparedBlockSize = 0;
};
} // namespace Quillon
