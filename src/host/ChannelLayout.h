#pragma once

// The channel configurations a guitar plug-in is hosted in: Mono (one in, one out), Stereo (two in, two
// out) and Mono to Stereo (one in, two out).

#include <juce_audio_processors/juce_audio_processors.h>

namespace tonedial::host
{

enum class ChannelLayout
{
    mono,
    stereo,
    monoToStereo
};

// "Mono", "Stereo" or "Mono to Stereo".
juce::String nameOf(ChannelLayout layout);

// The main input and output buses of the layout.
juce::AudioProcessor::BusesLayout busesLayoutOf(ChannelLayout layout);

} // namespace tonedial::host
