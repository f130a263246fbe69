// The audio thread makes no heap call anywhere on the path from IAudioProcessor::process down, JUCE's
// wrapper included: seconds of playing with everything a host changes while it plays. The count covers
// every malloc, free, new and delete of the thread that calls process (HeapCallCount.h); this program
// exports its allocator so that the loaded module's calls reach it.
#include "HeapCallCount.h"
#include "ProductTest.h"

#include <random>
#include <thread>

namespace vst3test
{
namespace
{

constexpr int32 maxBlock = 512;
constexpr size_t playSamples = 4 * 48000; // 4 s

using HeapCalls = ProductTest;

// Without this the zero below could mean that the module's calls never reach the count.
TEST_P(HeapCalls, TheCountSeesTheModulesOwnHeapCalls)
{
    auto plugin = startedPlugin(maxBlock);
    ASSERT_NE(plugin, nullptr);
    MemoryStream state;
    int calls = 0;
    {
        const stress::HeapCallCount count;
        plugin->component().getState(&state);
        calls = count.calls();
    }
    EXPECT_GT(state.size(), 0u);
    EXPECT_GT(calls, 0);
}

// What the audio thread saw: heap calls in all, and the first block that made one.
struct Played
{
    int heapCalls = 0;
    int firstBlockWithHeapCall = -1;
    int blocks = 0;
};

// Every block: a random length from 1 to the maximum (one in twenty longer), three parameters in turn
// automated with up to three points, a new tempo, and notes one block in three (500 events every 50th
// block). Every 40th block power
// flips, every 60th the host's bypass, every 100th the transport starts or stops.
Played play(Plugin& plugin, const Stereo& input, Stereo& output)
{
    std::mt19937 random(18);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto& parameters = plugin.parameters();
    const auto power = plugin.parameterTitled("Power");
    const auto bypass = plugin.bypassParameter();
    Block block;
    Played played;
    size_t nextParameter = 0;
    bool powerOn = true;
    bool bypassed = false;

    const stress::HeapCallCount count;
    for (size_t start = 0; start < input.size(); ++played.blocks)
    {
        const int32 longest = played.blocks % 20 == 19 ? 4 * maxBlock : maxBlock;
        const auto length = (int32)std::min<size_t>(1 + random() % (unsigned)longest, input.size() - start);
        for (int i = 0; i < 3; ++i)
        {
            const auto& parameter = parameters[nextParameter++ % parameters.size()];
            if ((parameter.flags & Vst::ParameterInfo::kIsReadOnly) != 0)
                continue;
            const int points = 1 + (int)(random() % 3);
            for (int p = 0; p < points; ++p)
                block.inputChanges.add(parameter.id, length * p / points, unit(random));
        }
        if (played.blocks % 40 == 39 && power)
            block.inputChanges.add(*power, 0, (powerOn = !powerOn) ? 1.0 : 0.0);
        if (played.blocks % 60 == 59 && bypass)
            block.inputChanges.add(*bypass, 0, (bypassed = !bypassed) ? 1.0 : 0.0);
        if (played.blocks % 100 == 99)
            block.context.state ^= Vst::ProcessContext::kPlaying;
        block.context.tempo = 60.0 + 140.0 * unit(random);
        if (played.blocks % 3 == 0)
            for (auto event : {noteEvent(true, 45, 0), noteEvent(false, 45, length - 1)})
                block.inputEvents.addEvent(event);
        // Now and then a burst, as a controller dump or a dense MIDI track sends.
        if (played.blocks % 50 == 49)
            for (int16 pitch = 0; pitch < 250; ++pitch)
                for (auto event : {noteEvent(true, pitch % 128, 0), noteEvent(false, pitch % 128, length - 1)})
                    block.inputEvents.addEvent(event);

        block.run(plugin.processor(), input, output, start, length);
        start += (size_t)length;
        if (played.firstBlockWithHeapCall < 0 && count.calls() > 0)
            played.firstBlockWithHeapCall = played.blocks;
    }
    played.heapCalls = count.calls();
    return played;
}

TEST_P(HeapCalls, PlayingWithEverythingChangingMakesNone)
{
    auto plugin = startedPlugin(maxBlock);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->parameterTitled("Power").has_value() && plugin->bypassParameter().has_value());
    const auto input = plucks(playSamples, rate);
    Stereo output(input.size());

    Played played;
    std::thread audioThread([&] { played = play(*plugin, input, output); });
    audioThread.join();

    EXPECT_GT(played.blocks, 100);
    EXPECT_EQ(played.heapCalls, 0) << "first in block " << played.firstBlockWithHeapCall << " of " << played.blocks;
}

INSTANTIATE_TEST_SUITE_P(Products, HeapCalls, ::testing::ValuesIn(builtProducts()), productName);

} // namespace
} // namespace vst3test
