#include "ProcessorFixture.h"

#include "core/parameters/ParameterIds.h"

namespace
{
// The input delayed by the latency, as the off state gives it.
float delayedInput(const juce::AudioBuffer<float>& input, int channel, int index, int latency)
{
    return index >= latency ? input.getSample(channel, index - latency) : 0.0f;
}
} // namespace

TEST(Power, OffFadesToTheDelayedInputAndStaysExactlyOnIt)
{
    for (const auto& [inputs, outputs] : {std::pair{2, 2}, std::pair{1, 2}, std::pair{1, 1}})
    {
        fixture::Kelvor kelvor;
        kelvor.prepare(48000.0, 256, inputs, outputs);
        const int latency = kelvor.processor->getLatencySamples();
        ASSERT_EQ(latency, 3);

        auto input = fixture::pluckedTone(std::max(inputs, outputs), 48000, 48000.0);
        if (outputs > inputs)
            input.clear(1, 0, input.getNumSamples()); // a mono input: only channel 0 carries signal
        auto output = input;
        kelvor.set(tonedial::ids::power, 0.0f);
        kelvor.run(output);

        // After the 0.2 s fade (9600 samples) every output channel is the delayed input of channel 0
        // (mono in, stereo out) or of its own channel, bit for bit, and so it stays.
        for (int ch = 0; ch < outputs; ++ch)
            for (int i = 9600 + 256; i < output.getNumSamples(); ++i)
                ASSERT_EQ(output.getSample(ch, i), delayedInput(input, inputs == 1 ? 0 : ch, i, latency))
                    << inputs << "x" << outputs << " channel " << ch << " sample " << i;
    }
}

TEST(Power, BackOnWithinTheFadeReversesFromWhereItWas)
{
    fixture::Kelvor kelvor;
    kelvor.prepare(48000.0, 256);
    auto warm = fixture::pluckedTone(2, 48000, 48000.0);
    kelvor.run(warm);

    auto input = fixture::pluckedTone(2, 9600, 48000.0);
    auto output = input;
    kelvor.set(tonedial::ids::power, 0.0f);
    juce::AudioBuffer<float> first(output.getArrayOfWritePointers(), 2, 0, 4800);
    kelvor.run(first);
    kelvor.set(tonedial::ids::power, 1.0f);
    juce::AudioBuffer<float> second(output.getArrayOfWritePointers(), 2, 4800, 4800);
    kelvor.run(second);
    EXPECT_TRUE(fixture::allFinite(output));
    // No jump at the reversal: neighbouring samples stay close for a smooth guitar tone.
    float largestStep = 0.0f;
    for (int i = 4790; i < 4810; ++i)
        largestStep = std::max(largestStep, std::abs(output.getSample(0, i + 1) - output.getSample(0, i)));
    EXPECT_LT(largestStep, 0.5f);
}

TEST(Power, TheHostsBypassPassesTheDelayedInput)
{
    fixture::Kelvor kelvor;
    kelvor.prepare(48000.0, 256, 1, 2);
    auto input = fixture::pluckedTone(2, 1024, 48000.0);
    input.clear(1, 0, 1024);
    auto output = input;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> view(output.getArrayOfWritePointers(), 2, 0, 256);
    kelvor.processor->processBlockBypassed(view, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(output.getSample(ch, i), delayedInput(input, 0, i, 3));
}
