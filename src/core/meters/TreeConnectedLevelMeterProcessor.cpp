#include "core/meters/TreeConnectedLevelMeterProcessor.h"

namespace tw
{
namespace
{
constexpr float attackMs = 1.0f;
constexpr float releaseMs = 10.0f;
constexpr float shortestDecayMs = 0.001f;
} // namespace

template <int NumChannels>
TreeConnectedLevelMeterProcessor<NumChannels>::TreeConnectedLevelMeterProcessor(bool publishMax, float timerHz)
    : publishMaxToFirst(publishMax), timerRate(timerHz)
{
    peakFollower.setLevelCalculationType(juce::dsp::BallisticsFilterLevelCalculationType::peak);
    startTimerHz(static_cast<int>(timerRate));
    updateDecayCoefficient();
}

template <int NumChannels>
TreeConnectedLevelMeterProcessor<NumChannels>::~TreeConnectedLevelMeterProcessor()
{
    stopTimer();
    juce::ValueTree none;
    for (auto& value : published)
        value.referTo(none, {}, nullptr);
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::attachToTree(int channel, juce::ValueTree& tree,
                                                                 const juce::Identifier& property)
{
    published[(size_t)channel].referTo(tree, property, nullptr, 0.0f);
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::prepare(const juce::dsp::ProcessSpec& spec)
{
    peakFollower.prepare(spec);
    peakFollower.setAttackTime(attackMs);
    peakFollower.setReleaseTime(releaseMs);
    peakFollower.reset(0.0f);
    for (auto& peak : blockPeaks)
        peak.store(0.0f, std::memory_order_relaxed);
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::process(const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const auto channels = std::min<size_t>(block.getNumChannels(), NumChannels);
    for (size_t channel = 0; channel < channels; ++channel)
    {
        const auto* samples = block.getChannelPointer(channel);
        float peak = 0.0f;
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // A non-finite sample must not poison the follower's state.
            const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
            peak = std::max(peak, std::abs(peakFollower.processSample((int)channel, x)));
        }
        blockPeaks[channel].store(peak, std::memory_order_relaxed);
    }
    newData.store(true, std::memory_order_release);
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::setDecayTimeMs(float milliseconds)
{
    decayTimeMs = milliseconds;
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::updateDecayCoefficient()
{
    const auto interval = getTimerInterval();
    if (interval <= 0)
        return;
    if (decayTimeMs < shortestDecayMs)
        decayCoefficient = 1.0;
    else
        decayCoefficient = std::exp(-1.0 / static_cast<double>((1.0f / (float)interval) * decayTimeMs));
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::timerCallback()
{
    const bool fresh = newData.load(std::memory_order_acquire);
    float loudest = 0.0f;
    for (size_t channel = 0; channel < NumChannels; ++channel)
    {
        const float decayed = published[channel].get() * static_cast<float>(decayCoefficient);
        const float peak = fresh ? blockPeaks[channel].load(std::memory_order_relaxed) : 0.0f;
        const float value = std::max(peak, decayed);
        if (published[channel].isUsingDefault() || published[channel].get() != value)
            published[channel] = value;
        loudest = std::max(loudest, value);
    }
    if (publishMaxToFirst && published[0].get() != loudest)
        published[0] = loudest;
    newData.store(false, std::memory_order_release);
}

template class TreeConnectedLevelMeterProcessor<2>;
} // namespace tw
