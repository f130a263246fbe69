#pragma once

// Renders a WAV file through a product's VST3 bundle, offline, as a host exports a track.
//
// A mono file runs in Mono to Stereo, a stereo file in Stereo; the output file is 32-bit floating-point WAV
// at the render rate, as long as the input, with the plug-in's latency left in. Runs on the calling thread,
// which becomes JUCE's message thread.

#include <juce_core/juce_core.h>

#include <optional>

namespace tonedial::host
{

struct RenderRequest
{
    juce::File bundle;
    juce::File input;
    juce::File output;
    std::optional<double> sampleRate; // Hz; the input's own rate when absent, else the input is resampled
    int blockSize = 512;              // samples
};

// What went wrong, as one line for the user; empty when the render succeeded.
juce::String renderFile(const RenderRequest& request);

// Why `input` cannot be rendered, as one line for the user; empty when it is a readable audio file.
juce::String checkInputFile(const juce::File& input);

// The bundle "Tonedial <Product>.vst3" in `pluginsFolder`, matching the product's name in any letter case.
std::optional<juce::File> findProductBundle(const juce::File& pluginsFolder, const juce::String& product);

} // namespace tonedial::host
