// The products keep a MIDI input and a MIDI output bus, but nothing in them plays or makes MIDI: whatever a
// host sends in, nothing comes back out, however the block is processed.
#include "ProductTest.h"

#include <atomic>
#include <thread>

namespace vst3test
{
namespace
{

// One way of running the blocks. A `blockLength` of 0 selects calls without audio buffers.
struct MidiCase
{
    const char* name;
    int32 blockLength;
    bool hostBypass;
    bool powerOff;
};
const MidiCase midiCases[] = {
    {"blocks of the announced length", announced, false, false},
    {"blocks four times as long", 4 * announced, false, false},
    {"parameter flushes", 0, false, false},
    {"host bypass on", announced, true, false},
    {"power off", announced, false, true},
};

using Midi = ProductTest;

TEST_P(Midi, EventsSentInComeBackOutAsNone)
{
    const auto input = plucks(16 * announced, rate);
    for (const auto& midiCase : midiCases)
    {
        // A fresh instance for each case, so that bypass or power set in one cannot carry over
        // into the next.
        auto plugin = startedPlugin();
        ASSERT_NE(plugin, nullptr);
        const auto bypass = plugin->bypassParameter();
        const auto power = plugin->parameterTitled("Power");
        ASSERT_TRUE(bypass.has_value() && power.has_value());

        Block block;
        Stereo output(input.size());
        int sent = 0;
        int echoed = 0;
        // The step is at least `announced`, so the case of length 0 ends too. Over 4096 samples,
        // length 256 gives 16 calls, 1024 gives 4, and 0 gives 17 because start 4096 still passes
        // the test.
        for (size_t start = 0; start + (size_t)midiCase.blockLength <= input.size();
             start += (size_t)std::max(midiCase.blockLength, announced))
        {
            block.inputChanges.add(*bypass, 0, midiCase.hostBypass ? 1.0 : 0.0);
            block.inputChanges.add(*power, 0, midiCase.powerOff ? 0.0 : 1.0);
            // The events fall on the first, middle and last sample: 0, 127 and 255 in a block of
            // 256. For length 0 the clamp keeps the offset at 0 instead of -1.
            const int32 last = std::max(midiCase.blockLength - 1, 0);
            for (const auto& event :
                 {noteEvent(true, 40, 0), noteEvent(true, 47, last / 2), noteEvent(false, 40, last)})
            {
                // addEvent() takes a non-const reference, and the elements of a braced list are
                // const.
                auto copy = event;
                block.inputEvents.addEvent(copy);
                ++sent;
            }
            if (midiCase.blockLength == 0)
                block.runWithoutBuffers(plugin->processor(), 0);
            else
                block.run(plugin->processor(), input, output, start, midiCase.blockLength);
            echoed += block.outputEvents.getEventCount();
        }
        // Without this, a case whose loop never ran would pass unnoticed.
        EXPECT_GT(sent, 0) << midiCase.name;
        EXPECT_EQ(echoed, 0) << midiCase.name;
    }
}

// A host may restore a project while it plays; the processor is suspended meanwhile, and what it is
// sent then must not come back either.
TEST_P(Midi, EventsSentWhileAProjectIsRestoredComeBackOutAsNone)
{
    auto plugin = startedPlugin();
    ASSERT_NE(plugin, nullptr);
    MemoryStream saved;
    ASSERT_EQ(plugin->component().getState(&saved), kResultOk);

    const auto input = plucks((size_t)announced, rate);
    std::atomic<bool> restoring{true};
    std::atomic<int> sent{0}, echoed{0};
    std::thread audioThread(
        [&]
        {
            // The block belongs to this thread alone; the threads share the plug-in, the
            // unchanging input and the atomics.
            Block block;
            Stereo output(input.size());
            while (restoring)
            {
                auto event = noteEvent(true, 40, 0);
                block.inputEvents.addEvent(event);
                ++sent;
                block.run(plugin->processor(), input, output, 0, announced);
                echoed += block.outputEvents.getEventCount();
            }
        });
    for (int restore = 0; restore < 20; ++restore)
    {
        // getState() left the position behind what it wrote, and each setState() moves it as it
        // reads, so every restore has to start from the front again.
        saved.rewind();
        EXPECT_EQ(plugin->component().setState(&saved), kResultOk);
    }
    // Must come before join(), which would otherwise wait forever. The loop above uses EXPECT
    // because an ASSERT would return past the join, and destroying a joinable thread ends the
    // program.
    restoring = false;
    audioThread.join();
    EXPECT_GT(sent.load(), 0);
    EXPECT_EQ(echoed.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Products, Midi, ::testing::ValuesIn(builtProducts()), productName);

} // namespace
} // namespace vst3test
