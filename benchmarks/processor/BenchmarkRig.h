#pragma once
// What the processor benchmarks share: the products by name, an instance prepared as the figures ask
// (defaults, High quality, mono in and stereo out), and test signals.
#include "processor/TonedialProcessorBase.h"

#include <memory>

namespace bench
{
inline constexpr double sampleRate = 48000.0;

enum class Product
{
    kelvor,
    qlx,
    ostrel
};
const char* productName(Product product);

// A new instance at its defaults with High quality, one input and two outputs, prepared for the block
// at the rate (48 kHz unless given).
std::unique_ptr<TonedialProcessorBase> makeInstance(Product product, int blockLength, double rate = sampleRate);

// The host parameter that changes the amp's voice: Kelvor's pedal, QLX's mode, Ostrel's channel.
juce::String voiceParameter(Product product);

// Fills the buffer with plucked 110 Hz notes (every half second) starting at the sample `from`, at the
// rate (48 kHz unless given).
void fillWithPlucks(juce::AudioBuffer<float>& buffer, long from, double rate = sampleRate);
} // namespace bench
