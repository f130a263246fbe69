#include "core/modules/BypassMixer.h"

namespace tw
{
template <typename SampleType>
BypassMixer<SampleType>::BypassMixer(int maximumWetLatencyInSamples, juce::AudioProcessorParameter* bypassParameter)
    : dryDelayLine(maximumWetLatencyInSamples), maximumWetLatency(maximumWetLatencyInSamples), bypass(bypassParameter)
{
    // The dry path lags by the wet path's latency, so that the crossfade sums aligned signals.
    dryDelayLine.setDelay(static_cast<float>(maximumWetLatencyInSamples));
    if (bypass != nullptr)
    {
        bypass->addListener(this);
        requestedBypass.store(bypass->getValue() >= bypassOnThreshold ? 1 : 0);
    }
    updateGains();
    reset();
}

template <typename SampleType>
BypassMixer<SampleType>::~BypassMixer()
{
    if (bypass != nullptr)
        bypass->removeListener(this);
}

template <typename SampleType>
void BypassMixer<SampleType>::prepare(const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    dryDelayLine.prepare(spec);
    const auto channels = static_cast<int>(spec.numChannels);
    const auto samples = static_cast<int>(spec.maximumBlockSize);
    if (bufferDry.getNumChannels() != channels || bufferDry.getNumSamples() != samples)
        bufferDry.setSize(channels, samples, false, false, true);
    mix = requestedBypass.load() != 0 ? SampleType(0) : SampleType(1);
    updateGains();
    reset();
}

template <typename SampleType>
void BypassMixer<SampleType>::reset()
{
    dryGain.reset(sampleRate, rampLengthSeconds);
    wetGain.reset(sampleRate, rampLengthSeconds);
    dryDelayLine.reset();
    setFifoSize(bufferDry.getNumChannels());
}

template <typename SampleType>
void BypassMixer<SampleType>::setFifoSize(int numChannels)
{
    const auto size = juce::nextPowerOfTwo(bufferDry.getNumSamples());
    fifo = juce::SingleThreadedAbstractFifo(size);
    bufferDry.setSize(numChannels, size, false, false, true);
}

template <typename SampleType>
void BypassMixer<SampleType>::parameterValueChanged(int, float newValue)
{
    requestedBypass.store(newValue >= bypassOnThreshold ? 1 : 0, std::memory_order_release);
}

template <typename SampleType>
void BypassMixer<SampleType>::followBypass() noexcept
{
    const auto wanted = requestedBypass.load(std::memory_order_acquire) != 0 ? SampleType(0) : SampleType(1);
    if (wanted != mix)
    {
        mix = wanted;
        updateGains();
    }
}

template <typename SampleType>
void BypassMixer<SampleType>::updateGains() noexcept
{
    // Linear rule: the dry and wet gains always add up to one.
    dryGain.setTargetValue(SampleType(1) - mix);
    wetGain.setTargetValue(mix);
}

template <typename SampleType>
void BypassMixer<SampleType>::pushDrySamples(juce::dsp::AudioBlock<const SampleType> drySamples)
{
    const auto channels = static_cast<int>(drySamples.getNumChannels());
    const auto samples = static_cast<int>(drySamples.getNumSamples());
    if (channels > bufferDry.getNumChannels() || samples > fifo.getRemainingSpace())
        return;

    int offset = 0;
    for (const auto& range : fifo.write(samples))
    {
        if (range.isEmpty())
            continue;
        for (int channel = 0; channel < channels; ++channel)
        {
            const auto* source = drySamples.getChannelPointer(static_cast<size_t>(channel)) + offset;
            auto* destination = bufferDry.getWritePointer(channel, range.getStart());
            if (maximumWetLatency == 0)
            {
                std::copy(source, source + range.getLength(), destination);
                continue;
            }
            for (int i = 0; i < range.getLength(); ++i)
            {
                dryDelayLine.pushSample(channel, source[i]);
                destination[i] = dryDelayLine.popSample(channel);
            }
        }
        offset += range.getLength();
    }
}

template <typename SampleType>
void BypassMixer<SampleType>::applyGain(juce::SmoothedValue<SampleType>& gain,
                                        juce::dsp::AudioBlock<SampleType> block) noexcept
{
    if (!gain.isSmoothing())
    {
        block.multiplyBy(gain.getTargetValue());
        return;
    }
    const auto channels = block.getNumChannels();
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto g = gain.getNextValue();
        for (size_t channel = 0; channel < channels; ++channel)
            block.getChannelPointer(channel)[i] *= g;
    }
}

template <typename SampleType>
void BypassMixer<SampleType>::popDrySamples(juce::dsp::AudioBlock<SampleType> block)
{
    applyGain(wetGain, block);

    const auto channels = juce::jmin(block.getNumChannels(), static_cast<size_t>(bufferDry.getNumChannels()));
    const auto blockLength = static_cast<int>(block.getNumSamples());
    int offset = 0;
    for (const auto& range : fifo.read(blockLength))
    {
        if (range.isEmpty())
            continue;
        const auto length = juce::jmin(range.getLength(), blockLength - offset);
        juce::dsp::AudioBlock<SampleType> stored(bufferDry);
        auto region = stored.getSubsetChannelBlock(0, channels)
                          .getSubBlock(static_cast<size_t>(range.getStart()), static_cast<size_t>(length));
        applyGain(dryGain, region);
        block.getSubsetChannelBlock(0, channels)
            .getSubBlock(static_cast<size_t>(offset), static_cast<size_t>(length))
            .add(region);
        offset += range.getLength();
    }
}

template class BypassMixer<float>;
} // namespace tw
