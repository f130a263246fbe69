#include "tools/metronome/MetronomeEngine.h"
#include "HeapCallCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A catalogue with one click WAV for every name: a burst of 0.5 (64 samples unless asked), 44.1 kHz,
// 16-bit.
struct ClickAssets
{
    juce::MemoryBlock wav;
    tonedial::AssetCatalogue catalogue;
    inline static ClickAssets* current = nullptr;

    explicit ClickAssets(int length = 64)
    {
        juce::AudioBuffer<float> click(1, length);
        for (int i = 0; i < length; ++i)
            click.setSample(0, i, 0.5f);
        {
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer(
                format.createWriterFor(new juce::MemoryOutputStream(wav, false), 44100.0, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer(click, 0, length);
        }
        current = this;
        catalogue.getNamedResource = [](const char*, int& size) noexcept -> const char*
        {
            size = (int)current->wav.getSize();
            return static_cast<const char*>(current->wav.getData());
        };
        catalogue.namedResourceList = names;
        catalogue.namedResourceListSize = 6;
    }
    static constexpr const char* names[] = {"Metronome1_click_wav",  "Metronome1_accent_wav", "Metronome2_click_wav",
                                            "Metronome2_accent_wav", "Metronome3_click_wav",  "Metronome3_accent_wav"};
};

// Runs the engine for `total` samples in blocks and returns the sample index of every click start.
std::vector<long> clickStarts(MetronomeEngine& engine, long total, int block)
{
    std::vector<long> starts;
    juce::AudioBuffer<float> buffer(1, block);
    float previous = 0.0f;
    for (long done = 0; done < total; done += block)
    {
        buffer.clear();
        engine.render(buffer);
        for (int i = 0; i < block; ++i)
        {
            const float x = buffer.getSample(0, i);
            if (x > 1e-6f && previous <= 1e-6f)
                starts.push_back(done + i);
            previous = x;
        }
    }
    return starts;
}

// Renders `total` samples in blocks whose lengths cycle through `lengths`, and returns the sample index
// of every onset (the output rising through half the click's level).
std::vector<long> onsets(MetronomeEngine& engine, long total, const std::vector<int>& lengths, int& heapCalls)
{
    std::vector<long> starts;
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    juce::AudioBuffer<float> scratch(2, longest);
    float previous = 0.0f;
    heapCalls = 0;
    long done = 0;
    for (size_t b = 0; done < total; ++b)
    {
        const int n = (int)std::min<long>(lengths[b % lengths.size()], total - done);
        juce::AudioBuffer<float> block(scratch.getArrayOfWritePointers(), 2, n);
        block.clear();
        {
            const HeapCallCounter heap;
            engine.render(block);
            heapCalls += heap.calls();
        }
        for (int i = 0; i < n; ++i)
        {
            const float x = block.getSample(0, i);
            if (x > 0.25f && previous <= 0.25f)
                starts.push_back(done + i);
            previous = x;
        }
        done += n;
    }
    return starts;
}
} // namespace

// However many clicks fall into one block, each starts at its own sample: the onsets of the rendered
// output lie on the ideal grid (the first on the first block's last sample), none is missing, and
// rendering allocates nothing. Block lengths run from 1 to 8192, fixed and changing from block to
// block, at the fastest clicks the popup offers (300 BPM in sixteenths) and slower ones.
TEST(MetronomeEngine, EveryClickSoundsAtItsOwnSampleAtAnyBlockLength)
{
    const struct
    {
        int bpm;
        MetronomeEngine::NoteValue noteValue;
        int clicksPerBeat;
        double rate;
    } tempos[] = {
        {300, MetronomeEngine::sixteenths, 4, 44100.0},
        {300, MetronomeEngine::triplets, 3, 48000.0},
        {137, MetronomeEngine::eighths, 2, 96000.0},
        {40, MetronomeEngine::quarters, 1, 44100.0},
    };
    const std::vector<std::vector<int>> blockLengths = {
        {1}, {7}, {441}, {2205}, {4096}, {6144}, {8192}, {8192, 1, 3000, 17, 4096, 512, 2205, 2206, 6144, 64},
    };
    for (const auto& tempo : tempos)
        for (const auto& lengths : blockLengths)
        {
            ClickAssets assets;
            MetronomeEngine engine(assets.catalogue);
            engine.setSampleRate(tempo.rate);
            engine.requestedBpm.store(tempo.bpm);
            engine.requestedNoteValue.store(tempo.noteValue);
            engine.startPlaying();
            const long total = (long)(20.0 * tempo.rate);
            int heapCalls = 0;
            const auto starts = onsets(engine, total, lengths, heapCalls);

            const double spacing = 60.0 / (tempo.bpm * tempo.clicksPerBeat) * tempo.rate;
            // The first click starts on the first block's last sample; the five-point interpolation that
            // brings it to the host rate delays its rise by two to three samples of the file's rate.
            const long firstStart = lengths[0] - 1;
            const long latestRise = firstStart + (long)std::ceil(3.0 * tempo.rate / 44100.0);
            const long lastIdeal = total - 200; // onsets near the end may not have risen yet
            const auto expected = (size_t)((double)(lastIdeal - latestRise) / spacing) + 1;
            const auto where = "block lengths from " + std::to_string(lengths[0]) + " (" +
                               std::to_string(lengths.size()) + " kinds), " + std::to_string(tempo.bpm) + " BPM, " +
                               std::to_string(tempo.clicksPerBeat) + " a beat";
            EXPECT_EQ(heapCalls, 0) << where;
            ASSERT_GE(starts.size(), expected) << where;
            ASSERT_FALSE(starts.empty());
            EXPECT_GE(starts[0], firstStart) << where;
            EXPECT_LE(starts[0], latestRise) << where;
            for (size_t k = 0; k < expected; ++k)
                ASSERT_LE(std::abs((double)(starts[k] - starts[0]) - (double)k * spacing), 1.0)
                    << where << ", click " << k;
        }
}

TEST(MetronomeEngine, ClicksLieOnTheirIdealPlacesForTenMinutes)
{
    for (const int block : {64, 441, 512, 1024})
    {
        ClickAssets assets;
        MetronomeEngine engine(assets.catalogue);
        engine.setSampleRate(44100.0);
        engine.requestedBpm.store(130);
        engine.startPlaying();
        const auto starts = clickStarts(engine, 44100L * 600, block);
        ASSERT_GT(starts.size(), 1000u);
        const double spacing = 60.0 / 130.0 * 44100.0;
        for (size_t k = 0; k < starts.size(); ++k)
            ASSERT_LE(std::abs((double)(starts[k] - starts[0]) - k * spacing), 1.0)
                << "block " << block << " click " << k;
        // The first click starts on the first block's last sample; the five-point interpolation that
        // brings the click to the host rate delays what is heard of it by two samples.
        constexpr int interpolationDelay = 2;
        EXPECT_EQ(starts[0], block - 1 + interpolationDelay);
    }
}

// Sixteenths at 120 bpm lie 5512.5 samples apart, less than a sound of 8000: the accent's tail sounds
// on under the first click, and each click's own tail until the next click of the same sound. From the
// first start on, nothing falls silent, whatever the block length.
TEST(MetronomeEngine, ASoundsTailPlaysOnUnderTheNextClick)
{
    constexpr int soundLength = 8000;
    constexpr int interpolationDelay = 2, edge = 4;
    for (const int block : {256, 441, 1024})
    {
        ClickAssets assets(soundLength);
        MetronomeEngine engine(assets.catalogue);
        engine.setSampleRate(44100.0);
        engine.requestedBpm.store(120);
        engine.requestedNoteValue.store(MetronomeEngine::sixteenths);
        engine.startPlaying();
        std::vector<float> out;
        juce::AudioBuffer<float> buffer(1, block);
        while (out.size() < 3 * soundLength)
        {
            buffer.clear();
            engine.render(buffer);
            out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + block);
        }
        const int first = block - 1 + interpolationDelay;
        const int secondClick = first + 5513; // the first 16th, after the accent
        const int thirdClick = first + 11025; // the same sound again: it restarts here
        for (int i = first + edge; i < first + 2 * soundLength; ++i)
        {
            if (std::abs(i - thirdClick) <= edge)
                continue;
            ASSERT_GE(out[(size_t)i], 0.5f - 1e-3f) << "block " << block << " sample " << i;
        }
        for (int i = secondClick + edge; i < first + soundLength - edge; ++i)
            ASSERT_NEAR(out[(size_t)i], 1.0f, 1e-3f) << "block " << block << " sample " << i;
    }
}

