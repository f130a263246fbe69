#pragma once

// Shared pieces of the host tests: the session, the bundles under test and a few test signals.

#include "host/HostedPlugin.h"

#include <memory>

namespace tonedial::host::testing
{

HostSession& session();

juce::File fixtureBundle();

// Loads a bundle, failing the calling test when it cannot.
std::unique_ptr<HostedPlugin> loadOrFail(const juce::File& bundle, double sampleRate, int blockSize);

// `channels` channels of `length` samples, silent but for `amplitude` at sample `at` of every channel.
juce::AudioBuffer<float> impulse(int channels, int length, int at, float amplitude = 1.0f);

// A sine of `frequency` Hz at `sampleRate`, on every channel.
juce::AudioBuffer<float> sine(int channels, int length, double frequency, double sampleRate, float amplitude);

// The index of the largest magnitude in a channel.
int peakIndex(const juce::AudioBuffer<float>& buffer, int channel);

} // namespace tonedial::host::testing
