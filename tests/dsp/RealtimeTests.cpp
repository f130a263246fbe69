// The audio thread must never allocate or free: every module runs its busiest paths (crossfades,
// choice changes, model switches, long blocks, bad samples) under a counter of heap calls.
#include "amp/TestAmpModels.h"

#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab/CabProcessor.h"
#include "dsp/cab_drive/Keltro1Processor.h"
#include "dsp/eq/SimpleEQProcessor.h"

#include "HeapCallCounter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Makes a 64-sample mono WAV in memory: a unit impulse, then `secondTap` one sample later. A tap
// of 0.5 gives a gain of 1.5 at DC and 0.5 at Nyquist, and -0.5 the reverse, so the cabinets
// differ in tone.
juce::MemoryBlock makeWav(float secondTap)
{
    juce::MemoryBlock wav;
    juce::WavAudioFormat format;
    // On success the writer takes ownership of the raw stream, so nothing here deletes it.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(new juce::MemoryOutputStream(wav, false), 96000.0, 1, 32, {}, 0));
    juce::AudioBuffer<float> ir(1, 64);
    ir.clear();
    ir.setSample(0, 0, 1.0f);
    ir.setSample(0, 1, secondTap);
    writer->writeFromAudioSampleBuffer(ir, 0, ir.getNumSamples());
    // The writer has to go before the return: destroying it completes the header and flushes the
    // stream into `wav`, which the stream refers to.
    writer.reset();
    return wav;
}

// Block n starts at sample n times the length, so equal blocks join without a jump: block 1 of 256
// samples starts at phase 0.02 x 256 = 5.12.
void fill(juce::AudioBuffer<float>& buffer, int block)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, 0.3f * std::sin(0.02f * static_cast<float>(block * buffer.getNumSamples() + i)));
}

// Runs blocks of the prepared length (one with a NaN), then one three times as long. Before each
// block, `fromMessageThread` (not counted: setters there may allocate) and `fromAudioThread`
// (counted) get the block's index.
int heapCallsWhileRunning(
    juce::AudioProcessor& module, const std::function<void(int)>& fromMessageThread,
    const std::function<void(int)>& fromAudioThread = [](int) {})
{
    module.prepareToPlay(rate, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize), longBuffer(2, 3 * blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < 4; ++b)
    {
        fill(buffer, b);
        module.processBlock(buffer, midi); // first blocks may install what prepare queued
    }
    int calls = 0;
    for (int b = 0; b < 60; ++b)
    {
        fromMessageThread(b);
        fill(buffer, b);
        // Written after the fill, which would overwrite it. Blocks 31 to 59 then show whether
        // recovering from it allocates.
        if (b == 30)
            buffer.setSample(0, 7, std::numeric_limits<float>::quiet_NaN());
        // Starts after the message-thread work and the fill, so the count covers the audio
        // callback and processBlock alone.
        HeapCallCounter counter;
        fromAudioThread(b);
        module.processBlock(buffer, midi);
        calls += counter.calls();
    }
    fill(longBuffer, 0);
    HeapCallCounter counter;
    module.processBlock(longBuffer, midi);
    return calls + counter.calls();
}
} // namespace

TEST(Realtime, AmpRunsWithoutTouchingTheHeap)
{
    {
        HeapCallCounter counter; // the counter itself sees a heap call
        // A counter stuck at zero would let the checks below pass for nothing, so one known
        // allocation has to register first.
        const auto probe = std::make_unique<int>(1);
        EXPECT_GT(counter.calls(), 0);
    }
    AmpProcessor amp({test_models::makeModel(21), test_models::makeModel(22)});
    // Host automation sets the knob, the model and the quality on the audio thread.
    const auto fromAudioThread = [&](int b)
    {
        // A block lasts 5.3 ms, so these changes stand 27 to 80 ms apart, and the NaN of block 30
        // falls between the quality switch and the new gains.
        if (b == 10)
            amp.setAmpModel(1);
        if (b == 20)
            amp.setKnob(0.9f, false);
        if (b == 25)
            amp.setUseSmallModel(true);
        if (b == 40)
            amp.getChain(0).setGains(-3.0f, 2.0f);
    };
    EXPECT_EQ(heapCallsWhileRunning(
                  amp, [](int) {}, fromAudioThread),
              0);
}

TEST(Realtime, CabDriveAndEqualiserRunWithoutTouchingTheHeap)
{
    Keltro1Processor cabDrive;
    auto& cabDriveBypass = *cabDrive.getBypassParameter();
    EXPECT_EQ(heapCallsWhileRunning(cabDrive,
                                    [&](int b)
                                    {
                                        // Bypassed from block 5 up to 40: the NaN of block 30
                                        // arrives in bypass, and the closing long block runs with
                                        // the effect back on.
                                        if (b == 5 || b == 40)
                                            cabDriveBypass.setValueNotifyingHost(b == 5 ? 1.0f : 0.0f);
                                    }),
              0);

    tw::SimpleEQProcessor eq;
    EXPECT_EQ(heapCallsWhileRunning(eq,
                                    [&](int b)
                                    {
                                        if (b == 10)
                                            eq.getState().setProperty("midMidPeakGain", 6.0, nullptr);
                                        // Above the 24 kHz Nyquist limit, so the update has to
                                        // cope with a cutoff that this rate cannot represent.
                                        if (b == 20)
                                            eq.getState().setProperty("highCutFreq", 30000.0, nullptr);
                                    }),
              0);
}

TEST(Realtime, CabChangesChoiceOnTheAudioThreadWithoutTouchingTheHeap)
{
    const auto ir1 = makeWav(0.5f), ir2 = makeWav(-0.5f), ir3 = makeWav(0.25f);
    CabProcessor cab(ir1.getData(), static_cast<int>(ir1.getSize()), 96000.0, ir2.getData(),
                     static_cast<int>(ir2.getSize()), 96000.0, ir3.getData(), static_cast<int>(ir3.getSize()), 96000.0,
                     false, false);
    cab.setSelectedIR(CabProcessor::cabinet1, true);
    EXPECT_EQ(heapCallsWhileRunning(
                  cab,
                  [&](int b)
                  {
                      // Refills run at blocks 0, 10, 20 and so on and the choice changes at 5, 15
                      // and 35, so at least one refill lies between two changes.
                      if (b % 10 == 0)
                          cab.refillStagedImpulseResponses();
                  },
                  [&](int b)
                  {
                      if (b == 5)
                          cab.setSelectedIR(CabProcessor::cabinet2, false);
                      // No cabinet is chosen from block 15 to 34, so the NaN of block 30 meets
                      // that path.
                      if (b == 15)
                          cab.setSelectedIR(CabProcessor::noCabinet, false);
                      if (b == 35)
                          cab.setSelectedIR(CabProcessor::cabinet3, false);
                  }),
              0);
}
