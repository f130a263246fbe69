#pragma once
// What the stress tests share: the three products by name, a prepared instance, rendering a signal in
// a repeating pattern of block lengths, test tones and the measures that judge the output.
#include "processor/TonedialProcessorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace stress
{
struct Product
{
    const char* name;
    std::function<juce::AudioProcessor*()> create;
};

// Kelvor, QLX and Ostrel, through the entry points their bundles hand to a host.
const std::vector<Product>& products();

struct Layout
{
    int inputs;
    int outputs;
    std::string name() const { return std::to_string(inputs) + "x" + std::to_string(outputs); }
};
inline constexpr Layout everyLayout[] = {{1, 1}, {2, 2}, {1, 2}};

// A new instance of the product with the layout, prepared as a host would.
std::unique_ptr<TonedialProcessorBase> makePrepared(const Product& product, Layout layout, double rate,
                                                    int preparedBlock);

// Runs the buffer through in blocks whose lengths cycle through the pattern (a zero-length block is
// passed on as one). `beforeBlock`, when given, is called with the start sample of each block.
void render(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, std::span<const int> pattern,
            const std::function<void(int)>& beforeBlock = {});

// A steady 110 Hz sine on every channel: a held note whose own spectrum stays far below any click band.
juce::AudioBuffer<float> heldNote(int channels, int samples, double rate, float peak = 0.3f);
// Decaying 110 Hz plucks every half second: level changes for the gate, the amp and the effects.
juce::AudioBuffer<float> plucks(int channels, int samples, double rate, float peak = 0.35f);

bool allFinite(const juce::AudioBuffer<float>& buffer);
// Energy of the difference over the energy of the reference, over every channel.
double errorToSignal(const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other);

void setParameter(juce::AudioProcessor& processor, const juce::String& id, float plainValue);
} // namespace stress
