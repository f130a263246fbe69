/*
 * Owns a JUCE graph of modules, saves it to and restores it from a FILTERGRAPH element, and plays
 * it through a GraphRenderPlan. Restoring empties the graph, builds each module, adds it under its
 * saved ID and then connects them, telling the listeners along the way. A module added by addNode
 * or restoreFromXml is heard only after prepareToPlay or rebuildRenderPlan has built a new plan.
 * process reads the plan without a lock, so it must not run while the plan is replaced.
 */
#include "core/graph/ProcessorGraph.h"

#include "core/parameters/ParameterListenerPriming.h"
#include "core/xml/Base64Block.h"
#include "core/xml/Utf8.h"

namespace Quillon
{
using Node = juce::AudioProcessorGraph::Node;
using NodeID = juce::AudioProcessorGraph::NodeID;
using UpdateKind = juce::AudioProcessorGraph::UpdateKind;

namespace
{
// Window bookkeeping kinds of a graph editor, carried through save and restore unchanged.
const char* const windowKinds[] = {"Normal", "Generic", "Programs", "Debug"};

// These four words are the ones createNodeFromXml uses to choose how it reads a value back;
// whatever is not a number or a bool is saved as text.
const char* propertyTypeName(const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return "int";
    if (value.isDouble())
        return "float";
    if (value.isBool())
        return "bool";
    return "string";
}
} // namespace

// The map is consulted each time a module is created, so it must stay alive for as long as that
// can happen. With null, no module can be created.
ProcessorGraph::ProcessorGraph(const ModuleConstructorMap* moduleConstructors) : constructors(moduleConstructors) {}

ProcessorGraph::~ProcessorGraph()
{
    // Listeners hear of it while the nodes still exist. The plan goes next, since it points at
    // processors that the graph is about to free.
    listeners.call([](Listener& l) { l.graphAboutToBeCleared(); });
    plan.reset();
    graph.clear(UpdateKind::sync);
}

std::unique_ptr<juce::AudioProcessor> ProcessorGraph::createProcessor(int factoryId) const
{
    if (constructors == nullptr)
        return nullptr;
    const auto found = constructors->find(factoryId);
    if (found == constructors->end())
        return nullptr;
    // A constructor may yield null, which callers treat like an unknown factory ID.
    auto processor = found->second();
    if (processor != nullptr)
        tonedial::primeParameterListeners(*processor);
    return processor;
}

Node::Ptr ProcessorGraph::addNode(int factoryId, double x, double y)
{
    auto processor = createProcessor(factoryId);
    if (processor == nullptr)
        return nullptr;
    // The empty ID lets the graph choose one; restoring passes the saved ID instead.
    auto node = graph.addNode(std::move(processor), {}, UpdateKind::sync);
    if (node != nullptr)
    {
        node->getProcessor()->enableAllBuses();
        node->properties.set("x", x);
        node->properties.set("y", y);
        // This property is what a save writes out and createModuleFromXml needs to build the
        // module again; rebuildRenderPlan also finds the input and output nodes by it.
        node->properties.set("factoryId", factoryId);
        listeners.call([&](Listener& l) { l.nodeAdded(node->nodeID); });
    }
    return node;
}

std::unique_ptr<juce::XmlElement> ProcessorGraph::createXml() const
{
    auto xml = std::make_unique<juce::XmlElement>("FILTERGRAPH");
    for (auto* node : graph.getNodes())
        xml->addChildElement(createNodeXml(node));
    for (const auto& c : graph.getConnections())
    {
        auto* e = xml->createNewChildElement("CONNECTION");
        // Connections name their modules by the uid saved with each FILTER, so restoring must give
        // every node its old ID.
        e->setAttribute("srcFilter", (int)c.source.nodeID.uid);
        e->setAttribute("srcChannel", c.source.channelIndex);
        e->setAttribute("dstFilter", (int)c.destination.nodeID.uid);
        e->setAttribute("dstChannel", c.destination.channelIndex);
    }
    return xml;
}

// The caller owns the returned element; createXml hands it to the parent element.
juce::XmlElement* ProcessorGraph::createNodeXml(Node* node) const
{
    auto* e = new juce::XmlElement("FILTER");
    auto* uid = e->createNewChildElement("PROPERTY");
    uid->setAttribute("name", "uid");
    uid->setAttribute("type", "int");
    uid->setAttribute("value", (int)node->nodeID.uid);

    for (const auto& property : node->properties)
    {
        auto* p = e->createNewChildElement("PROPERTY");
        p->setAttribute("name", property.name.toString());
        p->setAttribute("type", propertyTypeName(property.value));
        p->setAttribute("value", property.value.toString());
    }

    for (const auto* kind : windowKinds)
    {
        const juce::String suffix(kind);
        // The uiopen_ property decides for its kind: without it, no position is written as an
        // attribute either. For "Normal" the three attributes are uiLastX_Normal, uiLastY_Normal
        // and uiopen_Normal.
        if (!node->properties.contains("uiopen_" + suffix))
            continue;
        for (const auto* prefix : {"uiLastX_", "uiLastY_", "uiopen_"})
            e->setAttribute(prefix + suffix, node->properties[prefix + suffix].toString());
    }

    juce::MemoryBlock state;
    node->getProcessor()->getStateInformation(state);
    // This is JUCE's own text form, a byte count, a dot and then the data in JUCE's alphabet, not
    // standard Base64; the decoder used on restore has to match it.
    e->createNewChildElement("STATE")->addTextElement(state.toBase64Encoding());

    const auto layout = node->getProcessor()->getBusesLayout();
    auto* layoutXml = e->createNewChildElement("LAYOUT");
    layoutXml->addChildElement(createBusLayoutXml(layout, true));
    layoutXml->addChildElement(createBusLayoutXml(layout, false));
    return e;
}

juce::XmlElement* ProcessorGraph::createBusLayoutXml(const juce::AudioProcessor::BusesLayout& layout, bool isInput)
{
    const auto& sets = isInput ? layout.inputBuses : layout.outputBuses;
    auto* xml = new juce::XmlElement(isInput ? "INPUTS" : "OUTPUTS");
    for (int i = 0; i < sets.size(); ++i)
    {
        auto* bus = xml->createNewChildElement("BUS");
        bus->setAttribute("index", i);
        const auto& set = sets.getReference(i);
        // A disabled bus has no speakers and would give an empty text, which restoring takes as
        // "leave this bus alone"; hence the explicit word. A stereo bus gives "L R".
        bus->setAttribute("LAYOUT", set.isDisabled() ? juce::String("disabled") : set.getSpeakerArrangementAsString());
    }
    return xml;
}

void ProcessorGraph::restoreFromXml(const juce::XmlElement& element)
{
    // An element of another kind leaves the present graph untouched.
    if (!element.hasTagName("FILTERGRAPH"))
        return;

    std::vector<juce::AudioProcessorGraph::Connection> connections;
    for (auto* c : element.getChildWithTagNameIterator("CONNECTION"))
        connections.push_back(
            {{NodeID{(juce::uint32)c->getIntAttribute("srcFilter")}, c->getIntAttribute("srcChannel")},
             {NodeID{(juce::uint32)c->getIntAttribute("dstFilter")}, c->getIntAttribute("dstChannel")}});

    listeners.call([](Listener& l) { l.graphAboutToBeCleared(); });
    // From here until the plan is rebuilt, process leaves its buffer as it finds it.
    plan.reset();
    graph.clear(UpdateKind::sync);

    for (auto* filter : element.getChildWithTagNameIterator("FILTER"))
        if (auto node = createNodeFromXml(*filter))
            listeners.call([&](Listener& l) { l.nodeAdded(node->nodeID); });

    // Connections come after all the modules because the graph refuses one whose ends do not
    // exist. Those of a module that could not be built drop out here, and listeners hear only of
    // accepted ones.
    for (const auto& c : connections)
        if (graph.addConnection(c, UpdateKind::sync))
            listeners.call([&](Listener& l) { l.connectionAdded(c); });
    graph.removeIllegalConnections(UpdateKind::sync);
}

// Builds a module with its saved layout and state but does not add it to the graph. On a null
// result uid may still hold the saved ID, for example when the factory ID is unknown; stateRead
// becomes true only once the saved state has been handed to the module.
std::unique_ptr<juce::AudioProcessor> ProcessorGraph::createModuleFromXml(const juce::XmlElement& element, int& uid,
                                                                          bool* stateRead,
                                                                          juce::AudioProcessor* settingsFrom) const
{
    uid = -1;
    if (stateRead != nullptr)
        *stateRead = false;
    if (element.getChildByName("PROPERTY") == nullptr)
        return nullptr;

    int factoryId = -1;
    for (auto* p : element.getChildWithTagNameIterator("PROPERTY"))
    {
        const auto name = p->getStringAttribute("name");
        if (name == "uid")
            uid = p->getIntAttribute("value", -1);
        else if (name == "factoryId")
            factoryId = p->getIntAttribute("value", -1);
    }
    // Node IDs start at 1; a missing, negative or zero ID names no node.
    if (uid <= 0 || factoryId == -1)
        return nullptr;

    auto processor = createProcessor(factoryId);
    if (processor == nullptr)
        return nullptr;

    // Starts from the module's own layout, which stands unchanged if the element has no LAYOUT.
    auto layout = processor->getBusesLayout();
    if (auto* layoutXml = element.getChildByName("LAYOUT"))
    {
        restoreBusLayoutFromXml(layout, *processor, *layoutXml, true);
        restoreBusLayoutFromXml(layout, *processor, *layoutXml, false);
    }
    processor->setBusesLayout(layout);

    if (const auto* state = element.getChildByName("STATE"))
    {
        // A state whose text cannot be decoded, or whose bytes JUCE's XML reader cannot read safely, is
        // not given to the module, which keeps its settings.
        const auto block = tonedial::decodeBase64Block(state->getAllSubText(), mostModuleStateBytes);
        if (block.has_value() && tonedial::isReadableXmlText(block->getData(), (int)block->getSize()))
        {
            // The other module's settings go in first and the saved state on top, so a value the
            // saved state lacks can keep its current setting, provided the module leaves absent
            // values alone. This waits until the saved state has proved readable.
            if (settingsFrom != nullptr)
            {
                juce::MemoryBlock current;
                settingsFrom->getStateInformation(current);
                processor->setStateInformation(current.getData(), (int)current.getSize());
            }
            processor->setStateInformation(block->getData(), (int)block->getSize());
            if (stateRead != nullptr)
                *stateRead = true;
        }
    }
    return processor;
}

Node::Ptr ProcessorGraph::createNodeFromXml(const juce::XmlElement& element)
{
    int uid = -1;
    auto processor = createModuleFromXml(element, uid);
    if (processor == nullptr)
        return nullptr;
    // Taken before the processor is moved into the graph, since adding it may change its layout.
    const auto layout = processor->getBusesLayout();
    // The saved ID is kept so that the connections find their module. The graph refuses an ID
    // already in use, so the second of two FILTERs with the same uid is dropped.
    auto node = graph.addNode(std::move(processor), NodeID{(juce::uint32)uid}, UpdateKind::sync);
    if (node == nullptr)
        return nullptr;
    // Adding a graph's own input or output node sets it to the graph's channel counts: the saved
    // layout comes back on top of that.
    node->getProcessor()->setBusesLayout(layout);

    for (auto* p : element.getChildWithTagNameIterator("PROPERTY"))
    {
        const auto name = p->getStringAttribute("name");
        const auto type = p->getStringAttribute("type");
        juce::var value;
        // An unknown type leaves the value void, and the name is still set.
        if (type == "int")
            value = p->getIntAttribute("value", 0);
        else if (type == "float")
            value = p->getDoubleAttribute("value", 0.0);
        else if (type == "string")
            value = p->getStringAttribute("value");
        else if (type == "bool")
            value = p->getBoolAttribute("value", false);
        if (name.isNotEmpty())
            node->properties.set(name, value);
    }

    // Runs after the properties, so these attributes, read as whole numbers, replace any property
    // of the same name; a missing position becomes 0.
    for (const auto* kind : windowKinds)
    {
        const juce::String suffix(kind);
        if (!element.hasAttribute("uiopen_" + suffix))
            continue;
        for (const auto* prefix : {"uiLastX_", "uiLastY_", "uiopen_"})
            node->properties.set(prefix + suffix, element.getIntAttribute(prefix + suffix, 0));
    }
    return node;
}

// Brings the module's bus count in line with the saved one and edits layout to match; the caller
// then applies layout. Both must end with the same number of buses, as setBusesLayout expects.
void ProcessorGraph::restoreBusLayoutFromXml(juce::AudioProcessor::BusesLayout& layout, juce::AudioProcessor& module,
                                             const juce::XmlElement& layoutElement, bool isInput)
{
    auto& target = isInput ? layout.inputBuses : layout.outputBuses;
    int highest = 0;
    // A plug-in module has a handful of buses; an absurd index in a damaged document is ignored.
    constexpr int mostBuses = 16;
    if (auto* buses = layoutElement.getChildByName(isInput ? "INPUTS" : "OUTPUTS"))
    {
        for (auto* bus : buses->getChildWithTagNameIterator("BUS"))
        {
            const int index = bus->getIntAttribute("index", 0);
            if (index < 0 || index >= mostBuses)
                continue;
            highest = std::max(highest, index + 1);
            // With one bus present and a saved index of 2, two buses are added. If the module
            // refuses, the rest of this direction is skipped, including the removal below.
            while (module.getBusCount(isInput) < index + 1)
                if (!module.addBus(isInput))
                    return;
            // The module grows first, because each new entry copies the layout of a bus that must
            // already exist there.
            while (target.size() < index + 1)
                target.add(module.getChannelLayoutOfBus(isInput, target.size()));
            const auto text = bus->getStringAttribute("LAYOUT");
            if (text.isNotEmpty())
                target.getReference(index) = text == "disabled" ? juce::AudioChannelSet::disabled()
                                                                : juce::AudioChannelSet::fromAbbreviatedString(text);
        }
    }
    // Buses past the highest saved index go from the end: with 3 present and only index 0 saved,
    // two are removed. The module is asked first, so a refusal leaves the list as long as the
    // module's.
    while (highest < target.size())
    {
        if (!module.removeBus(isInput))
            break;
        target.removeLast();
    }
}

void ProcessorGraph::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // Kept for later rebuilds of the plan, so that its buffers match the size the modules were
    // prepared for.
    preparedBlockSize = std::max(1, maximumBlockSize);
    for (auto* node : graph.getNodes())
    {
        auto* processor = node->getProcessor();
        // JUCE's prepareToPlay does not store these itself; a module that asks for its sample rate
        // while preparing needs them set first.
        processor->setRateAndBufferSizeDetails(sampleRate, preparedBlockSize);
        processor->prepareToPlay(sampleRate, preparedBlockSize);
    }
    // Comes last, as the plan reads the modules' channel counts when it is built.
    rebuildRenderPlan();
}

void ProcessorGraph::releaseResources()
{
    for (auto* node : graph.getNodes())
        node->getProcessor()->releaseResources();
}

void ProcessorGraph::rebuildRenderPlan()
{
    // A default ID is 0, which names no node. Without an output node the plan has no output
    // sources, and process then gives silence.
    NodeID input{}, output{};
    for (auto* node : graph.getNodes())
    {
        const int factoryId = node->properties["factoryId"];
        if (factoryId == audioInputFactoryId)
            input = node->nodeID;
        else if (factoryId == audioOutputFactoryId)
            output = node->nodeID;
    }
    // The fallback serves a rebuild before any prepareToPlay; such a plan handles at most 512
    // samples per call.
    const int blockSize = preparedBlockSize > 0 ? preparedBlockSize : 512;
    // The new plan is complete before the assignment frees the old one.
    plan = std::make_unique<GraphRenderPlan>(graph, input, output, blockSize);
}

void ProcessorGraph::process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    // Without a plan the input passes through unchanged.
    if (plan != nullptr)
        plan->process(buffer, midi);
}
} // namespace Quillon
