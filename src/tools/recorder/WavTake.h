#pragma once
// The temporary take's file format: a canonical 16-bit PCM WAV file (a 44-byte header, then the
// interleaved little-endian samples), whose header the recorder rewrites as the take grows, so that
// the file can be read at any moment of a take, also after the program died in it.
#include <juce_core/juce_core.h>

namespace wavtake
{
constexpr int headerBytes = 44;
constexpr int bytesPerSample = 2;
// The RIFF sizes are 32-bit: a take stops before its data would pass this.
constexpr juce::int64 maximumDataBytes = 0xFFFFFFFFLL - headerBytes;

// The header of a take of `frames` frames.
juce::MemoryBlock header(double sampleRate, int numChannels, juce::int64 frames);

struct Layout
{
    double sampleRate = 0.0;
    int numChannels = 0;
    juce::int64 framesInHeader = 0; // what the header says
    juce::int64 framesOnDisk = 0;   // whole frames the file holds after the header
    bool valid = false;             // a header of this format
};
// Reads a take's header and length; invalid for any other file.
Layout inspect(const juce::File& file);

// Makes the header say every whole frame the file holds and cuts a partial last frame off. Returns
// the frames the file then holds, or -1 when it is not a take or cannot be written.
juce::int64 repair(const juce::File& file);
} // namespace wavtake
