// The audio thread never allocates or frees, counted at the heap itself, in the busiest conditions a
// product meets: every host parameter automated from the audio thread, the cabinets and two custom
// impulse responses changing, the power toggling, block lengths varying (empty, odd, longer than
// prepared) and, as under the standalone wrapper, the tuner, the metronome and the recorder running.
// Twice: once as a VST3 host automates, the parameters' listeners called on the audio thread too; once
// with the editor open and its timers running, its listeners told on the message thread. (With the
// editor open, a VST3 host's automation makes JUCE's parameter attachments post to JUCE's message
// queue from the audio thread, and that queue grows its array whenever more than eight messages wait:
// JUCE's own allocation, which this test leaves out.)
#include "HeapCallCount.h"
#include "StressRig.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int preparedBlock = 256;
// First-use work of the modules (a model's first run) is not the question: these blocks are not counted.
constexpr int settlingBlocks = 40;
// The player goes on until both are reached, so that every change on the message thread lands between
// counted blocks however slow a build is.
constexpr int countedBlocks = 600;
constexpr int impulseResponseChangesToOverlap = 6;
const int blockLengths[] = {preparedBlock, 1, 77, preparedBlock * 3, 128, 0, 255, 8192, 31};

// A one-channel 32-bit float WAV of a decaying noise burst: what a user's own cabinet file might hold.
juce::File writeImpulseResponse(const juce::String& name, double fileRate, int samples)
{
    auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    file.deleteFile();
    juce::AudioBuffer<float> ir(1, samples);
    juce::Random random(samples);
    for (int i = 0; i < samples; ++i)
        ir.setSample(0, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp(-8.0f * (float)i / (float)samples));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), fileRate, 1, 32, {}, 0));
    writer->writeFromAudioSampleBuffer(ir, 0, samples);
    return file;
}

// As the standalone wrapper builds its processor: the wrapper type is taken at construction.
struct StandaloneWrapper
{
    StandaloneWrapper()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    }
    ~StandaloneWrapper()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    }
    juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};
} // namespace

TEST(Realtime, NoProductTouchesTheHeapOnTheAudioThreadWhileEverythingChanges)
{
    const juce::File impulseResponses[] = {writeImpulseResponse("cab-a.wav", 44100.0, 4000),
                                           writeImpulseResponse("cab-b.wav", 96000.0, 20000)};
    const auto recording = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("take.wav");

    for (const bool withEditor : {false, true})
        for (const auto& product : stress::products())
        {
            const auto where =
                std::string(product.name) + (withEditor ? ", editor open" : ", listeners on the audio thread");
            std::unique_ptr<TonedialProcessorBase> processor;
            {
                const StandaloneWrapper standalone;
                processor = stress::makePrepared(product, {1, 2}, rate, preparedBlock);
            }
            ASSERT_TRUE(processor->isStandalone()) << where;
            // A product whose editor is not built yet plays without one.
            std::unique_ptr<juce::AudioProcessorEditor> editor(withEditor ? processor->createEditorIfNeeded()
                                                                          : nullptr);

            auto& tuner = processor->getTunerEngine();
            auto& metronome = processor->getMetronome();
            tuner.enabled = true;
            metronome.startPlaying();
            ASSERT_TRUE(processor->getRecorder().start(recording)) << where;

            std::atomic<bool> done{false};
            std::atomic<int> impulseResponseChanges{0};
            int heapCalls = 0;
            std::thread player(
                [&]
                {
                    constexpr int notePieces = 32, longestBlock = 8192;
                    const auto note = stress::plucks(2, preparedBlock * notePieces + longestBlock, rate);
                    juce::AudioBuffer<float> buffer(2, longestBlock);
                    juce::MidiBuffer midi;
                    const auto parameters = processor->getParameters();
                    auto playBlock = [&](int index)
                    {
                        const int n = blockLengths[index % std::size(blockLengths)];
                        for (int ch = 0; ch < 2; ++ch)
                            buffer.copyFrom(ch, 0, note, ch, (index % notePieces) * preparedBlock, n);
                        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, 0, n);
                        const juce::ScopedLock lock(processor->getCallbackLock());
                        if (!processor->isSuspended())
                            processor->processBlock(block, midi);
                    };
                    for (int i = 0; i < settlingBlocks; ++i)
                        playBlock(0);

                    const stress::HeapCallCount count;
                    for (int i = 0;
                         i < countedBlocks || impulseResponseChanges.load() < impulseResponseChangesToOverlap; ++i)
                    {
                        for (auto* p : parameters)
                        {
                            const float next = std::fmod(p->getValue() + 0.37f, 1.0f);
                            if (withEditor)
                                p->setValue(next);
                            else
                                p->setValueNotifyingHost(next); // as JUCE's VST3 wrapper does in its process call
                        }
                        playBlock(i);
                    }
                    heapCalls = count.calls();
                    done = true;
                });

            for (int round = 0; !done; ++round)
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
                if (withEditor)
                    for (auto* p : processor->getParameters())
                        p->sendValueChangedMessageToListeners(p->getValue());
                if (round % 4 == 0)
                {
                    processor->setCustomIRPath(impulseResponses[(round / 4) % 2].getFullPathName());
                    processor->requestCabChoice((int)CabChoice::custom);
                    ++impulseResponseChanges;
                }
                else
                    processor->requestCabChoice(round % 5);
                if (tuner.isWindowReady())
                    tuner.releaseWindow(); // as the tuner's display does once it has read the window
                metronome.requestedBpm = round % 2 == 0 ? 90 : 240;
                metronome.requestedSound = round % MetronomeEngine::numSounds;
            }
            player.join();
            processor->getRecorder().stop();
            metronome.stopPlaying();
            editor.reset();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50); // what the player's listeners posted

            EXPECT_EQ(heapCalls, 0) << where;
        }
}

TEST(Realtime, TheCountSeesTheHeapBelowOperatorNew)
{
    // JUCE's buffers take their memory from malloc directly. The pointer is volatile so that the
    // compiler cannot leave out the pair.
    const stress::HeapCallCount count;
    void* volatile block = std::malloc(64);
    std::free(block);
    EXPECT_EQ(count.calls(), 2);
}
