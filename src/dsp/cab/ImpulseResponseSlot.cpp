#include "dsp/cab/ImpulseResponseSlot.h"

#include "core/modules/SignalGuard.h"

namespace
{
constexpr float trimThreshold = 1.0e-4f;
}

juce::AudioBuffer<float> trimImpulseResponse(const juce::AudioBuffer<float>& ir)
{
    const int channels = ir.getNumChannels();
    const int frames = ir.getNumSamples();
    int startCut = frames;
    int endCut = frames;
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = ir.getReadPointer(c);
        int first = frames;
        for (int i = 0; i < frames; ++i)
            if (std::abs(samples[i]) >= trimThreshold)
            {
                first = i;
                break;
            }
        int trailing = frames;
        for (int i = frames - 1; i >= 0; --i)
            if (std::abs(samples[i]) >= trimThreshold)
            {
                trailing = frames - 1 - i;
                break;
            }
        startCut = std::min(startCut, first);
        endCut = std::min(endCut, trailing);
    }

    if (startCut == frames)
    {
        juce::AudioBuffer<float> silent(std::max(1, channels), 1);
        silent.clear();
        return silent;
    }
    const int length = std::max(1, frames - startCut - endCut);
    juce::AudioBuffer<float> trimmed(channels, length);
    for (int c = 0; c < channels; ++c)
        trimmed.copyFrom(c, 0, ir, c, startCut, length);
    return trimmed;
}

void sanitiseImpulseResponse(juce::AudioBuffer<float>& ir) noexcept
{
    for (int c = 0; c < ir.getNumChannels(); ++c)
        tw::sanitiseSamples(ir.getWritePointer(c), ir.getNumSamples());
}
