#include "tools/metronome/MetronomeEngine.h"

#include <gtest/gtest.h>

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
} // namespace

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
