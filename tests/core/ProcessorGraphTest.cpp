/*
 * Runs a small processor graph and checks its sound, the XML it writes and what it restores from
 * that XML. Chain builds the same wiring for each test: an input node, an output node and a
 * ScaleModule between them. The module's gain is both audible and the whole of its state, so one
 * number shows whether audio or state got through. The tests find XML children by index, so they
 * depend on the order in which Chain adds its nodes and on the order of the written properties.
 */
#include "core/graph/ProcessorGraph.h"
#include "SilentProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A module that scales its channels and keeps its gain as its state: enough to see routing and
// state travel through the graph.
class ScaleModule : public SilentProcessor
{
public:
    // The default of 2 is also what the tests see when no state has reached the module, so they
    // store 3 to tell the two apart.
    explicit ScaleModule(float g = 2.0f)
        : SilentProcessor("Scale", BusesProperties()
                                       .withInput("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
          gain(g)
    {
    }
    void prepareToPlay(double, int) override { prepared = true; }
    void processBlock(juce::AudioBuffer<float>& b, juce::MidiBuffer&) override { b.applyGain(gain); }
    void getStateInformation(juce::MemoryBlock& m) override { m.replaceAll(&gain, sizeof(gain)); }
    void setStateInformation(const void* d, int n) override
    {
        // Data of another size, such as an empty state, leaves the gain as it was.
        if (n == sizeof(gain))
            std::memcpy(&gain, d, sizeof(gain));
    }
    bool isBusesLayoutSupported(const BusesLayout& l) const override
    {
        return l.getMainInputChannels() <= 2 && l.getMainOutputChannels() <= 2;
    }

    float gain;
    bool prepared = false;
};

using IO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
constexpr int scaleId = 9;

// The keys are the module IDs that addNode takes and that the XML stores as factoryId. Any other
// number, such as 42, is unknown to the graph.
ModuleConstructorMap testModules()
{
    ModuleConstructorMap map;
    map[0] = [] { return std::make_unique<IO>(IO::audioInputNode); };
    map[1] = [] { return std::make_unique<IO>(IO::audioOutputNode); };
    map[scaleId] = [] { return std::make_unique<ScaleModule>(); };
    return map;
}

struct Chain
{
    // The graph is given a pointer to this map, so the map is declared first: it is then built
    // before the graph and destroyed after it.
    ModuleConstructorMap modules = testModules();
    Quillon::ProcessorGraph graph{&modules};
    juce::AudioProcessorGraph::Node::Ptr in, scale, out;

    Chain()
    {
        graph.graph.setPlayConfigDetails(2, 2, 48000, 64);
        in = graph.addNode(0, 0.5, 0.5);
        // The output is added before the module, which gives the nodes the IDs 1 (in), 2 (out) and
        // 3 (scale). The tests rely on these numbers and on the module being the third filter in
        // the XML.
        out = graph.addNode(1, 0.5, 0.5);
        scale = graph.addNode(scaleId, 0.5, 0.5);
        for (auto& node : {in, out, scale})
            node->properties.set("nodeInstanceId", 0);
        // Left through the module to both outputs; nothing from the right input.
        auto& g = graph.graph;
        // The input node only produces channels and the output node only takes them. The counts
        // must be set before the connections are made, because JUCE refuses a connection to a
        // channel that the node does not have.
        in->getProcessor()->setPlayConfigDetails(0, 2, 48000, 64);
        out->getProcessor()->setPlayConfigDetails(2, 0, 48000, 64);
        g.addConnection({{in->nodeID, 0}, {scale->nodeID, 0}});
        g.addConnection({{scale->nodeID, 0}, {out->nodeID, 0}});
        g.addConnection({{scale->nodeID, 0}, {out->nodeID, 1}});
    }
};
} // namespace

TEST(ProcessorGraph, RunsTheWiringWithoutJucesRenderSequence)
{
    Chain chain;
    chain.graph.prepareToPlay(48000, 64);
    // The graph's own prepareToPlay has to reach the modules inside it.
    EXPECT_TRUE(dynamic_cast<ScaleModule*>(chain.scale->getProcessor())->prepared);

    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample(0, i, 0.25f);
        buffer.setSample(1, i, 0.75f);
    }
    chain.graph.process(buffer, midi); // the very first block already sounds
    // The left input of 0.25 times the gain of 2 gives 0.5 on both outputs. Anything let through
    // from the right input would change that sum.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ(buffer.getSample(ch, i), 0.5f) << ch << " " << i;
}

