// The audio thread never allocates or frees: each product's processor runs its busiest paths under
// a counter of heap calls, with every host parameter moving, the cabinet and voice changing, the
// power toggling and the block length varying.
#include "HeapCallCounter.h"
#include "ProcessorFixture.h"

#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

namespace
{
constexpr int preparedBlock = 256;

// Runs blocks of varying length while every parameter sweeps, and returns the heap calls they made.
int heapCallsWhilePlaying(TonedialProcessorBase& processor, int inputs, int outputs)
{
    processor.setBusesLayout(fixture::layout(inputs, outputs));
    processor.setRateAndBufferSizeDetails(48000.0, preparedBlock);
    processor.prepareToPlay(48000.0, preparedBlock);
    juce::AudioBuffer<float> buffer(std::max(inputs, outputs), preparedBlock * 3);
    juce::MidiBuffer midi;
    auto tone = fixture::pluckedTone(buffer.getNumChannels(), buffer.getNumSamples(), 48000.0);

    auto play = [&](int n)
    {
        buffer.makeCopyOf(tone, true);
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, n);
        processor.processBlock(view, midi);
    };
    for (int i = 0; i < 40; ++i) // settle first: first-use work of the modules is not the question
        play(preparedBlock);

    const auto parameters = processor.getParameters();
    const int lengths[] = {preparedBlock, 1, 77, preparedBlock * 3, 128, 0, 255};
    HeapCallCounter counter;
    for (int round = 0; round < 60; ++round)
    {
        for (auto* p : parameters)
            p->setValue(std::fmod(p->getValue() + 0.37f, 1.0f)); // as a host's automation would
        processor.requestCabChoice(round % 5);
        play(lengths[round % std::size(lengths)]);
    }
    return counter.calls();
}
} // namespace

TEST(Realtime, NoProductAllocatesOnTheAudioThread)
{
    for (const auto& [inputs, outputs] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 2}})
    {
        first::TonedialProcessor kelvor;
        EXPECT_EQ(heapCallsWhilePlaying(kelvor, inputs, outputs), 0) << "Kelvor " << inputs << "x" << outputs;
        second::TonedialProcessor qlx;
        EXPECT_EQ(heapCallsWhilePlaying(qlx, inputs, outputs), 0) << "QLX " << inputs << "x" << outputs;
        third::TonedialProcessor ostrel;
        EXPECT_EQ(heapCallsWhilePlaying(ostrel, inputs, outputs), 0) << "Ostrel " << inputs << "x" << outputs;
    }
}

TEST(Realtime, TheCounterSeesAnAllocation)
{
    HeapCallCounter counter;
    auto allocated = std::make_unique<std::vector<float>>(16);
    allocated.reset();
    EXPECT_EQ(counter.calls(), 4); // the vector and its storage, each allocated and freed
}
