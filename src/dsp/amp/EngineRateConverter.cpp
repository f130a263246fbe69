/*
 * Converts a host-rate stream to the engine rate and back by table interpolation, keeping old
 * samples so that blocks join without a seam. Both directions work in stream time, an index plus
 * the store's base time, so either store can shift its samples independently. upConvert stores the
 * host block and appends the engine samples it allows, the callback and finishEngineBlock change
 * these in place in the output store, and downConvert reads them a fixed lag later. The order
 * matters: upConvert records the start time that downConvert uses, and keepTimesSmall shifts both
 * base times afterwards.
 */
#include "dsp/amp/EngineRateConverter.h"

#include "core/modules/SignalGuard.h"

#include <cmath>

namespace
{
// When upConvert stops for want of input, its next position lies at most 4 samples before the end
// of the input. The taps reach 3 further back, so 7 old samples are needed and 8 suffice.
constexpr int inputHistory = 8;
constexpr int lowPassOrder = 8;
constexpr float lowPassShare = 0.49f;
constexpr float widestLowPassRate = 44100.0f;
// Interpolation reads 4 samples ahead of (and 3 behind) the position.
constexpr int tapsAhead = 4;
constexpr int tapsBehind = 3;

float flushSubnormal(double value) noexcept
{
    const auto f = static_cast<float>(value);
    return std::fpclassify(f) == FP_SUBNORMAL ? 0.0f : f;
}

// What JUCE's filters do to their states at the end of a block: a value this small (or a NaN)
// becomes zero.
float snapToZero(float value) noexcept
{
    return (value < -1.0e-8f || value > 1.0e-8f) ? value : 0.0f;
}
} // namespace

void RateConverterBuffer::setSize(int size, int historyToKeep, int numChannels)
{
    history = historyToKeep;
    writeIndex = history;
    baseTime = -history;
    channels.resize(static_cast<size_t>(numChannels));
    for (auto& channel : channels)
        channel.assign(static_cast<size_t>(history + size), 0.0f);
}

void RateConverterBuffer::compact() noexcept
{
    for (auto& channel : channels)
        std::copy(channel.begin() + (writeIndex - history), channel.begin() + writeIndex, channel.begin());
    // The base time grows by the distance moved, so baseTime + writeIndex, the time of the next
    // sample, is unchanged. With a history of 8 and writeIndex 520, index 512 moves to 0 and the
    // base time rises by 512.
    baseTime += writeIndex - history;
    writeIndex = history;
}

void RateConverterBuffer::write(const float* const* data, int numChannels, int n) noexcept
{
    if (channels.empty())
        return;
    if (static_cast<int>(channels.front().size()) - writeIndex < n)
        compact();
    const auto room = static_cast<int>(channels.front().size()) - writeIndex;
    // The input store has room for a full prepared piece after its history, so after compacting
    // such a piece fits; anything longer is cut here instead of overrunning the store.
    const auto count = std::min(n, room);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto* destination = channels[c].data() + writeIndex;
        if (static_cast<int>(c) < numChannels)
            std::copy(data[c], data[c] + count, destination);
        else
            std::fill(destination, destination + count, 0.0f);
    }
    writeIndex += count;
}

int EngineRateConverter::prepare(int maximumHostBlockSize, double hostSampleRate, double engineSampleRate,
                                 int numChannels)
{
    maximumHostBlock = std::max(1, maximumHostBlockSize);
    hostRate = static_cast<int>(hostSampleRate);
    engineRate = static_cast<int>(engineSampleRate);
    engineChannels.assign(static_cast<size_t>(numChannels), nullptr);
    hostChannels.assign(static_cast<size_t>(numChannels), nullptr);
    if (table.empty())
        makeSincTable();

    input.setSize(maximumHostBlock, inputHistory, numChannels);
    designLowPass(numChannels);

    // Rounded up, with the product in 64 bits: 512 samples at 44.1 kHz make 1114.6 at 96 kHz,
    // hence 1115.
    maximumEngineBlock =
        static_cast<int>((static_cast<std::int64_t>(engineRate) * maximumHostBlock - 1 + hostRate) / hostRate);
    // How far behind the newest engine-rate sample the way back reads, so that every tap is processed.
    const int outputHistory = 10 - static_cast<int>(static_cast<double>(engineRate) / hostRate * -8.0 * 0.5);
    // The history is 10 plus four host samples' worth of engine samples, rounded down: 18 from 48
    // to 96 kHz, 12 from 192 to 96 kHz.
    output.setSize(maximumEngineBlock, outputHistory, numChannels);
    engineLength = 0;
    blockStartTime = 0;
    return maximumEngineBlock;
}

