/*
 * Sets channel and mode parameters, plays one short block and asks the amplifier which model it is
 * running. On QLX the voice number is twice the mode index plus one for the pedal; on Ostrel it is
 * the channel itself. The same question is put to a fresh processor after loading a saved state. A
 * last test checks the curve of Ostrel's gain knob in both directions.
 */
#include "ProcessorFixture.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/amp/AmpProcessor.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

namespace
{
// The voice the amplifier plays once a block has run.
int playingVoice(TonedialProcessorBase& p)
{
    // The layout comes before prepareToPlay, as JUCE expects. Each call prepares the processor
    // again, so one instance can be asked repeatedly between parameter changes.
    p.setBusesLayout(fixture::layout(2, 2));
    p.prepareToPlay(48000.0, 128);
    juce::AudioBuffer<float> buffer(2, 128);
    buffer.clear();
    buffer.setSample(0, 0, 0.1f);
    juce::MidiBuffer midi;
    p.processBlock(buffer, midi);
    auto node = p.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{5});
    // Node 5 must be the amplifier, since the cast is used unchecked. Only the first chain is
    // read.
    return dynamic_cast<AmpProcessor*>(node->getProcessor())->getChain(0).getCurrentModel();
}

void set(TonedialProcessorBase& p, const juce::ParameterID& id, float plain)
{
    auto* parameter = p.getParameterState().getParameter(id.getParamID());
    // The host call takes a value from 0 to 1, so the plain value, such as mode 3, is converted
    // through the parameter's own range.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}
} // namespace

TEST(VoiceChoice, QlxPicksModeAndPedal)
{
    second::TonedialProcessor qlx;
    // The default mode has index 2, so the voice is 2 * 2 + 1 = 5; switching the pedal off gives
    // 4.
    EXPECT_EQ(playingVoice(qlx), 5); // mode "3" with the pedal on
    set(qlx, tonedial::ids::channel, 0.0f);
    EXPECT_EQ(playingVoice(qlx), 4);
    set(qlx, tonedial::ids::channel, 1.0f);
    set(qlx, tonedial::ids::mode, 3.0f);
    EXPECT_EQ(playingVoice(qlx), 7);
}

TEST(VoiceChoice, EveryQlxVoiceIsReachableAndComesBackWithTheProject)
{
    for (int mode = 0; mode < 4; ++mode)
        for (const bool pedal : {false, true})
        {
            juce::MemoryBlock saved;
            {
                second::TonedialProcessor qlx;
                set(qlx, tonedial::ids::mode, (float)mode);
                set(qlx, tonedial::ids::channel, pedal ? 1.0f : 0.0f);
                // The eight combinations cover voices 0 to 7 once each; mode 1 with the pedal
                // gives 2 * 1 + 1 = 3.
                EXPECT_EQ(playingVoice(qlx), 2 * mode + (pedal ? 1 : 0));
                qlx.getStateInformation(saved);
            }
            second::TonedialProcessor restored;
            restored.setStateInformation(saved.getData(), (int)saved.getSize());
            EXPECT_EQ(playingVoice(restored), 2 * mode + (pedal ? 1 : 0)) << mode << " " << pedal;
        }
}

TEST(VoiceChoice, OstrelPicksItsChannelAndRestoresIt)
{
    juce::MemoryBlock saved;
    {
        third::TonedialProcessor ostrel;
        EXPECT_EQ(playingVoice(ostrel), 0);
        set(ostrel, tonedial::ids::channel, 1.0f);
        EXPECT_EQ(playingVoice(ostrel), 1);
        ostrel.getStateInformation(saved);
    }
    third::TonedialProcessor restored;
    restored.setStateInformation(saved.getData(), (int)saved.getSize());
    EXPECT_EQ(playingVoice(restored), 1);
}

TEST(VoiceChoice, OstrelsGainKnobFollowsItsEvenScale)
{
    third::TonedialProcessor ostrel;
    auto* gain = ostrel.getParameterState().getParameter(tonedial::ids::ampGain.getParamID());
    struct Case
    {
        float normalised, value;
    };
    // The expected values lie on straight lines between 2 at 0.18, 4 at 0.38, 6 at 0.58 and 8 at
    // 0.79. For 0.5 that is 4 + 2 * 0.12 / 0.20 = 5.2.
    for (const auto& c :
         {Case{0.38f, 4.0f}, Case{0.1f, 10.0f / 9.0f}, Case{0.18f, 2.0f}, Case{0.5f, 5.2f},
          Case{0.7f, 6.0f + 2.0f * 1.2f / 2.1f}, Case{0.79f, 8.0f}, Case{0.95f, 8.0f + 2.0f * 1.6f / 2.1f}})
        EXPECT_NEAR(gain->convertFrom0to1(c.normalised), c.value, 0.006f) << c.normalised;
    // The way back: 9 is halfway between 8 at 0.79 and 10 at 1.0, so 0.79 + 0.105 = 0.895.
    EXPECT_NEAR(gain->convertTo0to1(9.0f), 0.895f, 1e-4f);
    EXPECT_EQ(ostrel.getParameterState().getRawParameterValue("reverb")->load(), 33.0f);
}
