/*
 * Writes a sample buffer to disk as 32-bit WAV, replacing the file and reporting failure as false.
 */
#include "WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tonedial::host
{

bool writeFloatWav(const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    constexpr int floatBits = 32;
    // JUCE opens an existing file for appending, so without this the new audio would follow the
    // old contents.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
        stream.get(), sampleRate, static_cast<unsigned int>(samples.getNumChannels()), floatBits, {}, 0));
    if (writer == nullptr)
        return false;
    juce::ignoreUnused(stream.release()); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
}

} // namespace tonedial::host
