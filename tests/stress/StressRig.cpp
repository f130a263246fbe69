/*
 * Builds processors, sends generated tones through them in blocks and judges the samples that come
 * out. A test takes an entry of products(), has makePrepared set it up, fills a buffer with
 * heldNote or plucks and hands both to render. Rendering overwrites the buffer, so a test that
 * needs the dry input later has to keep a copy. Only the product list outlives a call; filter
 * tails and other history stay in the processor.
 */
#include "StressRig.h"

#include "variants/first/TonedialProcessor.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stress
{
const std::vector<Product>& products()
{
    // Built on the first call and kept until exit, so references to entries stay valid. Tests also
    // pick products by index (0 Kelvor, 1 QLX, 2 Ostrel), so a new order would change what they
    // test.
    static const std::vector<Product> list{{"Kelvor", first::createPluginFilter},
                                           {"QLX", second::createPluginFilter},
                                           {"Ostrel", third::createPluginFilter}};
    return list;
}

std::unique_ptr<TonedialProcessorBase> makePrepared(const Product& product, Layout layout, double rate,
                                                    int preparedBlock)
{
    // create() returns a raw pointer; the unique_ptr takes ownership at once.
    std::unique_ptr<TonedialProcessorBase> processor(dynamic_cast<TonedialProcessorBase*>(product.create()));
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(layout.inputs));
    buses.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(layout.outputs));
    // The layout goes in before prepareToPlay, so that preparation already sees the final channel
    // counts.
    processor->setBusesLayout(buses);
    processor->setRateAndBufferSizeDetails(rate, preparedBlock);
    processor->prepareToPlay(rate, preparedBlock);
    return processor;
}

void render(juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, std::span<const int> pattern,
            const std::function<void(int)>& beforeBlock)
{
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < buffer.getNumSamples();)
    {
        // The last block is cut to what is left: 300 samples with the pattern {128} give 128, 128
        // and 44. The pattern must hold at least one positive length, or start would never
        // advance.
        const int n = std::min(pattern[next++ % pattern.size()], buffer.getNumSamples() - start);
        if (beforeBlock)
            beforeBlock(start);
        // The view refers to the buffer's own memory, so processBlock writes its output in place.
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processor.processBlock(view, midi);
        start += n;
    }
}

juce::AudioBuffer<float> heldNote(int channels, int samples, double rate, float peak)
{
    constexpr double frequencyHz = 110.0;
    juce::AudioBuffer<float> b(channels, samples);
    for (int i = 0; i < samples; ++i)
        for (int ch = 0; ch < channels; ++ch)
            b.setSample(ch, i, (float)(peak * std::sin(juce::MathConstants<double>::twoPi * frequencyHz * i / rate)));
    return b;
}

juce::AudioBuffer<float> plucks(int channels, int samples, double rate, float peak)
{
    constexpr double frequencyHz = 110.0, periodSeconds = 0.5, decayPerSecond = 6.0;
    juce::AudioBuffer<float> b(channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // Time restarts every 0.5 s, which is 55 whole cycles of 110 Hz, so each pluck starts at
        // phase zero. By then the envelope has fallen to exp(-3), about 5 % of the peak.
        const double t = std::fmod(i / rate, periodSeconds);
        const double x =
            peak * std::sin(juce::MathConstants<double>::twoPi * frequencyHz * t) * std::exp(-decayPerSecond * t);
        for (int ch = 0; ch < channels; ++ch)
            b.setSample(ch, i, (float)x);
    }
    return b;
}

bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(ch, i)))
                return false;
    return true;
}

double errorToSignal(const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
{
    double error = 0.0, signal = 0.0;
    for (int ch = 0; ch < reference.getNumChannels(); ++ch)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double r = reference.getSample(ch, i), d = other.getSample(ch, i) - r;
            error += d * d;
            signal += r * r;
        }
    // A silent reference would divide by zero: the result is then 0 if the other buffer is silent
    // too, otherwise 1. With 0.5 against 0.4 in one sample it is 0.01 / 0.25 = 0.04.
    return signal > 0.0 ? error / signal : (error > 0.0 ? 1.0 : 0.0);
}

void setParameter(juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
            ranged != nullptr && ranged->getParameterID() == id)
        {
            // Callers pass values in the parameter's own units, while the host call expects 0 to
            // 1.
            ranged->setValueNotifyingHost(ranged->convertTo0to1(plainValue));
            return;
        }
    // Fails the test without stopping it, so a misspelt id cannot pass unnoticed.
    ADD_FAILURE() << "no parameter " << id;
}
} // namespace stress
