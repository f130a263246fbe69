/*
 * Gives the processor tests a Kelvor instance, a repeatable test signal and a check for finite
 * samples. A test calls prepare first, then set to change parameters and run to process a buffer
 * in place. Since input and output share that buffer, it needs as many channels as the larger of
 * the two counts.
 */
#pragma once
// A Kelvor processor prepared for offline blocks, with helpers to set parameters and run signals.
#include "variants/first/TonedialProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fixture
{
inline juce::AudioProcessor::BusesLayout layout(int inputs, int outputs)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(inputs));
    l.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(outputs));
    return l;
}

struct Kelvor
{
    std::unique_ptr<first::TonedialProcessor> processor = std::make_unique<first::TonedialProcessor>();
    double rate = 48000.0;
    int block = 256;

    void prepare(double sampleRate = 48000.0, int blockSize = 256, int inputs = 2, int outputs = 2)
    {
        rate = sampleRate;
        block = blockSize;
        // The layout and rate come before prepareToPlay, which prepares for the values set by
        // then.
        processor->setBusesLayout(layout(inputs, outputs));
        processor->setRateAndBufferSizeDetails(rate, block);
        processor->prepareToPlay(rate, block);
    }

    void set(const juce::ParameterID& id, float plainValue)
    {
        auto* p = processor->getParameterState().getParameter(id.getParamID());
        // The host side works in 0 to 1, so the plain value is converted first.
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }

    // Runs the whole buffer through in blocks of the prepared size.
    void run(juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += block)
        {
            // The last block may be shorter: 1000 samples in blocks of 256 run as 256, 256, 256
            // and 232. An empty buffer runs no block at all.
            const int n = std::min(block, buffer.getNumSamples() - start);
            // The view refers to the buffer's own samples and copies nothing, so the output
            // replaces the input.
            juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            processor->processBlock(view, midi);
        }
    }
};

// A guitar-like test tone: a decaying 110 Hz sawtooth-ish pluck, repeated every half second.
inline juce::AudioBuffer<float> pluckedTone(int channels, int samples, double rate, float peak = 0.35f)
{
    juce::AudioBuffer<float> b(channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // Half a second holds exactly 55 cycles of 110 Hz, so each pluck starts again at phase 0.
        // By then the decay has reached exp(-3), about 0.05 of the peak.
        const double t = std::fmod(i / rate, 0.5);
        const double phase = std::fmod(t * 110.0, 1.0);
        const float x = (float)(peak * (2.0 * phase - 1.0) * std::exp(-6.0 * t));
        for (int ch = 0; ch < channels; ++ch)
            b.setSample(ch, i, x);
    }
    return b;
}

inline bool allFinite(const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite(b.getSample(ch, i)))
                return false;
    return true;
}
} // namespace fixture