TEST(MetronomeEngine, EighthsAccentOnlyTheFirstClickOfTheBar)
{
    ClickAssets assets;
    MetronomeEngine engine(assets.catalogue);
    engine.setSampleRate(44100.0);
    engine.requestedBpm.store(120);
    engine.requestedNoteValue.store(MetronomeEngine::eighths);
    engine.startPlaying();
    juce::AudioBuffer<float> buffer(1, 441);
    int beatFlags = 0, accentFlags = 0, clicks = 0;
    for (int b = 0; b < 200; ++b) // two seconds: one bar of 4/4 at 120
    {
        buffer.clear();
        engine.render(buffer);
        if (buffer.getMagnitude(0, 441) > 0.25f)
            ++clicks;
        beatFlags += engine.clickFlag.exchange(false) ? 1 : 0;
        accentFlags += engine.accentFlag.exchange(false) ? 1 : 0;
    }
    EXPECT_EQ(clicks, 8);
    EXPECT_EQ(accentFlags, 1);
    EXPECT_EQ(beatFlags, 3);
}

TEST(MetronomeEngine, TapTempoAndTrainer)
{
    ClickAssets assets;
    MetronomeEngine engine(assets.catalogue);
    engine.setSampleRate(44100.0);
    juce::AudioBuffer<float> block(1, 441);
    for (int tap = 0; tap < 3; ++tap)
    {
        engine.tap();
        for (int i = 0; i < 50; ++i) // 22050 samples between taps
            engine.processTapTempo(block);
    }
    EXPECT_EQ(engine.getBpm(), 120);

    engine.endTapSeries();
    engine.requestedBpm.store(290);
    engine.trainerEnabled.store(true);
    engine.trainerIncrease.store(10);
    engine.trainerEveryBars.store(2);
    engine.startPlaying();
    juce::AudioBuffer<float> buffer(1, 512);
    for (int i = 0; i < 44100 * 8 / 512; ++i)
    {
        buffer.clear();
        engine.render(buffer);
    }
    EXPECT_EQ(engine.getBpm(), 300);
}

