// The host against the pass-through fixture: layouts, sound, latency, parameters and state.

#include "TestSignals.h"
#include "fixture/PassThroughProcessor.h"

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

constexpr double rate = 48000.0;
constexpr int block = 64;
constexpr int fixtureLatencyAt48k = 4; // one sample per 12 kHz
// 10 to the power of -6/20, the linear gain of -6 dB.
constexpr float minus6DbGain = 0.50118723f;
constexpr float sampleTolerance = 1.0e-6f;

// A layout with the channel counts the plug-in must report once that layout is set.
struct LayoutCase
{
    ChannelLayout layout;
    int inputs;
    int outputs;
};

class FixtureLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(FixtureLayouts, PassesAnImpulseToEveryOutputAfterTheLatency)
{
    const auto [layout, inputs, outputs] = GetParam();
    auto plugin = loadOrFail(fixtureBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    // The layout is chosen before prepare, so that the processor is prepared with its final
    // channel counts.
    ASSERT_TRUE(plugin->setLayout(layout));
    EXPECT_EQ(plugin->inputChannels(), inputs);
    EXPECT_EQ(plugin->outputChannels(), outputs);
    plugin->prepare(rate, block);

    // An uneven length puts the impulse inside a block and ends on a short block.
    constexpr int impulseAt = 100;
    // 3 * 64 + 17 gives 209 samples. The impulse at 100 falls in the second block, 36 samples in,
    // and should peak at 104: process leaves the latency in its output and returns as many samples
    // as it was given.
    const auto output = plugin->process(impulse(inputs, 3 * block + 17, impulseAt));
    ASSERT_EQ(output.getNumChannels(), outputs);
    ASSERT_EQ(output.getNumSamples(), 3 * block + 17);
    for (int channel = 0; channel < outputs; ++channel)
    {
        EXPECT_EQ(peakIndex(output, channel), impulseAt + fixtureLatencyAt48k) << "channel " << channel;
        // The level is untouched and stands at 0 dB, so the impulse keeps its height of 1. With
        // one input and two outputs, both outputs must carry it at full height.
        EXPECT_NEAR(output.getSample(channel, impulseAt + fixtureLatencyAt48k), 1.0f, sampleTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, FixtureLayouts,
                         ::testing::Values(LayoutCase{ChannelLayout::mono, 1, 1},
                                           LayoutCase{ChannelLayout::stereo, 2, 2},
                                           LayoutCase{ChannelLayout::monoToStereo, 1, 2}));

TEST(HostedPlugin, ReadsTheLatencyReportedAtEachRate)
{
    // The fixture's latency is rate / 12000, rounded.
    const std::pair<double, int> table[] = {{44100.0, 4}, {48000.0, 4},   {88200.0, 7},
                                            {96000.0, 8}, {176400.0, 15}, {192000.0, 16}};
    auto plugin = loadOrFail(fixtureBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    for (const auto& [sampleRate, latency] : table)
    {
        // One instance is prepared again for each rate, so a latency kept from the previous rate
        // would show. For example, 44100 / 12000 is 3.675 and rounds to 4, while 88200 / 12000 is
        // 7.35 and rounds to 7.
        plugin->prepare(sampleRate, block);
        EXPECT_EQ(plugin->latencySamples(), latency) << sampleRate << " Hz";
    }
}

TEST(HostedPlugin, ListsParametersInHostOrderUnderTheirWrapperIds)
{
    auto plugin = loadOrFail(fixtureBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    const auto parameters = plugin->parameters();
    // Only the first two positions are fixed; further parameters may follow them.
    ASSERT_GE(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].name, "Level");
    EXPECT_EQ(parameters[0].vstId, vstParameterIdOf(hostfixture::levelId));
    EXPECT_EQ(parameters[1].name, "Invert");
    EXPECT_EQ(parameters[1].vstId, vstParameterIdOf(hostfixture::invertId));

    const auto level = plugin->parameter(hostfixture::levelId);
    ASSERT_TRUE(level.has_value());
    // 0 dB within -24 to 12 dB.
    EXPECT_NEAR(level->value, 24.0f / 36.0f, 1.0e-6f);
    // An unknown ID is answered with an empty optional or false, so callers can tell it from a
    // real parameter.
    EXPECT_FALSE(plugin->parameter("No-Such-Parameter").has_value());
    EXPECT_FALSE(plugin->setParameter("No-Such-Parameter", 0.5f));
}

// Normalised value of a level in dB on the fixture's linear range.
float normalisedLevel(float decibels)
{
    // With a range of -24 to 12 dB, -6 dB becomes 18 / 36 = 0.5.
    return (decibels - hostfixture::levelMinimumDb) / (hostfixture::levelMaximumDb - hostfixture::levelMinimumDb);
}

TEST(HostedPlugin, ParameterChangesReachThePreparedProcessor)
{
    auto plugin = loadOrFail(fixtureBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->setLayout(ChannelLayout::mono));
    plugin->prepare(rate, block);
    // Set after prepare, so the values have to travel with the next processed block instead of
    // being picked up during preparation.
    ASSERT_TRUE(plugin->setParameter(hostfixture::levelId, normalisedLevel(-6.0f)));
    ASSERT_TRUE(plugin->setParameter(hostfixture::invertId, 1.0f));

    const auto output = plugin->process(impulse(1, block, 0));
    // The impulse at sample 0 comes out at sample 4, halved by the level and turned negative by
    // the inversion. Measuring so early means the change must be in full effect from the first
    // block.
    EXPECT_NEAR(output.getSample(0, fixtureLatencyAt48k), -minus6DbGain, 1.0e-3f);
    EXPECT_EQ(plugin->parameter(hostfixture::invertId)->text, "On");
}

TEST(HostedPlugin, StateRestoresParametersInAnotherInstance)
{
    auto saved = loadOrFail(fixtureBundle(), rate, block);
    ASSERT_NE(saved, nullptr);
    saved->prepare(rate, block);
    saved->setParameter(hostfixture::levelId, normalisedLevel(-6.0f));
    saved->setParameter(hostfixture::invertId, 1.0f);
    saved->process(impulse(2, block, 0)); // the processor takes the changes with a block
    const auto hostState = saved->state();
    const auto componentState = saved->componentState();
    ASSERT_GT(componentState.getSize(), 0u);

    // Once from the host's whole state, once from the component's block alone.
    for (const bool wholeState : {true, false})
    {
        SCOPED_TRACE(wholeState ? "host state" : "component state");
        // Each pass gets a new instance, so values restored by the first cannot hide a failure of
        // the second.
        auto restored = loadOrFail(fixtureBundle(), rate, block);
        ASSERT_NE(restored, nullptr);
        if (wholeState)
            restored->setState(hostState);
        else
            restored->setComponentState(componentState);
        // Read before any block is processed: the restored values must be visible to the host at
        // once.
        EXPECT_NEAR(restored->parameter(hostfixture::levelId)->value, normalisedLevel(-6.0f), 1.0e-3f);
        EXPECT_EQ(restored->parameter(hostfixture::invertId)->value, 1.0f);

        // Setting the layout and preparing come after the restore here, so neither may put the
        // parameters back to their defaults. The sound is checked as well, because a parameter can
        // read correctly without having reached the processor.
        ASSERT_TRUE(restored->setLayout(ChannelLayout::mono));
        restored->prepare(rate, block);
        const auto output = restored->process(impulse(1, block, 0));
        EXPECT_NEAR(output.getSample(0, fixtureLatencyAt48k), -minus6DbGain, 1.0e-3f);
    }
}

TEST(HostSession, ExplainsABundleThatIsMissing)
{
    juce::String error;
    const auto missing = fixtureBundle().getSiblingFile("Tonedial Nothing.vst3");
    // A failed load gives a null plug-in and fills in `error`, which has to name the bundle so
    // that a user can tell which one is missing.
    EXPECT_EQ(session().load(missing, rate, block, error), nullptr);
    EXPECT_TRUE(error.contains("Tonedial Nothing.vst3")) << error;
}

} // namespace
} // namespace tonedial::host::testing
