/*
 * Filters each channel through a pair of integrators and mixes the high, band and low outputs into
 * the chosen response. The setters do the costly work: updateG turns the cutoff into g, setGainFor
 * derives the mix weights, and updateCoefficients combines g, damping and warping into the values
 * the sample loop reads. So g must be current before updateCoefficients runs. The integrator
 * states last from block to block and are shared by both process methods.
 */
#include "dsp/amp/StateVariableFilter.h"

#include "core/modules/SignalGuard.h"

#include <cmath>

namespace
{
constexpr float piFloat = 3.1415927f;
// -100 dB: a shelf or bell gain of 0 would divide the warped cutoff by zero, so it acts as this.
constexpr float minimumWarpGain = 1.0e-5f;
} // namespace

StateVariableFilter::StateVariableFilter()
{
    updateG();
    setGain(1.0f);
}

void StateVariableFilter::prepare(double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    firstStates.assign(static_cast<size_t>(numChannels), 0.0f);
    secondStates.assign(static_cast<size_t>(numChannels), 0.0f);
    updateG();
    updateCoefficients();
}

void StateVariableFilter::reset() noexcept
{
    std::fill(firstStates.begin(), firstStates.end(), 0.0f);
    std::fill(secondStates.begin(), secondStates.end(), 0.0f);
}

void StateVariableFilter::setCutoff(float hz) noexcept
{
    cutoff = hz;
    updateG();
    updateCoefficients();
}

void StateVariableFilter::setQ(float newQ) noexcept
{
    q = newQ;
    // k is the damping, so q must not be zero; the band weight contains k and has to follow it.
    k = 1.0f / q;
    bandMix = k * a;
    updateCoefficients();
}

void StateVariableFilter::setGainFor(Response newResponse, float linearGain) noexcept
{
    response = newResponse;
    gain = linearGain;
    // a is the square root of the gain: a gain of 4 gives a = 2, rootA = 1.41, lowMix = 4 and
    // bandMix = 2k. The high-pass does not divide by a, so it needs no floor.
    a = std::sqrt(newResponse == Response::highPass ? gain : std::max(gain, minimumWarpGain));
    rootA = std::sqrt(a);
    lowMix = a * a;
    bandMix = k * a;
    updateCoefficients();
}

void StateVariableFilter::updateG() noexcept
{
    const auto designHz = static_cast<float>(tw::limitDesignFrequency(cutoff, sampleRate));
    g = std::tan(designHz * piFloat / static_cast<float>(sampleRate));
}

void StateVariableFilter::updateCoefficients() noexcept
{
    // The shelves move the prewarped cutoff by the root of A, the bell narrows by A.
    float warpedG = g;
    float warpedK = k;
    switch (response)
    {
    case Response::highPass:
        break;
    case Response::lowShelf:
        warpedG = g / rootA;
        break;
    case Response::highShelf:
        warpedG = g * rootA;
        break;
    case Response::bell:
        // At the centre the band output reaches a / k while high and low cancel, so the band
        // weight k x a yields a x a, the requested gain.
        warpedK = k / a;
        break;
    }
    a1 = 1.0f / (1.0f + warpedG * (warpedG + warpedK));
    a2 = warpedG * a1;
    a3 = warpedG * a2;
    highPassCoefficient = (warpedG + warpedK) * a1;
}

template <StateVariableFilter::Response R>
void StateVariableFilter::processChannels(juce::dsp::AudioBlock<float>& block) noexcept
{
    // Channels beyond those prepared have no states and pass unchanged.
    const auto channels = juce::jmin(block.getNumChannels(), firstStates.size());
    const auto n = block.getNumSamples();
    for (size_t channel = 0; channel < channels; ++channel)
    {
        auto* samples = block.getChannelPointer(channel);
        float s1 = firstStates[channel];
        float s2 = secondStates[channel];
        for (size_t i = 0; i < n; ++i)
        {
            const float v3 = samples[i] - s2;
            const float band = a1 * s1 + a2 * v3;
            const float low = s2 + a2 * s1 + a3 * v3;
            // Equals the input less warpedK x band and less low, worked out directly from the
            // input and the states.
            const float high = a1 * v3 - highPassCoefficient * s1;
            s1 = 2.0f * band - s1;
            s2 = 2.0f * low - s2;
            if constexpr (R == Response::highPass)
                samples[i] = high;
            else if constexpr (R == Response::lowShelf)
                samples[i] = high + bandMix * band + lowMix * low;
            else if constexpr (R == Response::highShelf)
                samples[i] = lowMix * high + bandMix * band + low;
            else
                samples[i] = high + bandMix * band + low;
        }
        // Both states are cleared together, since a bad one would spread to the other in the next
        // block.
        if (!std::isfinite(s1) || !std::isfinite(s2))
            s1 = s2 = 0.0f;
        firstStates[channel] = s1;
        secondStates[channel] = s2;
    }
}

void StateVariableFilter::process(juce::dsp::AudioBlock<float> block) noexcept
{
    switch (response)
    {
    case Response::highPass:
        processChannels<Response::highPass>(block);
        break;
    case Response::lowShelf:
        processChannels<Response::lowShelf>(block);
        break;
    case Response::highShelf:
        processChannels<Response::highShelf>(block);
        break;
    case Response::bell:
        processChannels<Response::bell>(block);
        break;
    }
}

void StateVariableFilter::processHighPass(juce::dsp::AudioBlock<float> block) noexcept
{
    // Leaves out the current response's mix but not its warping, because the coefficients stay as
    // last computed.
    processChannels<Response::highPass>(block);
}
