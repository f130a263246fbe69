#pragma once
// The reference amp: one voice's circuit, oversampled 8 times around the engine's 96 kHz rate.
//
//   ReferenceAmp amp(*findVoice("kelvor_nopedal"));
//   std::vector<float> out = amp.render(signal, knob);
//
// `signal` and `knob` are exactly the network's two inputs at 96 kHz: the guitar times the gain the
// knob selects, and the knob value. Every render starts from the circuit's idle state. Offline only.

#include "voice_table.h"

#include <string>
#include <vector>

namespace voices
{

constexpr double engineRate = 96000.0;

class ReferenceAmp
{
public:
    explicit ReferenceAmp(const VoiceTable& voice);

    std::vector<float> render(const std::vector<float>& signal, const std::vector<float>& knob) const;

private:
    const VoiceTable& voice;
};

// The network's inputs for a guitar signal and a knob position (0..1) per sample: applies the
// voice's gain and knob ranges the way the engine does.
void voiceInputs(const VoiceTable& voice, const std::vector<float>& guitar, const std::vector<float>& position,
                 std::vector<float>& signal, std::vector<float>& knob);

// Eight hex digits that change whenever the voice's circuit output changes (its table or the circuit
// code): a hash of its response to a short sweep at two knob positions. Names cached targets and
// training checkpoints, so that nothing trained on an older circuit is mistaken for current.
std::string circuitFingerprint(const VoiceTable& voice);

} // namespace voices
