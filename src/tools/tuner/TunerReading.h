#pragma once
// What the tuner shows for a pitch: the note (0 "E" .. 11 "D#", so that 5 is "A"), the deviation from
// it in semitones (-0.5 .. 0.5) and the needle's diode offset (-10 .. 10, one diode per 5 cents).
#include <array>

namespace tuner
{
inline constexpr std::array<const char*, 12> noteNames{"E", "F", "F#", "G", "G#", "A", "A#", "B", "C", "C#", "D", "D#"};
inline constexpr int needleRange = 10;
inline constexpr float diodesPerSemitone = 20.0f;

struct Reading
{
    int noteIndex = -1; // negative: more than 41.5 semitones below the reference, nothing to show
    float semitoneFraction = 0.0f;
    int needle = 0;
};

// frequency and reference in Hz, both positive. Halves round away from zero, so a pitch exactly
// between two notes shows the upper one with the needle at its left end.
Reading readPitch(float frequency, float referencePitch);
} // namespace tuner
