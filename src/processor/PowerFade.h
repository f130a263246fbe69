#pragma once
// The power switch's crossfade between the processed signal and the signal that the off state gives
// (the input as it arrived, without the processing). Audio thread, after prepare.
#include <juce_audio_basics/juce_audio_basics.h>

class PowerFade
{
public:
    static constexpr double fadeSeconds = 0.2;

    void prepare(double sampleRate);

    // True once the power is off and the fade to the dry signal has finished.
    bool isFadedOut() const noexcept { return wet.getCurrentValue() == 0.0f && wet.getTargetValue() == 0.0f; }
    bool isFullyOn() const noexcept { return wet.getCurrentValue() >= 1.0f && !wet.isSmoothing(); }

    // Mixes host (the dry signal, replaced in place) with processed. Returns true when a power-off
    // fade has just reached the dry signal.
    bool apply(juce::AudioBuffer<float>& host, const juce::AudioBuffer<float>& processed, int numSamples,
               bool powerOff) noexcept;

private:
    juce::SmoothedValue<float> dry{0.0f};
    juce::SmoothedValue<float> wet{1.0f};
};
