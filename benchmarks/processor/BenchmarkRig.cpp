/*
 * Builds ready-to-play plug-in instances and a repeatable plucked signal for the processor
 * benchmarks. The enum's value indexes the name and factory tables, so both must keep its order.
 */
#include "BenchmarkRig.h"

#include "core/parameters/ParameterIds.h"

#include "variants/first/TonedialProcessor.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

#include <cmath>

namespace bench
{
const char* productName(Product product)
{
    constexpr const char* names[] = {"Kelvor", "QLX", "Ostrel"};
    return names[(int)product];
}

std::unique_ptr<TonedialProcessorBase> makeInstance(Product product, int blockLength, double rate)
{
    juce::AudioProcessor* (*const factories[])() = {first::createPluginFilter, second::createPluginFilter,
                                                    third::createPluginFilter};
    std::unique_ptr<TonedialProcessorBase> processor(dynamic_cast<TonedialProcessorBase*>(factories[(int)product]()));
    processor->setHighQuality(true);
    // Quality, layout and rate are all set before prepareToPlay, so that it prepares for the final
    // configuration. The caller owns the result.
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add(juce::AudioChannelSet::mono());
    buses.outputBuses.add(juce::AudioChannelSet::stereo());
    processor->setBusesLayout(buses);
    processor->setRateAndBufferSizeDetails(rate, blockLength);
    processor->prepareToPlay(rate, blockLength);
    return processor;
}

juce::String voiceParameter(Product product)
{
    return (product == Product::qlx ? tonedial::ids::mode : tonedial::ids::channel).getParamID();
}

void fillWithPlucks(juce::AudioBuffer<float>& buffer, long from, double rate)
{
    // Each note holds 55 whole cycles, so it ends near a zero crossing, faded to about 5 % (e^-3)
    // of its starting level.
    constexpr double frequencyHz = 110.0, periodSeconds = 0.5, decayPerSecond = 6.0, peak = 0.35;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Time comes from the absolute position, so successive blocks join up: at 48 kHz sample
        // 24000 starts the next note.
        const double t = std::fmod((double)(from + i) / rate, periodSeconds);
        const auto x = (float)(peak * std::sin(juce::MathConstants<double>::twoPi * frequencyHz * t) *
                               std::exp(-decayPerSecond * t));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample(ch, i, x);
    }
}
} // namespace bench
