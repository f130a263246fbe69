#include "tools/metronome/MetronomeEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A catalogue with one short click WAV for every name: a 64-sample burst, 44.1 kHz, 16-bit.
struct ClickAssets
{
    juce::MemoryBlock wav;
    tonedial::AssetCatalogue catalogue;
    inline static ClickAssets* current = nullptr;

    ClickAssets()
    {
        juce::AudioBuffer<float> click(1, 64);
        for (int i = 0; i < 64; ++i)
            click.setSample(0, i, 0.5f);
        {
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer(
                format.createWriterFor(new juce::MemoryOutputStream(wav, false), 44100.0, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer(click, 0, 64);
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
