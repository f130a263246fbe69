/*
 * Compares whole renders of a plucked tone through the Kelvor processor, either sample by sample
 * or by error energy relative to signal energy. Each render builds its own processor, so nothing
 * carries over from one to the next and a difference can come just from the input or the host
 * block size. The tests cover repeatability, host blocks longer than the prepared size, and
 * recovery after a bad input sample.
 */
#include "ProcessorFixture.h"

namespace
{
// Loops over the reference's channels and samples from the given index on, so the other buffer
// must be at least as large.
double errorToSignal(const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other, int from)
{
    double error = 0.0, signal = 0.0;
    for (int ch = 0; ch < reference.getNumChannels(); ++ch)
        for (int i = from; i < reference.getNumSamples(); ++i)
        {
            const double d = reference.getSample(ch, i) - other.getSample(ch, i);
            error += d * d;
            signal += (double)reference.getSample(ch, i) * reference.getSample(ch, i);
        }
    // A silent reference has no energy to divide by, so the bare error is returned.
    return signal > 0.0 ? error / signal : error;
}

juce::AudioBuffer<float> render(int blockSize, int hostBlock, const juce::AudioBuffer<float>& input)
{
    fixture::Kelvor kelvor;
    kelvor.prepare(48000.0, blockSize);
    auto output = input;
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += hostBlock)
    {
        const int n = std::min(hostBlock, output.getNumSamples() - start);
        // The view points into output's own memory, so processBlock works in place. With 48000
        // samples in blocks of 256, the last block holds 128.
        juce::AudioBuffer<float> view(output.getArrayOfWritePointers(), output.getNumChannels(), start, n);
        kelvor.processor->processBlock(view, midi);
    }
    return output;
}
} // namespace

TEST(Sound, TwoOfflineRendersOfOneInputAreIdentical)
{
    const auto input = fixture::pluckedTone(2, 48000, 48000.0);
    const auto a = render(256, 256, input);
    const auto b = render(256, 256, input);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ(a.getSample(ch, i), b.getSample(ch, i)) << ch << " " << i;
}

TEST(Sound, ABlockLongerThanPreparedIsSplitAndSoundsTheSame)
{
    const auto input = fixture::pluckedTone(2, 48000, 48000.0);
    const auto prepared = render(256, 256, input);
    const auto longer = render(256, 1000, input);
    EXPECT_TRUE(fixture::allFinite(longer));
    // The first 4800 samples, 0.1 s, are left out of the comparison.
    EXPECT_LT(errorToSignal(prepared, longer, 4800), 1e-3);
}

TEST(Sound, ANonFiniteOrAbsurdSampleDoesNotPoisonTheSound)
{
    const auto clean = fixture::pluckedTone(2, 96000, 48000.0);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f})
    {
        auto poisoned = clean;
        poisoned.setSample(0, 1000, bad);
        poisoned.setSample(1, 1000, bad);
        const auto out = render(256, 256, poisoned);
        EXPECT_TRUE(fixture::allFinite(out)) << bad;
        // Within a second the sound is what it would have been without the bad sample.
        const auto reference = render(256, 256, clean);
        // Counting starts 59000 samples, about 1.23 s, after the bad one.
        EXPECT_LT(errorToSignal(reference, out, 60000), 1e-3) << bad;
    }
}
