/*
 * Measures a frequency in semitones from the reference, then splits that into the nearest note and
 * a remainder that sets the needle.
 */
#include "tools/tuner/TunerReading.h"

#include <cmath>

namespace tuner
{
namespace
{
constexpr int semitonesFromLowestNoteToA = 41; // E three octaves and five semitones below A
}

Reading readPitch(float frequency, float referencePitch)
{
    Reading r;
    const float x = 12.0f * std::log2(frequency / referencePitch);
    const float semis = std::round(x);
    r.semitoneFraction = x - semis;
    r.noteIndex = (static_cast<int>(semis) + semitonesFromLowestNoteToA) % 12;
    // The sum is tested because a remainder can hide its sign: -12 % 12 is 0, which would show E.
    if (static_cast<int>(semis) + semitonesFromLowestNoteToA < 0)
        r.noteIndex = -1;
    r.needle = static_cast<int>(std::round(r.semitoneFraction * diodesPerSemitone));
    if (r.needle > needleRange)
        r.needle = needleRange;
    if (r.needle < -needleRange)
        r.needle = -needleRange;
    return r;
}
} // namespace tuner
