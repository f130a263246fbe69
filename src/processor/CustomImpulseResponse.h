#pragma once
// A user's own cabinet impulse response: its file path, samples and sample rate, and how it travels
// inside the plug-in state (a one-channel 32-bit float WAV file as base-64 text). Message thread.
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

// Set by a failed load; the editor's timer reports and clears them.
struct CustomIrErrors
{
    std::atomic<bool> fileMissing{false};    // no file, or no reader for it
    std::atomic<bool> fileUnreadable{false}; // the samples could not be read or make no sense
    std::atomic<bool> fileTooLong{false};    // longer than longestSeconds
    void clear() noexcept
    {
        fileMissing.exchange(false);
        fileUnreadable.exchange(false);
        fileTooLong.exchange(false);
    }
};

struct CustomImpulseResponse
{
    static constexpr double longestSeconds = 15.0;
    static constexpr double lowestRate = 1000.0;
    static constexpr double highestRate = 768000.0;
    // The stored form holds at most a second of one channel of 32-bit samples (3 MB at the highest
    // rate); a claimed size beyond this is damage.
    static constexpr size_t mostStoredBytes = 16u << 20;

    juce::String path;
    juce::AudioBuffer<float> samples; // one or two channels, at most one second
    double sampleRate = 0.0;

    // Reads the file (at most its first second, its first two channels). On failure sets one error
    // flag and leaves this impulse response as it was.
    bool load(const juce::String& filePath, juce::AudioFormatManager& formats, CustomIrErrors& errors);

    static juce::String encode(const juce::AudioBuffer<float>& buffer, double sampleRate);
    // An empty buffer for text that is not a sound one-channel float WAV of a possible rate.
    static juce::AudioBuffer<float> decode(const juce::String& text, double targetSampleRate);
    static void resample(const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out, double ratio);

    static bool isPlausibleRate(double rate) noexcept { return rate >= lowestRate && rate <= highestRate; }
};
