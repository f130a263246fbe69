#pragma once

// Writes samples as a 32-bit floating-point WAV file, so that a level above full scale survives; an
// existing file is replaced. False when the file cannot be written. Any thread that may touch files.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace tonedial::host
{

bool writeFloatWav(const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);

} // namespace tonedial::host
