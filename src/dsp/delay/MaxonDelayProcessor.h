#pragma once
// tw::MaxonDelayProcessor: Kelvor's echo, the module "Delay" (factory ID 8) in the parallel effect
// section. It is fully wet: the dry signal reaches the output by the parallel dry path, and bypassed
// (after the crossfade) it gives silence.
//
// Host parameters (made by getParameters, kept in the processor's parameter tree):
//   "Delay-On" bool; "Delay-Time" 30..910 ms step 5 (340); "Delay-Feedback" 0..100 % (35), 100 % is a
//   loop gain of 0.81; "Delay-Level" 0..100 (35), 100 is -1 dB; "Delay-Note" 13 note values ("1/8D");
//   "Delay-Sync" bool (off): the note's length at the host tempo replaces the time;
//   "Delay-Ping-Pong" bool (on): the echo alternates between the sides, fed by the mono sum on the
//   last input channel (-5 dB).
// Developer parameters (getDevParameters, in the module's own parameter tree "MaxonDelayDevParams",
// which is also its state): loop low-pass "Delay-Cutoff", output low-pass "Delay-Static-Cutoff",
// loop high-pass "Delay-High-Pass" (Hz), ping-pong "Delay-Width", "Delay-Ping-Pong-Offset" and
// "Delay-Ping-Pong-Right-Offset" (dB).
//
//   MaxonDelayProcessor(host parameter tree, host tempo)  the tempo in beats a minute, read once a
//                       block; one that is not a positive finite number counts as 120. If the tree
//                       lacks a host parameter the module prints one line and stays silent.
//   getDelayTimeMs()    the echo time the settings give at the last tempo seen, at most the
//                       core's longest (a whole note under 24 beats a minute).
//   getStateInformation, setStateInformation  the developer tree as XML text; a text of another
//                       tree or none is ignored, and a value that is not finite or lies outside
//                       its range keeps the value it had.
//   As a change broadcaster it sends a change message after host-parameter changes.
//
// Threads: parameters may change on any thread. The audio thread reads their atomic values at the
// top of each block and hands them to the core, so no setter races with a block. A host-parameter
// change only raises an atomic flag; a message-thread timer turns it into the change message. The
// audio thread never allocates, locks, logs or touches a value tree.
#include "core/modules/TarnwellProcessorModuleBase.h"
#include "core/parameters/ToggleParameter.h"
#include "dsp/delay/MaxonDelayCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace tw
{
// Parameter IDs with their version hints.
namespace delayIds
{
inline const juce::ParameterID on{"Delay-On", 1};
inline const juce::ParameterID time{"Delay-Time", 1};
inline const juce::ParameterID feedback{"Delay-Feedback", 1};
inline const juce::ParameterID level{"Delay-Level", 1};
inline const juce::ParameterID note{"Delay-Note", 1};
inline const juce::ParameterID sync{"Delay-Sync", 1};
inline const juce::ParameterID pingPong{"Delay-Ping-Pong", 1};

inline const juce::ParameterID cutoff{"Delay-Cutoff", 1};
inline const juce::ParameterID staticCutoff{"Delay-Static-Cutoff", 1};
inline const juce::ParameterID highPass{"Delay-High-Pass", 1};
inline const juce::ParameterID width{"Delay-Width", 1};
inline const juce::ParameterID pingPongOffset{"Delay-Ping-Pong-Offset", 1};
inline const juce::ParameterID pingPongRightOffset{"Delay-Ping-Pong-Right-Offset", 1};
} // namespace delayIds

class MaxonDelayProcessor : public TarnwellProcessorModuleBase,
                            public juce::AudioProcessorParameter::Listener,
                            public juce::ChangeBroadcaster,
                            private juce::Timer
{
public:
    static constexpr int numNotes = 13;
    static constexpr double defaultTempo = 120.0;
    static constexpr float loopGainAtFullFeedback = 0.81f;

    static std::vector<std::unique_ptr<juce::RangedAudioParameter>> getParameters(bool delayOnDefault);
    static juce::AudioProcessorValueTreeState::ParameterLayout getDevParameters();
    static juce::StringArray getNoteNames();
    // Beats a note lasts times 60: ms = factor / tempo x 1000. Outside 0..12 the factor is 0.
    static double getNoteFactor(int index) noexcept;

    MaxonDelayProcessor(juce::AudioProcessorValueTreeState& hostState, const std::atomic<double>& hostTempo);
    ~MaxonDelayProcessor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}

    float getDelayTimeMs() const noexcept;
    bool hasAllParameters() const noexcept { return allParametersFound; }
    juce::AudioProcessorValueTreeState& getDevState() noexcept { return devState; }

private:
    // A float parameter read on the audio thread: a value that is not finite gives the default, one
    // outside the range the nearer limit.
    struct FloatSource
    {
        static FloatSource bind(juce::AudioProcessorValueTreeState& state, const juce::ParameterID& id);
        float read() const noexcept;

        juce::AudioParameterFloat* parameter = nullptr;
        float fallback = 0.0f;
    };

    void timerCallback() override;
    void applySettings() noexcept;
    void renderEcho(juce::AudioBuffer<float>& buffer) noexcept;
    int readNoteIndex() const noexcept;
    double readTempo() const noexcept;

    juce::AudioProcessorValueTreeState& hostState;
    const std::atomic<double>& hostTempo;
    juce::AudioProcessorValueTreeState devState;
    std::unique_ptr<MaxonDelayCore> core = std::make_unique<MaxonDelayCore>();

    tonedial::ToggleParameter* onParameter = nullptr;
    tonedial::ToggleParameter* syncParameter = nullptr;
    tonedial::ToggleParameter* pingPongParameter = nullptr;
    juce::AudioParameterChoice* noteParameter = nullptr;
    FloatSource time, feedback, level;
    FloatSource cutoff, staticCutoff, highPass, width, pingPongOffset, pingPongRightOffset;
    bool allParametersFound = false;

    // The module's bypass follows this flag (on = bypassed), which the audio thread sets from
    // "Delay-On" without notifying anyone; the base applies it once a block.
    std::shared_ptr<juce::AudioParameterBool> delayOffFlag;
    std::atomic<double> lastBpm{defaultTempo};
    std::atomic<bool> changePending{false};
    juce::SmoothedValue<float> levelGain{0.0f};
    std::function<void(juce::AudioBuffer<float>&)> echo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MaxonDelayProcessor)
};
} // namespace tw