void EngineRateConverter::makeSincTable()
{
    constexpr double piSingle = 3.1415927410125732; // pi rounded to single precision
    constexpr double halfPi = 1.5707963267948966;
    constexpr double phaseStep = 1.0 / phases;        // the sinc's first zero one input sample away
    constexpr double windowStep = 1.0 / (4 * phases); // the cos^2 window's zero four samples away
    table.assign(static_cast<size_t>((phases + 1) * taps), 0.0f);
    for (int p = 0; p < phases; ++p)
    {
        for (int k = 0; k < taps; ++k)
        {
            // The distance from tap k to the position, in 1/32 samples. Tap 3 is the sample at or
            // just before the position: for p = 8 it gives 8, and tap 4 gives -24, three quarters
            // of a sample ahead.
            const double x = p + 96 - 32 * k;
            double value = 1.0;
            if (x != 0.0)
            {
                const double a = x * phaseStep * piSingle;
                const double b = x * halfPi * windowStep;
                value = std::sin(a) / a * std::cos(b) * std::cos(b);
            }
            table[static_cast<size_t>(p * taps + k)] = flushSubnormal(value);
        }
    }
    // Phase 32 is phase 0 of the next sample, so the extra row is row 0 shifted by one tap. It
    // lets evaluate read row p + 1 at p = 31 without a special case.
    auto* last = table.data() + phases * taps;
    last[0] = 0.0f;
    for (int k = 1; k < taps; ++k)
        last[k] = table[static_cast<size_t>(k - 1)];
    for (int row = 0; row <= phases; ++row)
    {
        auto* values = table.data() + row * taps;
        double sum = 0.0;
        for (int k = 0; k < taps; ++k)
            sum += values[k];
        const auto rowSum = static_cast<float>(sum);
        for (int k = 0; k < taps; ++k)
            values[k] = flushSubnormal(values[k] / rowSum);
    }
}

void EngineRateConverter::LowPassCascade::process(float* samples, size_t n) noexcept
{
    auto sectionsNow = sections; // the states stay in registers over the block
    for (size_t i = 0; i < n; ++i)
    {
        float x = samples[i];
        for (auto& s : sectionsNow)
        {
            const float y = (x * s.b0) + s.state1;
            s.state1 = (x * s.b1) - (y * s.a1) + s.state2;
            s.state2 = (x * s.b2) - (y * s.a2);
            x = y;
        }
        samples[i] = x;
    }
    for (size_t k = 0; k < sections.size(); ++k)
    {
        sections[k].state1 = snapToZero(sectionsNow[k].state1);
        sections[k].state2 = snapToZero(sectionsNow[k].state2);
    }
}

void EngineRateConverter::LowPassCascade::reset() noexcept
{
    for (auto& s : sections)
        s.state1 = s.state2 = 0.0f;
}

void EngineRateConverter::designLowPass(int numChannels)
{
    stages.assign(static_cast<size_t>(numChannels), LowPassCascade{});
    if (hostRate == engineRate)
        return;
    // A 48 kHz host gives 44100 x 0.49 = 21609 Hz, a 32 kHz host 15680 Hz.
    const float cutoff = std::min(static_cast<float>(hostRate), widestLowPassRate) * lowPassShare;
    const auto designRate = std::min(hostRate, engineRate) == hostRate ? engineRate : hostRate;
    const auto designed = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod(
        cutoff, static_cast<double>(designRate), lowPassOrder);
    jassert(designed.size() == lowPassSections);
    for (auto& cascade : stages)
    {
        for (int k = 0; k < lowPassSections; ++k)
        {
            // Normalised by a0: b0, b1, b2, a1, a2.
            const auto* c = designed[k]->getRawCoefficients();
            auto& section = cascade.sections[static_cast<size_t>(k)];
            section = {c[0], c[1], c[2], c[3], c[4], 0.0f, 0.0f};
        }
    }
}

void EngineRateConverter::lowPass(juce::dsp::AudioBlock<float> block) noexcept
{
    for (size_t c = 0; c < std::min(block.getNumChannels(), stages.size()); ++c)
    {
        auto* samples = block.getChannelPointer(c);
        const auto n = block.getNumSamples();
        stages[c].process(samples, n);
        // A non-finite value would stay in the stages' memory for good.
        if (!tw::allFinite(samples, static_cast<int>(n)))
        {
            // Clearing the states alone would still pass the bad samples on, so this channel's
            // whole block is silenced; the other channels keep theirs.
            stages[c].reset();
            std::fill(samples, samples + n, 0.0f);
        }
    }
}

