#pragma once
// The figures by which a voice's network is judged against its circuit. All signals at 96 kHz.

#include "network_runner.h"
#include "voice_table.h"

#include <vector>

namespace voices
{

// Sum of squared differences over the sum of squares of the target.
double errorToSignal(const std::vector<float>& output, const std::vector<float>& target);

// Peak magnitude in dBFS after removing the mean.
double peakAfterDcDb(const std::vector<float>& x);

// Share of the energy (dB) that lies off the harmonics of `hz` in the signal's last 1.37 s (DC
// excluded): what aliasing and noise add to a sine through a nonlinearity. Needs 2^17 samples.
double offHarmonicDb(const std::vector<float>& x, double hz);

// Harmonic share (dB): energy off the fundamental of a steady sine over all energy. Rises with drive.
double distortionDb(const std::vector<float>& x, double hz);

// A sine at `hz` with `peak` amplitude for `seconds`.
std::vector<float> sine(double hz, double peak, double seconds);

// The voice's network inputs for a guitar signal at one knob position, and the gain that position selects.
struct FixedKnobInputs
{
    std::vector<float> signal, knob;
    float gain;
};
FixedKnobInputs fixedKnobInputs(const VoiceTable& voice, const std::vector<float>& guitar, float position);

} // namespace voices
