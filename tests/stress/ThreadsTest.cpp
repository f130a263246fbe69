// A host's threads at once: one plays blocks, one automates every parameter, one saves and restores the
// state, while the message thread runs its queue (the state's posted writes, the processor's and the
// editor's timers) and opens and closes the editor.
// Run under ThreadSanitizer this shows the hand-overs between them; in any build, no deadlock and no
// poisoned sound.
#include "StressRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 256;
// The player goes on until both are reached, so that the threads overlap however slow a build is;
// the others work until the player is done.
constexpr int blocksToPlay = 1500; // 8 s of sound
constexpr int restoresToOverlap = 10;
} // namespace

TEST(Threads, PlayingAutomatingAndRestoringAtOnceStaysSound)
{
    for (const auto& product : stress::products())
    {
        auto processor = stress::makePrepared(product, {1, 2}, rate, blockLength);
        juce::MemoryBlock savedAtStart;
        processor->getStateInformation(savedAtStart);

        std::atomic<bool> done{false}, poisoned{false};
        std::atomic<int> restores{0};
        std::thread player(
            [&]
            {
                auto note = stress::plucks(2, blockLength * 8, rate);
                juce::AudioBuffer<float> block(2, blockLength);
                juce::MidiBuffer midi;
                for (int i = 0; i < blocksToPlay || restores.load() < restoresToOverlap; ++i)
                {
                    block.copyFrom(0, 0, note, 0, (i % 8) * blockLength, blockLength);
                    block.copyFrom(1, 0, note, 1, (i % 8) * blockLength, blockLength);
                    {
                        // As a host's wrapper does: the callback lock around each block, silence while
                        // the processor is suspended (a state restore suspends it).
                        const juce::ScopedLock lock(processor->getCallbackLock());
                        if (processor->isSuspended())
                            block.clear();
                        else
                            processor->processBlock(block, midi);
                    }
                    if (!stress::allFinite(block))
                        poisoned = true;
                }
                done = true;
            });
        std::thread automator(
            [&]
            {
                const auto parameters = processor->getParameters();
                for (int round = 0; !done; ++round)
                {
                    for (auto* p : parameters)
                        p->setValueNotifyingHost(std::fmod(p->getValue() + 0.37f, 1.0f));
                    processor->requestCabChoice(round % 5);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
        std::thread saver(
            [&]
            {
                for (int round = 0; !done; ++round)
                {
                    juce::MemoryBlock state;
                    processor->getStateInformation(state);
                    const auto& restore = round % 2 == 0 ? state : savedAtStart;
                    processor->setStateInformation(restore.getData(), (int)restore.getSize());
                    ++restores;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        // Meanwhile the message thread runs its queue and opens and closes the editor, as a user does.
        for (int round = 0; !done; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
            juce::MessageManager::getInstance()->runDispatchLoopUntil(round % 2 == 0 ? 40 : 10);
            editor.reset();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        player.join();
        automator.join();
        saver.join();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50); // what the workers posted last

        EXPECT_FALSE(poisoned) << product.name;
    }
}
