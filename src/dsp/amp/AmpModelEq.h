#pragma once
// AmpModelEq: an amp model's fixed pre-equaliser at the host rate: an optional high-pass, then a low
// shelf, a high shelf and a bell, each a StateVariableFilter on one channel.
//
//   configure(settings)   once, from the model's settings (gains in dB; -100 dB or below is silence).
//   prepare(rate), reset(), process(block): the caller runs process only while isOn().
//
// Threads: configure and prepare while preparing; process and reset on the audio thread.
#include "dsp/amp/StateVariableFilter.h"

struct AmpModelEqSettings
{
    bool on = false;
    float highPassHz = 0.0f; // 0: no high-pass stage
    float highPassQ = 0.0f;
    float lowShelfHz = 0.0f;
    float lowShelfGainDb = 0.0f;
    float lowShelfQ = 0.0f;
    float highShelfHz = 0.0f;
    float highShelfGainDb = 0.0f;
    float highShelfQ = 0.0f;
    float bellHz = 0.0f;
    float bellGainDb = 0.0f;
    float bellQ = 0.0f;
};

class AmpModelEq
{
public:
    AmpModelEq();

    void configure(const AmpModelEqSettings& settings);
    void prepare(double sampleRate);
    void reset() noexcept;
    void process(juce::dsp::AudioBlock<float> block) noexcept;

    bool isOn() const noexcept { return on; }

private:
    bool on = false;
    float highPassHz = 0.0f;
    StateVariableFilter highPass, lowShelf, highShelf, bell;
};
