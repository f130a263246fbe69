/*
 * Switches processors between channel layouts and compares all connections of their audio graph
 * with an expected set. Connections become short strings of node IDs and channels, so a missing
 * cable and a surplus one both fail the test. Kelvor goes through its three configurations twice
 * in one instance, which also covers the way back; QLX and Ostrel are checked for the layouts they
 * are given here. Some node names and node properties are checked along with the wiring.
 */
#include "ProcessorFixture.h"

#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

#include <set>

namespace
{
// Connections as "source.channel>destination.channel" with node IDs.
std::set<std::string> connections(TonedialProcessorBase& p)
{
    // A sorted set makes the comparison independent of the order in which the graph lists its
    // connections.
    std::set<std::string> out;
    for (const auto& c : p.getGraph().graph.getConnections())
        out.insert(std::to_string(c.source.nodeID.uid) + "." + std::to_string(c.source.channelIndex) + ">" +
                   std::to_string(c.destination.nodeID.uid) + "." + std::to_string(c.destination.channelIndex));
    return out;
}

// Nothing is prepared or played here, so the graph must already be rewired when these two calls
// return.
void rewire(TonedialProcessorBase& p, int inputs, int outputs, bool mono)
{
    p.setBusesLayout(fixture::layout(inputs, outputs));
    p.setMonoInputMode(mono);
}

// Kelvor's nodes: 1 input, 2 output, 3 cabinet, 4 cab drive, 5 amplifier, 6 panner, 7 delay,
// 8 dry gainer, 9 reverb, 10 post equaliser.
const std::set<std::string> kelvorChain{"1.0>5.0", "5.0>10.0", "10.0>3.0", "3.0>4.0"};
// Takes the base set by value, so the shared kelvorChain stays as it is and each configuration
// adds to its own copy.
std::set<std::string> with(std::set<std::string> a, std::initializer_list<const char*> more)
{
    a.insert(more.begin(), more.end());
    return a;
}
} // namespace

TEST(Wiring, KelvorsEffectSectionForEachConfigurationAndBack)
{
    first::TonedialProcessor kelvor;
    // After the cab drive, the dry gainer, delay and reverb run side by side and meet again at the
    // output node, which adds up what arrives on one channel.
    const auto mono = with(kelvorChain, {"4.0>8.0", "4.0>7.0", "4.0>9.0", "7.0>2.0", "8.0>2.0", "9.0>2.0"});
    // Left and right stay apart all the way, except that both also feed the delay's third input,
    // 7.2, where the graph sums them.
    const auto stereo =
        with({"1.0>5.0", "1.1>5.1", "5.0>10.0", "5.1>10.1", "10.0>3.0", "10.1>3.1", "3.0>4.0", "3.1>4.1"},
             {"4.0>8.0", "4.0>7.0", "4.0>9.0", "4.1>8.1", "4.1>7.1", "4.0>7.2", "4.1>7.2", "4.1>9.1", "7.0>2.0",
              "8.0>2.0", "9.0>2.0", "8.1>2.1", "7.1>2.1", "9.1>2.1"});
    // One channel runs as far as the cab drive, then the panner makes two of it. The delay's third
    // input takes the mono signal from before the panner.
    const auto monoToStereo =
        with(kelvorChain, {"4.0>6.0", "6.0>7.0", "6.1>7.1", "4.0>7.2", "6.0>9.0", "6.1>9.1", "6.0>8.0", "6.1>8.1",
                           "8.0>2.0", "8.1>2.1", "7.0>2.0", "7.1>2.1", "9.0>2.0", "9.1>2.1"});

    // The second round enters stereo from mono, a change the first one doesn't make. Cables left
    // over from the previous layout would break the exact match.
    for (int round = 0; round < 2; ++round)
    {
        rewire(kelvor, 2, 2, false);
        EXPECT_EQ(connections(kelvor), stereo);
        rewire(kelvor, 1, 2, false);
        EXPECT_EQ(connections(kelvor), monoToStereo);
        rewire(kelvor, 1, 1, false);
        EXPECT_EQ(connections(kelvor), mono);
    }
    auto reverb = kelvor.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{9});
    EXPECT_EQ(reverb->getProcessor()->getName(), "Reverb");
    EXPECT_EQ(kelvor.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{10})->getProcessor()->getName(),
              "Post EQ");
    EXPECT_EQ((double)reverb->properties["x"], 0.3);
    EXPECT_EQ((double)reverb->properties["y"], 0.68);
}

TEST(Wiring, TheReverbSectionOfQlxAndOstrel)
{
    // Nodes after the base: 6 reverb, 7 post equaliser, 8 gainer.
    second::TonedialProcessor qlx;
    rewire(qlx, 2, 2, false);
    // The cab drive feeds the output directly and through the reverb, so dry and wet signals add
    // up there. The gainer, node 8, has no cable in this layout.
    EXPECT_EQ(connections(qlx),
              (std::set<std::string>{"1.0>5.0", "1.1>5.1", "5.0>7.0", "5.1>7.1", "7.0>3.0", "7.1>3.1", "3.0>4.0",
                                     "3.1>4.1", "4.0>2.0", "4.1>2.1", "4.0>6.0", "4.1>6.1", "6.0>2.0", "6.1>2.1"}));
    rewire(qlx, 1, 2, false);
    // With one input, the gainer's single output goes to both output channels and also feeds the
    // reverb, which takes one channel in and gives two back.
    EXPECT_EQ(connections(qlx), (std::set<std::string>{"1.0>5.0", "5.0>7.0", "7.0>3.0", "3.0>4.0", "4.0>8.0", "8.0>2.0",
                                                       "8.0>2.1", "8.0>6.0", "6.0>2.0", "6.1>2.1"}));
    third::TonedialProcessor ostrel;
    rewire(ostrel, 1, 1, false);
    // Mono to mono needs no spreading, so the gainer is left unconnected, though the node still
    // exists, as the name check below shows.
    EXPECT_EQ(connections(ostrel),
              (std::set<std::string>{"1.0>5.0", "5.0>7.0", "7.0>3.0", "3.0>4.0", "4.0>2.0", "4.0>6.0", "6.0>2.0"}));
    auto reverb = ostrel.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{6});
    EXPECT_EQ(ostrel.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{8})->getProcessor()->getName(),
              "m->s gainer");
    EXPECT_EQ((double)reverb->properties["x"], 0.3);
    EXPECT_EQ((double)reverb->properties["y"], 0.8);
}