float EngineRateConverter::evaluate(const std::vector<float>& samples, double position) const noexcept
{
    // The position must be at least 3 and have four samples after it. At 10.27, i is 10, the taps
    // are samples 7 to 14, scaled is 8.64, and the result lies 0.64 of the way from row 8 to row
    // 9.
    const auto positionF = static_cast<float>(position);
    const auto i = static_cast<int>(positionF);
    const float scaled = (positionF - static_cast<float>(i)) * static_cast<float>(phases);
    const auto p = static_cast<int>(scaled);
    const float t = scaled - static_cast<float>(p);
    const float* row0 = table.data() + p * taps;
    const float* row1 = row0 + taps;
    const float* source = samples.data() + (i - tapsBehind);
    // Each row summed in tap order, as the interpolation is defined; the two sums' chains overlap.
    float y0 = 0.0f, y1 = 0.0f;
    for (int k = 0; k < taps; ++k)
    {
        y0 += source[k] * row0[k];
        y1 += source[k] * row1[k];
    }
    return (y1 - y0) * t + y0;
}

juce::dsp::AudioBlock<float> EngineRateConverter::upConvert(juce::dsp::AudioBlock<float> hostBlock) noexcept
{
    if (hostRate > engineRate)
        lowPass(hostBlock);

    const auto numChannels = static_cast<int>(std::min(hostBlock.getNumChannels(), input.channels.size()));
    const auto n = static_cast<int>(hostBlock.getNumSamples());
    // Taken before the write advances writeIndex, so it is the time of the block's first sample.
    blockStartTime = input.baseTime + input.writeIndex;
    for (int c = 0; c < numChannels; ++c)
        hostChannels[static_cast<size_t>(c)] = hostBlock.getChannelPointer(static_cast<size_t>(c));
    input.write(hostChannels.data(), numChannels, n);

    if (output.writeIndex > output.history)
        output.compact();
    for (size_t c = 0; c < output.channels.size(); ++c)
        engineChannels[c] = output.channels[c].data() + output.writeIndex;

    const double step = static_cast<double>(hostRate) / engineRate;
    // Must follow input.write, which may have changed input.baseTime. The time of the next engine
    // sample, scaled to host samples, becomes an index into the input store.
    double position =
        static_cast<double>(output.baseTime + output.writeIndex) * step - static_cast<double>(input.baseTime);
    const int capacity =
        static_cast<int>(output.channels.empty() ? 0 : output.channels.front().size()) - output.writeIndex;
    int length = 0;
    // Rounds through float as evaluate does, so both pick the same sample and the last tap stays
    // within the written input. From 48 to 96 kHz, a first block of 512 yields 1016 samples, since
    // positions run from 8 to below 516; later blocks of 512 yield 1024.
    while (length < capacity && static_cast<int>(static_cast<float>(position)) < input.writeIndex - tapsAhead)
    {
        for (size_t c = 0; c < output.channels.size(); ++c)
            engineChannels[c][length] = evaluate(input.channels[c], position);
        ++length;
        position += step;
    }
    engineLength = length;
    output.writeIndex += length;
    return {engineChannels.data(), engineChannels.size(), static_cast<size_t>(length)};
}

void EngineRateConverter::finishEngineBlock(juce::dsp::AudioBlock<float> engineBlock) noexcept
{
    // The block lies in the output store, so the filtered samples also become the history that
    // later blocks read.
    if (hostRate < engineRate)
        lowPass(engineBlock);
}

void EngineRateConverter::downConvert(juce::dsp::AudioBlock<float> hostBlock) noexcept
{
    const double step = static_cast<double>(engineRate) / hostRate;
    // With 18 samples of history the reads trail by 14, which keeps the four taps ahead within
    // what upConvert has produced.
    const double lag = output.history - tapsAhead;
    for (size_t c = 0; c < std::min(hostBlock.getNumChannels(), output.channels.size()); ++c)
    {
        auto* destination = hostBlock.getChannelPointer(c);
        double position = static_cast<double>(blockStartTime) * step - static_cast<double>(output.baseTime);
        for (size_t n = 0; n < hostBlock.getNumSamples(); ++n)
        {
            destination[n] = evaluate(output.channels[c], position - lag);
            position += step;
        }
    }
}

void EngineRateConverter::keepTimesSmall() noexcept
{
    // Dropping the same whole seconds from both stores keeps them aligned: at 48 and 96 kHz, an
    // output base of 200000 loses 192000 and the input base 96000. blockStartTime needs no shift,
    // because the next upConvert sets it anew.
    const auto seconds = output.baseTime / engineRate;
    output.baseTime -= seconds * engineRate;
    input.baseTime -= seconds * hostRate;
}
