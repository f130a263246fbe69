#pragma once
// The metronome's sound engine: one of three click sounds (a click and an accent each), placed with
// sub-sample accuracy carried from block to block, every click at its own sample however many fall
// into one block, with subdivisions, accents, a speed trainer, tap tempo and a volume ramped linearly
// across each block. Used only under the standalone wrapper.
//
// Threads: `render` and `processTapTempo` run on the audio thread and allocate nothing: all three
// sounds are decoded and resampled beforehand (construction, `setSampleRate`), so a change of sound
// is only a change of index. The editor writes the requested values and flags (all atomics) on the
// message thread; the fields without "requested" are the audio thread's own.
#include "core/product/AssetCatalogue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>

class MetronomeEngine
{
public:
    static constexpr int numSounds = 3;
    static constexpr int maxBeats = 13;
    static constexpr int lowestBpm = 40, highestBpm = 300;
    static constexpr int tapHistorySize = 5;
    static constexpr int minimumTaps = 2;

    enum NoteValue
    {
        quarters = 0,
        eighths = 1,
        sixteenths = 2,
        triplets = 3
    };

    explicit MetronomeEngine(const tonedial::AssetCatalogue& assets);

    // Preparing thread: resamples every sound to the host rate.
    void setSampleRate(double rate);
    void render(juce::AudioBuffer<float>& buffer) noexcept;
    void processTapTempo(const juce::AudioBuffer<float>& buffer) noexcept;

    bool isPlaying() const noexcept { return playing.load(); }
    bool isTapMode() const noexcept { return tapMode.load(); }
    int getBpm() const noexcept { return requestedBpm.load(); }

    // Message thread: starting and stopping reset the counters as a fresh bar.
    void startPlaying() noexcept;
    void stopPlaying() noexcept;
    // Message thread: switches the speed trainer, counting its bars afresh when it comes on.
    void setTrainerEnabled(bool on) noexcept;
    // Message thread: one tap of tap tempo.
    void tap() noexcept;
    void endTapSeries() noexcept;

    std::atomic<int> requestedBpm{60}, requestedBeats{4}, requestedNoteValue{quarters}, requestedSound{0};
    std::atomic<float> requestedGainDb{0.0f};
    std::array<std::atomic<bool>, maxBeats> accents{};
    std::atomic<bool> trainerEnabled{false};
    std::atomic<int> trainerIncrease{10}, trainerEveryBars{1};
    std::atomic<int> tapCount{0};

    // Read and cleared by the editor's manager.
    std::atomic<bool> bpmChangedForUi{false}, clickFlag{false}, accentFlag{false};
    std::atomic<int> publishedBeat{0};

private:
    struct Sound
    {
        juce::AudioBuffer<float> click, accent; // as read from the files
        double clickFileRate = 44100.0, accentFileRate = 44100.0;
        juce::AudioBuffer<float> clickAtHostRate, accentAtHostRate; // what plays
    };

    static void resampleClick(juce::AudioBuffer<float>& destination, double ratio,
                              const juce::AudioBuffer<float>& source);
    void recomputeSpacing() noexcept;
    // The bar, trainer and subdivision counters back to a fresh bar.
    void resetCounters() noexcept;
    static void playFrom(const juce::AudioBuffer<float>& sample, int& position, juce::AudioBuffer<float>& buffer,
                         int offset, int count) noexcept;
    // The spacing to the click after the one just placed, carrying the fractions of a sample.
    int decideSpacing() noexcept;
    // Continues every sound still ringing over `count` samples from `offset`.
    void playTails(juce::AudioBuffer<float>& buffer, int offset, int count) noexcept;
    // Counts, accents and starts one click.
    void startClick() noexcept;
    int subdivisionsPerBeat() const noexcept;

    std::array<Sound, numSounds> sounds;
    double hostRate = 44100.0;
    std::atomic<bool> playing{false}, startNow{false}, tapMode{false}, tapPending{false}, tapCounting{false};
    std::atomic<bool> recompute{false};

    int noteValue = quarters, bpm = 60, beats = 4, sound = 0;
    int clickPlayPosition = 0, accentPlayPosition = 0;
    int samplesPerClick = 0;
    float samplesPerClickFraction = 0.0f;
    std::atomic<int> samplesSinceClick{0}; // from the last click's start to the end of the last block
    std::atomic<float> fractionAccumulator{0.0f};
    float gainDb = 0.0f, previousGainDb = 0.0f;
    std::atomic<int> beatIndex{0}, trainerBarCount{0}, trainerClickCount{0};
    std::atomic<int> eighthCount{0}, sixteenthCount{0}, tripletCount{0};
    int nextSpacing = 1; // samples from the last click to the next one
    bool clickSounding = false, accentSounding = false;
    bool resetPlayPositions = false;

    std::array<std::atomic<int>, tapHistorySize> tapHistory{};
    std::atomic<int> tapsAveraged{1};
    int samplesSinceTap = 0;
};
