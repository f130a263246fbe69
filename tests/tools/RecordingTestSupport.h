#pragma once
// Small helpers for the recorder's tests: a take of two different sines, and a check that sox reads a
// file back.
#include <juce_audio_formats/juce_audio_formats.h>

namespace recordingtest
{
constexpr double sampleRate = 48000.0;
constexpr double leftHz = 440.0, rightHz = 1000.0;
constexpr float amplitude = 0.5f;
constexpr int takeSamples = 24000;
constexpr int writerBlockFrames = 480; // what the take writer hands over at a time

// Writes a 16-bit WAV: a sine of leftHz on the left and of rightHz on the right, `amplitude` each.
inline void writeStereoTake(const juce::File& file)
{
    juce::AudioBuffer<float> take(2, takeSamples);
    for (int i = 0; i < takeSamples; ++i)
    {
        take.setSample(0, i, amplitude * (float)std::sin(juce::MathConstants<double>::twoPi * leftHz * i / sampleRate));
        take.setSample(1, i,
                       amplitude * (float)std::sin(juce::MathConstants<double>::twoPi * rightHz * i / sampleRate));
    }
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), sampleRate, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer(take, 0, takeSamples);
}

// sox's own report on the file's channels, or empty when sox cannot read it (or is missing).
inline juce::String soxChannels(const juce::File& file)
{
    juce::ChildProcess sox;
    if (!sox.start(juce::StringArray{"soxi", "-c", file.getFullPathName()}))
        return {};
    const auto out = sox.readAllProcessOutput().trim();
    return sox.getExitCode() == 0 ? out : juce::String();
}

inline bool soxAvailable()
{
    juce::ChildProcess probe;
    return probe.start(juce::StringArray{"soxi"}) && (probe.readAllProcessOutput(), true);
}

// Amplitude of the frequency's component in channel 0 (a single-bin discrete Fourier transform).
inline double componentAmplitude(const juce::AudioBuffer<float>& buffer, double hz, double rate)
{
    double re = 0.0, im = 0.0;
    const int n = buffer.getNumSamples();
    for (int i = 0; i < n; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * hz * i / rate;
        re += buffer.getSample(0, i) * std::cos(phase);
        im += buffer.getSample(0, i) * std::sin(phase);
    }
    return 2.0 * std::sqrt(re * re + im * im) / n;
}
} // namespace recordingtest
