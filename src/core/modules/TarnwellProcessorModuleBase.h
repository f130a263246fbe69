#pragma once
// TarnwellProcessorModuleBase: the base of every processing module in the module graph.
//
// It gives a module its name, a "bypass" parameter (shared, so another module may follow it) with a
// click-free crossfade, an optional fade-out while the plug-in's input is silent, and a state tree
// that is saved and restored as XML text (one element named after the module, one attribute a
// setting).
//
//   TarnwellProcessorModuleBase(name, dry delay in samples, buses)
//   processWithBypass(mode, buffer, dsp)   runs `dsp` on the buffer with the bypass crossfade and the
//                                          silence fade; insert mode passes the input through when
//                                          bypassed, parallel mode outputs silence. A block longer than
//                                          prepared runs in prepared-size pieces. Samples that are
//                                          not finite or absurdly loud reach `dsp` and the crossfade
//                                          as silence.
//   isBypassOn()                           for modules that only skip their work when bypassed.
//   getSharedBypassParameter()             for linking another module's bypass to this one.
//   getState()                             the module's settings (message thread only).
//
// Set by the owning processor after construction, before the first prepare:
//   linkedBypassParameter   this module's bypass follows that parameter, checked once a block;
//   inputSilentFlag         true while the plug-in's input is silent (written by the audio callback);
//   silenceFadeSeconds      length of the fade-out once the input falls silent (0: no fade).
//
// Threads: processWithBypass belongs to the audio thread and never allocates, locks, logs or reads
// the state tree. The state tree and its listener callbacks belong to the message thread; modules
// hand the values they read there to the audio thread through atomics.
#include "core/modules/BypassMixer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class TarnwellProcessorModuleBase : public juce::AudioProcessor, public juce::ValueTree::Listener
{
public:
    enum class BypassMode
    {
        insert = 0,  // in the signal path: bypassed, the input passes through
        parallel = 1 // added to a dry path: bypassed, the output is silence
    };

    TarnwellProcessorModuleBase(const juce::String& moduleName, int dryDelayInSamples, const BusesProperties& buses);
    ~TarnwellProcessorModuleBase() override;

    const juce::String getName() const override { return name; }
    // The name a product gives the module in its graph ("Post EQ"); message thread.
    void setModuleName(const juce::String& newName) { name = newName; }
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override {}
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter.get(); }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    void processWithBypass(BypassMode mode, juce::AudioBuffer<float>& buffer,
                           const std::function<void(juce::AudioBuffer<float>&)>& dsp);

    std::shared_ptr<juce::AudioParameterBool> getSharedBypassParameter() const { return bypassParameter; }
    juce::ValueTree& getState() noexcept { return moduleState; }
    bool isBypassOn() const noexcept { return valueOf(*bypassParameter) >= bypassOnThreshold; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    std::weak_ptr<juce::AudioParameterBool> linkedBypassParameter;
    const std::atomic<bool>* inputSilentFlag = nullptr;
    double silenceFadeSeconds = 0.0;

protected:
    static constexpr float bypassOnThreshold = 0.5f;
    // One stereo input bus "Input" and one stereo output bus "Output", both enabled.
    static BusesProperties stereoBuses();
    static float valueOf(const juce::AudioProcessorParameter& parameter) noexcept { return parameter.getValue(); }
    // Sets this module's bypass from any thread without notifying the parameter's listeners (which
    // would take their lock on the audio thread); the crossfade starts at the next block.
    void setBypassQuietly(bool on) noexcept;
    // The buses of every module are stereo at most; the crossfade storage is prepared for at least
    // this many channels so that a later layout change never needs it resized while audio runs.
    static constexpr int minimumPreparedChannels = 2;

private:
    void followLinkedBypass() noexcept;
    void processPiece(BypassMode mode, juce::AudioBuffer<float>& piece, bool inputSilent,
                      const std::function<void(juce::AudioBuffer<float>&)>& dsp);
    void applySilenceFade(juce::AudioBuffer<float>& piece);

    std::shared_ptr<juce::AudioParameterBool> bypassParameter;
    juce::String name;
    juce::ValueTree moduleState;
    tw::BypassMixer<float> mixer;
    juce::SmoothedValue<float> silenceFade{1.0f};
    juce::AudioBuffer<float> dryBuffer;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TarnwellProcessorModuleBase)
};
