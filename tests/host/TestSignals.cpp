/*
 * Loads plug-in bundles for the host tests and makes and measures the signals they play. Tests
 * feed an impulse or a sine to a loaded plug-in or write it to a file, and find a delayed impulse
 * again with peakIndex.
 */
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace tonedial::host::testing
{

juce::File fixtureBundle()
{
    return juce::File(TONEDIAL_FIXTURE_BUNDLE);
}

std::unique_ptr<HostedPlugin> loadOrFail(const juce::File& bundle, double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = session().load(bundle, sampleRate, blockSize, error);
    // EXPECT records the failure but does not leave the function, so callers still get the null
    // pointer and must check it.
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

juce::AudioBuffer<float> impulse(int channels, int length, int at, float amplitude)
{
    juce::AudioBuffer<float> buffer(channels, length);
    // JUCE leaves new buffer memory unset. `at` must lie within 0 to length - 1.
    buffer.clear();
    for (int channel = 0; channel < channels; ++channel)
        buffer.setSample(channel, at, amplitude);
    return buffer;
}

juce::AudioBuffer<float> sine(int channels, int length, double frequency, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer(channels, length);
    for (int index = 0; index < length; ++index)
    {
        const auto value = amplitude * std::sin(juce::MathConstants<double>::twoPi * frequency * index / sampleRate);
        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample(channel, index, static_cast<float>(value));
    }
    return buffer;
}

int peakIndex(const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer(channel);
    const auto* end = samples + buffer.getNumSamples();
    // Equal magnitudes give the earliest index; an empty buffer gives 0.
    return static_cast<int>(std::max_element(samples, end, [](float a, float b) { return std::abs(a) < std::abs(b); }) -
                            samples);
}

} // namespace tonedial::host::testing
