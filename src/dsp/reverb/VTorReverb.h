#pragma once
// tw::VTorReverb<1>: the reverb as a module of the graph (module "VTorReverb"). Wet only: its output
// holds the reverberated signal and never the input, so the graph runs it beside a dry path and sums
// the two. Bypassed, it fades to silence over 0.1 s, clears its tail and stops processing. Once its
// input has been silent long enough to drain the delays and its tail has fallen under -150 dBFS, the
// tail is cleared: the output becomes exact zeros rather than a residue lingering near the float's
// floor, and the core rests until sound comes in again. A one-channel output is 1 dB down.
//
//   VTorReverb<1>(UserParameters)  mix, size, low cut and high cut; each one not given is created by
//                                  the module ("reverbMix", "reverbSize", "reverbLowCut", "reverbHiCut").
//                                  Given parameters must outlive the module.
//   getState/setStateInformation   a "VTorReverbDevParams" document: one "DevValues" child with the
//                                  size control's bounds, then one "PARAM" (id, value) a parameter of
//                                  the module's own.
//   getDeveloperParameter(which)   the module's own tuning parameters.
//   getRangeTree()                 "DevValues": reverbRt20_min/_max (s), reverbRoomMs_min/_max (ms).
//   createEditor()                 the developer editor: the module's parameters and two range sliders.
//
// The size control: "Room Ms" and "RT20" each follow the size linearly between their two bounds in
// "DevValues", snapped to their steps. It is re-applied when the size changes and when a bound changes.
//
// Units: mix and size 0..100 %, cuts in Hz, room and pre-delay in ms, RT20 in s.
// Threads: processBlock, prepareToPlay and reset on the audio thread; state, editor and "DevValues" on
// the message thread. The size may change on any thread: on the message thread the size control sets
// "Room Ms" and "RT20" and tells their listeners; elsewhere (host automation on the audio thread) it
// only stores their new values, read from atomic bounds, and the message thread tells the listeners
// within 50 ms. Every value read by the audio thread is an atomic; a value that is not finite, or
// outside its range, is replaced by its default or its limit before it reaches a delay or a filter.
#include "core/modules/TarnwellProcessorModuleBase.h"
#include "dsp/reverb/VTorReverbCore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

namespace tw
{
template <int Revision>
class VTorReverb;

template <>
class VTorReverb<1> : public TarnwellProcessorModuleBase
{
public:
    // The user's controls; any may be null, and the module then makes its own.
    struct UserParameters
    {
        juce::AudioParameterFloat* mix = nullptr;  // 0..100 %
        juce::AudioParameterFloat* size = nullptr; // 0..100 %
        juce::AudioParameterFloat* lowCut = nullptr;
        juce::AudioParameterFloat* highCut = nullptr;
    };

    // The module's own tuning parameters, in the order of its "DEV" group.
    enum class Developer
    {
        roomMs,
        rt20,
        early,
        detune,
        lowDampRate,
        highDampRate,
        preDelayMs,
        wetSlope,
        drySlope,
        wetEnergySkew,
        dryCutSkew,
        wetGain
    };
    static constexpr int numDeveloperParameters = 12;

    class VTorReverbEditor;

    VTorReverb();
    explicit VTorReverb(UserParameters userParameters);
    ~VTorReverb() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    juce::AudioParameterFloat& getDeveloperParameter(Developer which) const noexcept
    {
        return *developer[static_cast<std::size_t>(which)];
    }
    juce::AudioParameterFloat& getMixParameter() const noexcept { return *user.mix; }
    juce::AudioParameterFloat& getSizeParameter() const noexcept { return *user.size; }
    juce::AudioParameterFloat& getLowCutParameter() const noexcept { return *user.lowCut; }
    juce::AudioParameterFloat& getHighCutParameter() const noexcept { return *user.highCut; }
    juce::ValueTree& getRangeTree() noexcept { return ranges; }
    juce::AudioProcessorValueTreeState& getDeveloperState() noexcept { return developerState; }

    // Message thread: tells the listeners of "Room Ms" and "RT20" about values the size control set
    // on another thread. Runs by itself every 50 ms; the state calls it before it is written.
    void announceSizeControl();

private:
    class DevTreeListener;
    class DevParamListener;
    class Announcer;

    struct Bounds
    {
        std::atomic<float> low{0.0f};
        std::atomic<float> high{0.0f};
    };

    juce::AudioProcessorValueTreeState::ParameterLayout createLayout(UserParameters given);
    void applySizeControl();
    void applyDevRanges(float size, Developer which, const Bounds& bounds);
    void readBounds();
    bool boundsRead = false; // message thread
    void repairParameters();
    void snapshotParameters() noexcept;
    void processPiece(juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    float saneValue(Developer which) const noexcept;
    void followInputSilence(const float* left, const float* right, int numSamples) noexcept;
    void restTailIfQuiet(float* left, float* right, int numSamples) noexcept;

    UserParameters user;
    std::array<juce::AudioParameterFloat*, numDeveloperParameters> developer{};
    VTorReverbCore core;
    juce::AudioBuffer<float> work;
    juce::AudioBuffer<float> silence; // the dry side of the bypass fade; never written after prepare
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> preDelay;
    juce::ValueTree ranges{"DevValues"};
    Bounds roomBounds, rt20Bounds;
    std::unique_ptr<DevTreeListener> rangeListener;
    std::unique_ptr<DevParamListener> sizeListener;
    juce::SmoothedValue<float> mixSmoother{0.0f};
    // The bypass fade of this wet-only module: 0.1 s, twice the module base's crossfade.
    BypassMixer<float> wetFade;
    std::atomic<bool> sizeControlPending{false};
    double sampleRate = 44100.0;
    // Silence bookkeeping, in samples: how long the input has been silent and the tail quiet.
    int silentInputSamples = 0;
    int quietTailSamples = 0;
    int drainSamples = 0;
    int quietSpanSamples = 0;
    bool tailAtRest = false;
    juce::AudioProcessorValueTreeState developerState;
    std::unique_ptr<Announcer> announcer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VTorReverb)
};
} // namespace tw
