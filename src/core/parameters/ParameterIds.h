#pragma once
// Host parameter IDs with their version hints, shared by every part that looks a parameter up.
#include <juce_audio_processors/juce_audio_processors.h>

namespace tonedial::ids
{
inline const juce::ParameterID inputVolume{"Input-Volume", 1};
inline const juce::ParameterID outputVolume{"Output-Volume", 1};
inline const juce::ParameterID gateEnable{"Gate-Enable", 1};
inline const juce::ParameterID gateThreshold{"Gate-Threshold", 1};
inline const juce::ParameterID power{"Bypass", 2}; // shown to the host as "Power"
inline const juce::ParameterID dspQuality{"DSP-Quality", 3};
inline const juce::ParameterID ampGain{"Amp-Gain", 1};
inline const juce::ParameterID channel{"Channel", 1};
inline const juce::ParameterID mode{"mode", 1};
inline const juce::ParameterID reverbOn{"reverbOn", 1};
inline const juce::ParameterID reverbLevel{"reverb", 1};
inline const juce::ParameterID reverbSize{"reverbSize", 1};
} // namespace tonedial::ids
