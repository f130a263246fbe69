#include "core/meters/TreeConnectedLevelMeterProcessor.h"

namespace tw
{
namespace
{
constexpr float attackMs = 1.0f;
constexpr float releaseMs = 10.0f;
constexpr float shortestDecayMs = 0.001f;

// The one-pole follower's coefficient for a time constant in milliseconds.
float followerCoefficient(double sampleRate, float timeMs) noexcept
{
    const double exponentPerMs = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
    return static_cast<float>(std::exp(exponentPerMs / timeMs));
}
} // namespace

template <int NumChannels>
TreeConnectedLevelMeterProcessor<NumChannels>::TreeConnectedLevelMeterProcessor(bool publishMax, float timerHz)
    : publishMaxToFirst(publishMax), timerRate(timerHz)
{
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
    attackCoefficient = followerCoefficient(spec.sampleRate, attackMs);
    releaseCoefficient = followerCoefficient(spec.sampleRate, releaseMs);
    followed.fill(0.0f);
    for (auto& peak : blockPeaks)
        peak.store(0.0f, std::memory_order_relaxed);
    for (auto& peak : unpublishedPeaks)
        peak.store(0.0f, std::memory_order_relaxed);
}

template <int NumChannels>
template <size_t Channels>
void TreeConnectedLevelMeterProcessor<NumChannels>::follow(const juce::dsp::AudioBlock<const float>& block) noexcept
{
    std::array<const float*, Channels> samples{};
    std::array<float, Channels> level{}, peak{};
    for (size_t c = 0; c < Channels; ++c)
    {
        samples[c] = block.getChannelPointer(c);
        level[c] = followed[c];
    }
    const float attack = attackCoefficient;
    const float release = releaseCoefficient;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
        for (size_t c = 0; c < Channels; ++c)
        {
            // A non-finite sample must not poison the follower's state.
            const float x = std::abs(std::isfinite(samples[c][i]) ? samples[c][i] : 0.0f);
            level[c] = x + (x > level[c] ? attack : release) * (level[c] - x);
            peak[c] = std::max(peak[c], level[c]);
        }
    for (size_t c = 0; c < Channels; ++c)
    {
        followed[c] = level[c];
        blockPeaks[c].store(peak[c], std::memory_order_relaxed);
        // Raised, never lowered, until the timer takes it: a compare-exchange so that a take between
        // the load and the store is not undone.
        float held = unpublishedPeaks[c].load(std::memory_order_relaxed);
        while (peak[c] > held && !unpublishedPeaks[c].compare_exchange_weak(held, peak[c], std::memory_order_relaxed))
        {
        }
    }
}

template <int NumChannels>
void TreeConnectedLevelMeterProcessor<NumChannels>::process(const juce::dsp::AudioBlock<const float>& block) noexcept
{
    if (block.getNumChannels() >= 2)
        follow<2>(block);
    else if (block.getNumChannels() == 1)
        follow<1>(block);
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
    float loudest = 0.0f;
    for (size_t channel = 0; channel < NumChannels; ++channel)
    {
        const float decayed = published[channel].get() * static_cast<float>(decayCoefficient);
        const float peak = unpublishedPeaks[channel].exchange(0.0f, std::memory_order_relaxed);
        const float value = std::max(peak, decayed);
        if (published[channel].isUsingDefault() || published[channel].get() != value)
            published[channel] = value;
        loudest = std::max(loudest, value);
    }
    if (publishMaxToFirst && published[0].get() != loudest)
        published[0] = loudest;
}

template class TreeConnectedLevelMeterProcessor<2>;
} // namespace tw