TEST(ProcessorGraph, WritesTheFilterGraphFormat)
{
    Chain chain;
    auto xml = chain.graph.createXml();
    ASSERT_TRUE(xml->hasTagName("FILTERGRAPH"));
    ASSERT_EQ(xml->getNumChildElements(), 6); // three filters, three connections
    // Children 0 to 2 are the filters in the order they were added, 3 to 5 the connections; this
    // one is the scale module.
    auto* filter = xml->getChildElement(2);
    ASSERT_TRUE(filter->hasTagName("FILTER"));
    juce::StringArray names;
    for (auto* p : filter->getChildWithTagNameIterator("PROPERTY"))
        names.add(p->getStringAttribute("name") + ":" + p->getStringAttribute("type"));
    // The order counts as well as the names: the restore test edits uid as child 0 and factoryId
    // as child 3.
    EXPECT_EQ(names.joinIntoString(" "), "uid:int x:float y:float factoryId:int nodeInstanceId:int");
    EXPECT_EQ(filter->getChildElement(0)->getStringAttribute("value"), "3");
    EXPECT_NE(filter->getChildByName("STATE"), nullptr);
    auto* bus = filter->getChildByName("LAYOUT")->getChildByName("INPUTS")->getChildByName("BUS");
    EXPECT_EQ(bus->getStringAttribute("LAYOUT"), "L R");
    auto* connection = xml->getChildElement(3);
    EXPECT_EQ(connection->getIntAttribute("srcFilter"), 1);
    EXPECT_EQ(connection->getIntAttribute("dstFilter"), 3);
}

TEST(ProcessorGraph, RestoresNodesStatesWindowPropertiesAndSkipsUnknownModules)
{
    Chain chain;
    // Differs from the default of 2, so the restored module can only have it from the stored
    // state.
    dynamic_cast<ScaleModule*>(chain.scale->getProcessor())->gain = 3.0f;
    auto xml = chain.graph.createXml();
    auto* filter = xml->getChildElement(2);
    // Window attributes sit on the FILTER element itself, not in PROPERTY children. They must
    // become properties of the node and be written out again as attributes.
    filter->setAttribute("uiLastX_Generic", 20);
    filter->setAttribute("uiLastY_Generic", 30);
    filter->setAttribute("uiopen_Generic", 1);
    // A module the map lacks, with ID 7: skipped, the rest restored.
    auto* unknown = new juce::XmlElement(*filter);
    // Child 0 is the uid and child 3 the factoryId. The copy needs both changed: its own ID, so it
    // does not clash with node 3, and a module number the map lacks.
    unknown->getChildElement(0)->setAttribute("value", 7);
    unknown->getChildElement(3)->setAttribute("value", 42);
    // Index 3 puts the copy after the three real filters and before the connections. The parent
    // element owns it from here on.
    xml->insertChildElement(unknown, 3);

    ModuleConstructorMap modules = testModules();
    Quillon::ProcessorGraph restored(&modules);
    restored.restoreFromXml(*xml);
    EXPECT_EQ(restored.graph.getNumNodes(), 3);
    EXPECT_EQ(restored.graph.getConnections().size(), 3u);
    // Nodes keep their stored IDs, without which the connections in the XML would point at the
    // wrong nodes.
    auto node = restored.graph.getNodeForId(juce::AudioProcessorGraph::NodeID{3});
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<ScaleModule*>(node->getProcessor())->gain, 3.0f);
    EXPECT_EQ((int)node->properties["uid"], 3);
    EXPECT_EQ((int)node->properties["uiLastX_Generic"], 20);

    auto again = restored.createXml();
    auto* written = again->getChildElement(2);
    // Three window attributes were set, so indexes 0 and 2 show that they come first and in their
    // old order.
    EXPECT_EQ(written->getAttributeName(0), "uiLastX_Generic");
    EXPECT_EQ(written->getAttributeName(2), "uiopen_Generic");

    // An element with another tag must leave the graph as it is, not empty it.
    juce::XmlElement other("SOMETHINGELSE");
    restored.restoreFromXml(other);
    EXPECT_EQ(restored.graph.getNumNodes(), 3);
}

TEST(ProcessorGraph, AModuleStateThatIsNotUtf8TextReachesTheModuleEmpty)
{
    Chain chain;
    dynamic_cast<ScaleModule*>(chain.scale->getProcessor())->gain = 3.0f;
    auto xml = chain.graph.createXml();
    // Four bytes that are no UTF-8 text (the gain 3.0f would be 00 00 40 40).
    const unsigned char invalid[] = {0xff, 0xfe, 0x80, 0x40};
    juce::MemoryBlock bytes(invalid, sizeof(invalid));
    auto* state = xml->getChildElement(2)->getChildByName("STATE");
    // addTextElement only appends, so the old state has to go first or both texts would be read as
    // one.
    state->deleteAllTextElements();
    state->addTextElement(bytes.toBase64Encoding());

    ModuleConstructorMap modules = testModules();
    Quillon::ProcessorGraph restored(&modules);
    restored.restoreFromXml(*xml);
    auto node = restored.graph.getNodeForId(juce::AudioProcessorGraph::NodeID{3});
    ASSERT_NE(node, nullptr);
    // The four bytes have just the size that setStateInformation accepts, so had they arrived,
    // they would have replaced the default gain.
    EXPECT_FLOAT_EQ(dynamic_cast<ScaleModule*>(node->getProcessor())->gain, 2.0f); // the module's own default
}
