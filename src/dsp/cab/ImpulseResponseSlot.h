#pragma once
// ImpulseResponseSlot: one stored impulse response, its samples (one row a channel) and the rate it
// was recorded at; a rate of 0 marks an empty slot.
//
//   trimImpulseResponse(ir)   cuts what lies below 10^-4 before the first and after the last loud
//                             sample of any channel; all quiet gives one silent frame a channel.
//   sanitiseImpulseResponse(ir)  non-finite or absurd samples become 0 (a broken file must not
//                             poison the convolution).
//
// Message thread; these allocate.
#include <juce_audio_basics/juce_audio_basics.h>

struct ImpulseResponseSlot
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;

    bool isEmpty() const noexcept { return sampleRate == 0.0; }
};

juce::AudioBuffer<float> trimImpulseResponse(const juce::AudioBuffer<float>& ir);
void sanitiseImpulseResponse(juce::AudioBuffer<float>& ir) noexcept;
