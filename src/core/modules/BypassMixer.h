#pragma once
// tw::BypassMixer<float>: the click-free crossfade between a module's input (dry) and its output (wet)
// that follows the module's "bypass" parameter.
//
//   BypassMixer(wet latency, bypass parameter or null)  fully wet; listens to the parameter; the dry
//                              path lags by the wet latency, in samples.
//   prepare(spec)              sizes the dry storage for spec's block and channels; jumps to the target.
//   reset()                    gains jump to their targets; the dry FIFO empties.
//   setFifoSize(channels)      the FIFO becomes the next power of two of the stored length; empties it.
//   setRampLength(seconds)     crossfade length, used from the next reset (0.05 s by default).
//   followBypass()             applies the latest bypass change (audio thread, once a block).
//   hasDrySamples()            whether a crossfade is running.
//   isBypassed()               whether the applied mix is fully dry.
//   pushDrySamples(block)      stores the unprocessed block; one that does not fit the prepared
//                              storage is skipped (and not logged: this is the audio thread).
//   popDrySamples(block)       scales the processed block by the wet gain and adds the stored block
//                              scaled by the dry gain; both gains step once a sample.
//
// Threads: the parameter may change on any thread; its listener only stores the new value in an
// atomic, which followBypass() hands to the gains on the audio thread, so no setter races with a
// running block. prepare, reset and setFifoSize allocate and belong to the preparing thread;
// everything else allocates nothing, takes no lock and logs nothing.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace tw
{
template <typename SampleType>
class BypassMixer : public juce::AudioProcessorParameter::Listener
{
public:
    BypassMixer(int maximumWetLatencyInSamples, juce::AudioProcessorParameter* bypassParameter);
    ~BypassMixer() override;

    void prepare(const juce::dsp::ProcessSpec& spec);
    void reset();
    void setFifoSize(int numChannels);
    void setRampLength(double seconds) noexcept { rampLengthSeconds = seconds; }

    void followBypass() noexcept;
    bool hasDrySamples() const noexcept { return dryGain.isSmoothing() || wetGain.isSmoothing(); }
    bool isBypassed() const noexcept { return mix == SampleType(0); }

    void pushDrySamples(juce::dsp::AudioBlock<const SampleType> drySamples);
    void popDrySamples(juce::dsp::AudioBlock<SampleType> block);

    int getFifoSize() const noexcept { return fifo.getSize(); }

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}

private:
    static constexpr float bypassOnThreshold = 0.5f;
    static constexpr double defaultRampSeconds = 0.05;

    void updateGains() noexcept;
    void applyGain(juce::SmoothedValue<SampleType>& gain, juce::dsp::AudioBlock<SampleType> block) noexcept;

    juce::SmoothedValue<SampleType> dryGain, wetGain;
    juce::dsp::DelayLine<SampleType, juce::dsp::DelayLineInterpolationTypes::None> dryDelayLine;
    juce::AudioBuffer<SampleType> bufferDry;
    juce::SingleThreadedAbstractFifo fifo;
    SampleType mix = SampleType(1);
    double sampleRate = 44100.0;
    int maximumWetLatency = 0;
    double rampLengthSeconds = defaultRampSeconds;
    juce::AudioProcessorParameter* bypass = nullptr;
    // The parameter's latest word, written on any thread: 1 bypass on, 0 off.
    std::atomic<int> requestedBypass{0};

    JUCE_DECLARE_NON_COPYABLE(BypassMixer)
};

extern template class BypassMixer<float>;
} // namespace tw
