#pragma once
// Training and held-out material for one voice: the network's inputs and the reference circuit's
// output, phrase by phrase. Targets are rendered once (each phrase from the circuit's idle state, in
// parallel) and cached beside the guitar set.
//
//   GuitarSet train = loadGuitarSet(folder, "train");      // written by data/render_guitar_set.py
//   VoiceData data = voiceData(voice, train, cacheFolder, threads);

#include "voice_table.h"

#include <optional>
#include <string>
#include <vector>

namespace voices
{

struct GuitarSet
{
    std::string name;
    std::vector<float> audio;         // engine input, 96 kHz
    std::vector<float> knobPosition;  // 0..1 per sample; empty for the held-out set
    std::vector<size_t> phraseStarts; // sample index of each phrase, ascending
};

GuitarSet loadGuitarSet(const std::string& folder, const std::string& name);

struct VoiceData
{
    std::vector<float> signal, knob, target;
    std::vector<size_t> phraseStarts;
};

// Hard playing cut to silence: for every second phrase of `train`, its loudest 0.3 s brought up to the
// set's own peak (the pre-clipper's ceiling), then 1 s of nothing, the knob resting high. Each is a
// phrase of its own, rendered from idle like the others, so a network learns to fall silent after it.
GuitarSet abuseSet(const GuitarSet& train);

// `first` followed by `second`, the phrase starts of `second` shifted behind `first`.
VoiceData concatenated(VoiceData first, const VoiceData& second);

// With `fixedPosition`, the knob rests there; otherwise it follows the set's trajectory.
VoiceData voiceData(const VoiceTable& voice, const GuitarSet& set, std::optional<float> fixedPosition,
                    const std::string& cacheFolder, int threads);

std::vector<float> readFloatFile(const std::string& path);
void writeFloatFile(const std::string& path, const std::vector<float>& data);

} // namespace voices
