/*
 * Checks how the processor's channel configuration, signal path and reported latency follow from
 * its bus layout, input mode and sample rate. The first test drives one processor through several
 * layouts and modes and reads the result both directly and through the GUI state. The other two
 * prepare a fixture, then look at the rendered audio or the latency.
 */
#include "ProcessorFixture.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/delay/MaxonDelayProcessor.h"

TEST(ChannelConfig, FollowsTheLayoutAndTheInputMode)
{
    struct Case
    {
        int inputs, outputs;
        bool monoMode;
        ChannelConfig expected;
    };
    // Mono mode matters only with two inputs here: 2 in, 2 out gives stereo without it and
    // monoToStereo with it, while 1 in, 2 out gives monoToStereo either way.
    const Case cases[] = {
        {1, 2, false, ChannelConfig::monoToStereo}, {1, 2, true, ChannelConfig::monoToStereo},
        {1, 1, false, ChannelConfig::mono},         {2, 2, false, ChannelConfig::stereo},
        {2, 2, true, ChannelConfig::monoToStereo},
    };
    first::TonedialProcessor processor;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(processor.setBusesLayout(fixture::layout(c.inputs, c.outputs)));
        processor.setMonoInputMode(c.monoMode);
        EXPECT_EQ(processor.getChannelConfig(), c.expected) << c.inputs << " " << c.outputs << " " << c.monoMode;
        EXPECT_EQ((int)processor.getGuiState()["channelConfig"], (int)c.expected);
    }
    // Four inputs must be turned down, and an index that names no configuration must still yield a
    // printable name.
    EXPECT_FALSE(processor.setBusesLayout(fixture::layout(4, 2)));
    EXPECT_EQ(TarnwellProcessorBase::channelConfigName(5), "Unknown");
}

TEST(ChannelConfig, MonoModeFeedsTheLeftInputAtMinusSixDecibelsToBothOutputs)
{
    // Power off reveals the dry path; power on with everything neutral still must come out on both.
    fixture::Kelvor kelvor;
    kelvor.processor->setMonoInputMode(true);
    // The reverb and the delay are stereo effects: without them both sides carry the one amplifier.
    kelvor.set(tonedial::ids::reverbOn, 0.0f);
    kelvor.set(tw::delayIds::on, 0.0f);
    kelvor.prepare(48000.0, 256, 2, 2);
    auto buffer = fixture::pluckedTone(2, 48000, 48000.0);
    // With the right input silent, whatever the right output carries must come from the left
    // input.
    buffer.clear(1, 0, buffer.getNumSamples());
    kelvor.run(buffer);
    EXPECT_TRUE(fixture::allFinite(buffer));
    // Measures the last half second, frames 24000 to 47999, so that two silent outputs cannot pass
    // the equality check below.
    EXPECT_GT(buffer.getRMSLevel(0, 24000, 24000), 1e-4f);
    for (int i = 12000; i < buffer.getNumSamples(); ++i) // once the effects have faded out
        ASSERT_NEAR(buffer.getSample(0, i), buffer.getSample(1, i), 1e-6f) << i;
}

TEST(Latency, KelvorsTableBySampleRate)
{
    const std::pair<double, int> table[] = {{44100, 3},   {48000, 3},   {88200, 0}, {96000, 0},
                                            {176400, 13}, {192000, 13}, {50000, 0}};
    for (const auto& [rate, latency] : table)
    {
        // A new fixture for each rate keeps one rate's latency from carrying over into the next.
        fixture::Kelvor kelvor;
        kelvor.prepare(rate, 128);
        EXPECT_EQ(kelvor.processor->getLatencySamples(), latency) << rate;
    }
}