TEST(MetronomeEngine, EachNoteValueDividesTheBeatEvenly)
{
    // At 60 BPM a beat is one second: 44100 samples split into equal clicks.
    const std::pair<MetronomeEngine::NoteValue, int> clicksPerBeat[] = {{MetronomeEngine::quarters, 1},
                                                                        {MetronomeEngine::eighths, 2},
                                                                        {MetronomeEngine::sixteenths, 4},
                                                                        {MetronomeEngine::triplets, 3}};
    for (const auto& [noteValue, perBeat] : clicksPerBeat)
    {
        ClickAssets assets;
        MetronomeEngine engine(assets.catalogue);
        engine.setSampleRate(44100.0);
        engine.requestedBpm.store(60);
        engine.requestedNoteValue.store(noteValue);
        engine.startPlaying();
        const auto starts = clickStarts(engine, 4L * 44100 + 512, 512); // one bar of 4/4
        ASSERT_EQ(starts.size(), (size_t)(4 * perBeat + 1)) << "note value " << noteValue;
        const double spacing = 44100.0 / perBeat;
        for (size_t k = 0; k < starts.size(); ++k)
            EXPECT_LE(std::abs((double)(starts[k] - starts[0]) - k * spacing), 1.0)
                << "note value " << noteValue << " click " << k;
    }
}

TEST(MetronomeEngine, AccentsFollowTheDotsAndTheBarLength)
{
    ClickAssets assets;
    MetronomeEngine engine(assets.catalogue);
    engine.setSampleRate(44100.0);
    engine.requestedBpm.store(120);
    engine.requestedBeats.store(3);
    engine.accents[0].store(false);
    engine.accents[2].store(true);
    engine.startPlaying();
    juce::AudioBuffer<float> buffer(1, 441);
    std::vector<std::pair<int, bool>> beats; // (beat in the bar, accented)
    for (int b = 0; b < 300; ++b)            // three seconds: two bars of 3/4 at 120
    {
        buffer.clear();
        engine.render(buffer);
        if (engine.accentFlag.exchange(false))
            beats.emplace_back(engine.publishedBeat.load(), true);
        if (engine.clickFlag.exchange(false))
            beats.emplace_back(engine.publishedBeat.load(), false);
    }
    const std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, true},
                                                     {0, false}, {1, false}, {2, true}};
    EXPECT_EQ(beats, expected);
}

TEST(MetronomeEngine, TheTrainerRaisesTheTempoEveryGivenBars)
{
    ClickAssets assets;
    MetronomeEngine engine(assets.catalogue);
    engine.setSampleRate(44100.0);
    engine.requestedBpm.store(120);
    engine.setTrainerEnabled(true);
    engine.trainerIncrease.store(10);
    engine.trainerEveryBars.store(2);
    engine.startPlaying();
    // Two bars of 4/4 at 120, two at 130, then 140: the clicks' spacing follows.
    const auto starts = clickStarts(engine, 44100L * 9, 64);
    ASSERT_GE(starts.size(), 18u);
    for (size_t k = 0; k + 1 < 18; ++k)
    {
        const int bpm = k < 8 ? 120 : k < 16 ? 130 : 140;
        EXPECT_NEAR((double)(starts[k + 1] - starts[k]), 60.0 / bpm * 44100.0, 1.0) << "click " << k;
    }
}
