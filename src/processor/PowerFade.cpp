/*
 * Crossfades the dry and the processed signal with two opposite ramps, so that the power switch
 * causes no sudden jump. prepare sets the ramps' length; apply then turns them round when the
 * switch and their targets disagree, and mixes until they settle.
 */
#include "processor/PowerFade.h"

void PowerFade::prepare(double sampleRate)
{
    const auto steps = std::floor(sampleRate * fadeSeconds);
    dry.reset(steps);
    wet.reset(steps);
}

bool PowerFade::apply(juce::AudioBuffer<float>& host, const juce::AudioBuffer<float>& processed, int numSamples,
                      bool powerOff) noexcept
{
    // A switch flipped in mid-fade starts from the present gains and takes the full ramp length
    // again.
    if (!powerOff && dry.getTargetValue() != 0.0f)
    {
        dry.setTargetValue(0.0f);
        wet.setTargetValue(1.0f);
    }
    else if (powerOff && wet.getTargetValue() != 0.0f)
    {
        dry.setTargetValue(1.0f);
        wet.setTargetValue(0.0f);
    }
    // Read before the loop advances the ramps, so that apply returns true just for the block in
    // which the fade ends.
    const bool wasSmoothing = dry.isSmoothing();
    const float settled = powerOff ? dry.getCurrentValue() : wet.getCurrentValue();
    const int channels = std::min(host.getNumChannels(), processed.getNumChannels());

    if (settled == 1.0f && !dry.isSmoothing())
    {
        // Settled: exactly the processed signal when on, exactly the dry signal when off.
        if (!powerOff)
            for (int ch = 0; ch < channels; ++ch)
                host.copyFrom(ch, 0, processed, ch, 0, numSamples);
        return false;
    }

    // One gain pair per sample, the same for every channel.
    for (int i = 0; i < numSamples; ++i)
    {
        const float d = dry.getNextValue();
        const float w = wet.getNextValue();
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* out = host.getWritePointer(ch);
            out[i] = out[i] * d + processed.getSample(ch, i) * w;
        }
    }
    return powerOff && wasSmoothing && !dry.isSmoothing() && dry.getCurrentValue() == 1.0f;
}
