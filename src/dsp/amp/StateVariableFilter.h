#pragma once
// StateVariableFilter: a zero-delay-feedback (trapezoidal) state-variable filter with one pair of
// integrator states per channel. Its four responses are fixed mixes of its high-pass, band-pass and
// low-pass outputs; which one it gives is chosen by the gain setter called last.
//
//   prepare(rate, channels)         sizes and zeroes the states; recomputes the coefficients.
//   reset()                         zeroes the states.
//   setCutoff(Hz), setQ(q)          keep the current response's warping.
//   setGain(linear)                 plain high-pass (the gain is stored but does not colour it)
//   setLowShelfGain(linear), setHighShelfGain(linear), setBellGain(linear)
//   process(block)                  every channel of the block in place, by the current response.
//   getG()                          tan(pi * cutoff / rate), the prewarped cutoff.
//
// The cutoff used for the design stays between 1 Hz and just under half the rate, so a band set at
// 0 Hz or above half the rate still gives a stable filter; getCutoff() keeps the value as set. A
// state that nevertheless turns non-finite is cleared at the end of the block.
//
// Threads: setters and prepare on the preparing or audio thread (not while a block runs); process
// on the audio thread. Nothing allocates after prepare.
#include <juce_dsp/juce_dsp.h>

#include <vector>

class StateVariableFilter
{
public:
    enum class Response
    {
        highPass,
        lowShelf,
        highShelf,
        bell
    };

    StateVariableFilter();

    void prepare(double sampleRate, int numChannels);
    void reset() noexcept;

    void setCutoff(float hz) noexcept;
    void setQ(float q) noexcept;
    void setGain(float linearGain) noexcept { setGainFor(Response::highPass, linearGain); }
    void setLowShelfGain(float linearGain) noexcept { setGainFor(Response::lowShelf, linearGain); }
    void setHighShelfGain(float linearGain) noexcept { setGainFor(Response::highShelf, linearGain); }
    void setBellGain(float linearGain) noexcept { setGainFor(Response::bell, linearGain); }

    void process(juce::dsp::AudioBlock<float> block) noexcept;
    void processHighPass(juce::dsp::AudioBlock<float> block) noexcept;

    float getCutoff() const noexcept { return cutoff; }
    float getG() const noexcept { return g; }
    Response getResponse() const noexcept { return response; }

private:
    void setGainFor(Response newResponse, float linearGain) noexcept;
    void updateG() noexcept;
    void updateCoefficients() noexcept;
    template <Response R>
    void processChannels(juce::dsp::AudioBlock<float>& block) noexcept;

    static constexpr float defaultCutoffHz = 1000.0f;
    static constexpr float butterworthQ = 0.70710677f;

    std::vector<float> firstStates, secondStates;
    float cutoff = defaultCutoffHz;
    float q = butterworthQ;
    float gain = 1.0f;
    float g = 0.0f;
    float k = 1.0f / butterworthQ;
    float a = 1.0f;
    float rootA = 1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float highPassCoefficient = 0.0f;
    float bandMix = 0.0f;
    float lowMix = 1.0f;
    double sampleRate = 44100.0;
    Response response = Response::highPass;
};
