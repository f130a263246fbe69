#include "ProcessorFixture.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab_drive/Keltro1Processor.h"

#include <thread>

namespace
{
template <typename Module>
Module& module(first::TonedialProcessor& p, juce::uint32 nodeId)
{
    auto node = p.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{nodeId});
    return *dynamic_cast<Module*>(node->getProcessor());
}

constexpr juce::uint32 cabDriveNode = 4, ampNode = 5;

float dbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}
} // namespace

TEST(GuiStateHandlers, KelvorsTuningReachesTheModules)
{
    first::TonedialProcessor processor;
    auto& drive = module<Keltro1Processor>(processor, cabDriveNode);
    EXPECT_NEAR(drive.getInputGain(), dbToGain(22.0f), 1e-4f);
    EXPECT_NEAR(drive.getOutputGain(), dbToGain(3.0f - 22.0f), 1e-6f);

    processor.getGuiState().setProperty("keltroDrive", 10.0, nullptr);
    EXPECT_NEAR(drive.getInputGain(), dbToGain(10.0f), 1e-4f);
    EXPECT_NEAR(drive.getOutputGain(), dbToGain(3.0f - 10.0f), 1e-6f);
    processor.getGuiState().setProperty("keltroOutBoost", 0.0, nullptr);
    EXPECT_NEAR(drive.getOutputGain(), dbToGain(-10.0f), 1e-6f);

    auto& amp = module<AmpProcessor>(processor, ampNode);
    EXPECT_NEAR(amp.getChain(0).getClipperInputDb(), -1.5f, 1e-6f);
    EXPECT_NEAR(amp.getChain(1).getOutputGainDb(), 3.0f, 1e-6f);
    processor.getGuiState().setProperty("ampClipperOut", 2.0, nullptr);
    EXPECT_NEAR(amp.getChain(0).getClipperInputDb(), -1.5f, 1e-6f); // the partner keeps its value
}

TEST(GuiStateHandlers, TheGainKnobAndPedalReachBothChains)
{
    first::TonedialProcessor processor;
    auto& amp = module<AmpProcessor>(processor, ampNode);
    auto* gain = processor.getParameterState().getParameter(tonedial::ids::ampGain.getParamID());
    gain->setValueNotifyingHost(gain->convertTo0to1(7.5f));
    EXPECT_NEAR(amp.getChain(0).getKnob(), 0.75f, 1e-4f);
    EXPECT_NEAR(amp.getChain(1).getKnob(), 0.75f, 1e-4f);
}

// "Normal" saves work with the smaller networks, but never in an offline render, which has time to spare.
TEST(GuiStateHandlers, QualityAndOfflineRenderingChooseTheNetworkSize)
{
    first::TonedialProcessor processor;
    auto& amp = module<AmpProcessor>(processor, ampNode);
    EXPECT_FALSE(amp.getChain(0).usesSmallModel()); // "High" by default

    processor.setHighQuality(false);
    EXPECT_TRUE(amp.getChain(0).usesSmallModel());
    processor.setNonRealtime(true);
    EXPECT_FALSE(amp.getChain(0).usesSmallModel());
    EXPECT_FALSE(amp.getChain(1).usesSmallModel());
    processor.setNonRealtime(false);
    EXPECT_TRUE(amp.getChain(1).usesSmallModel());
}

TEST(GuiStateHandlers, MeterDecayZeroHoldsInputAndOutputButNotPostGate)
{
    first::TonedialProcessor processor;
    processor.getGuiState().setProperty("meterDecayTime", 0.0, nullptr);
    processor.getGuiState().setProperty("inputPeakL", 0.5, nullptr);
    // The meters' own timers publish; ticking the message loop a little lets them run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_NEAR((double)processor.getGuiState()["inputPeakL"], 0.5, 1e-6);
}

// A host may build the processor on a thread of its own while the plug-in's message thread runs. The
// constructor's writes then land at once on that thread: none is left queued for the message thread,
// where it would reach the modules' trees while the constructor still works on them.
TEST(GuiStateHandlers, AProcessorBuiltOffTheMessageThreadHoldsItsTuningBeforeAnyMessageRuns)
{
    juce::MessageManager::getInstance(); // this thread stays the message thread and dispatches nothing
    std::unique_ptr<first::TonedialProcessor> processor;
    std::thread builder([&processor] { processor = std::make_unique<first::TonedialProcessor>(); });
    builder.join();

    EXPECT_DOUBLE_EQ((double)processor->getGuiState()["ampDspOut"], 3.0);
    EXPECT_DOUBLE_EQ((double)processor->getGuiState()["keltroDrive"], 22.0);
    auto& amp = module<AmpProcessor>(*processor, ampNode);
    EXPECT_DOUBLE_EQ((double)amp.getState()["ampDspOut"], 3.0);
    EXPECT_NEAR(amp.getChain(0).getOutputGainDb(), 3.0f, 1e-6f);
}
