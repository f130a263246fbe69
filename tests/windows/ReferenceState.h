#pragma once

// The state that the Linux build saves and the Windows build restores, shared by both sides so that they
// change, save, restore and render in the same way.
//
//   Linux:   saveReferenceState (session, linuxBundle, folder, "kelvor");   // folder/kelvor-state.bin
//            auto render = renderWithState (session, linuxBundle, state, input, error);
//            writeSavedParameters (parametersFileIn (folder, "kelvor"), *render);  // and the render, as WAV
//   Windows: renderWithState from the same state and input, compared with both files.
//
// One thread: the one that created the session.

#include "host/HostedPlugin.h"
#include "host/render/WavFile.h"

#include <optional>
#include <vector>

namespace tonedial::windows::testing
{

// A parameter change made before the state is saved; products without the parameter skip it.
struct ParameterChange
{
    const char* id;
    float value; // normalised, 0 to 1
};

// The gate keeps its switch, so that the riff's quiet tails still sound. QLX's "mode" is a choice of four:
// a third selects its second mode.
inline constexpr ParameterChange referenceChanges[] = {
    {"Input-Volume", 0.62f}, {"Amp-Gain", 0.8f}, {"Output-Volume", 0.43f}, {"Gate-Threshold", 0.3f},
    {"Channel", 1.0f},       {"reverbOn", 1.0f}, {"reverb", 0.35f},        {"mode", 1.0f / 3.0f},
};

inline constexpr double referenceRate = 48000.0; // Hz
inline constexpr int referenceBlock = 512;       // samples

// A restored parameter: its VST3 ID, its normalised value, and whether it differs from a new instance's.
struct SavedParameter
{
    juce::String vstId;
    float value = 0.0f;
    bool changed = false;
};

juce::File stateFileIn(const juce::File& folder, const juce::String& product);
juce::File parametersFileIn(const juce::File& folder, const juce::String& product);
juce::File stateRenderIn(const juce::File& folder, const juce::String& product);

// Loads the bundle, makes the reference changes and writes the host state. What went wrong, empty on success.
juce::String saveReferenceState(host::HostSession& session, const juce::File& bundle, const juce::File& folder,
                                const juce::String& product);

// A new instance laid out for the input's channels (mono in, stereo out for one channel), prepared at the
// reference rate and block, restored from `hostState`, then fed `input`; with the instance's parameters
// before and after the restore.
struct StateRender
{
    juce::AudioBuffer<float> output;
    std::vector<host::HostParameter> defaults;
    std::vector<host::HostParameter> restored;
};
std::optional<StateRender> renderWithState(host::HostSession& session, const juce::File& bundle,
                                           const juce::MemoryBlock& hostState, const juce::AudioBuffer<float>& input,
                                           juce::String& error);

// Every parameter's value after the restore, marked "changed" where it differs from a new instance's.
bool writeSavedParameters(const juce::File& file, const StateRender& render);
std::optional<std::vector<SavedParameter>> readSavedParameters(const juce::File& file);

std::optional<juce::AudioBuffer<float>> readWav(const juce::File& file);

// True when no sample reaches -120 dBFS: a product whose voices are not trained yet renders silence, whose
// sound cannot be compared.
bool isSilent(const juce::AudioBuffer<float>& samples);

// The energy of the difference against that of `reference`, over every channel; negative when the two differ
// in shape or the reference is silent.
double errorToSignal(const juce::AudioBuffer<float>& candidate, const juce::AudioBuffer<float>& reference);

} // namespace tonedial::windows::testing
