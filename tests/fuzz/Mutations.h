#pragma once
// Damage that looks like what reaches a plug-in from outside: a real project with values, elements and
// module states changed, moved, cut short or nested without end, and sound files whose headers lie.
// Random bytes alone are refused at the first tag; these keep enough of the real thing to get past it.
#include <juce_audio_formats/juce_audio_formats.h>

#include <random>

namespace fuzz
{
using Random = std::mt19937_64;

// One to four changes to a project's document, its module states and its embedded impulse response.
void mutateProject(juce::XmlElement& project, Random& random);

// One to four changes to a sound file's bytes: header fields set to edge values, chunks cut or
// lengthened, bytes flipped, the file cut short.
void mutateSoundFile(juce::MemoryBlock& file, Random& random);

// A few changes to the bytes of a stored block (a cut, flipped bytes): for what must survive raw damage.
void mutateBytes(juce::MemoryBlock& bytes, Random& random);

// Sound files of the forms users load: mono and stereo, 16-, 24- and 32-bit, integer and float,
// WAV and AIFF, each with a short decaying impulse response.
std::vector<juce::MemoryBlock> soundFileSeeds();
} // namespace fuzz
