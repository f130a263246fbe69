// juce::dsp::FFT as the products build it: its transforms against a direct DFT in double precision, and
// none of them touching the heap, at every order the cabinet's convolution may ask for.
#include "HeapCallCount.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace
{
using Spectrum = std::vector<std::complex<double>>;

// Mixes two waves with a jagged integer pattern, so the signal has no symmetry that could hide
// swapped or mirrored bins. The product i * 7919 still fits an int at the largest size used: 65535
// * 7919 is about 519 million.
std::vector<float> testSignal(int size)
{
    std::vector<float> samples(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(std::sin(0.37 * i) + 0.5 * std::cos(2.9 * i + 0.2) + ((i * 7919) % 13) / 26.0);
    return samples;
}

// sum_t x[t] e^(sign 2 pi i k t / n)
Spectrum directTransform(const std::vector<std::complex<double>>& x, double sign)
{
    const auto n = x.size();
    Spectrum result(n);
    // The product k * t is reduced modulo n because a whole turn changes nothing, and a small
    // angle keeps its precision in sin and cos. With n = 8, k = 3 and t = 5, 15 becomes 7, that is
    // 7/8 of a turn.
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t t = 0; t < n; ++t)
            result[k] += x[t] * std::polar(1.0, sign * 2.0 * std::numbers::pi * static_cast<double>((k * t) % n) /
                                                    static_cast<double>(n));
    return result;
}

double largest(const Spectrum& values)
{
    double peak = 0.0;
    for (const auto& v : values)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// Scaled by the order and by the largest bin, because rounding errors grow with the number of
// stages and the size of the values. At order 10 a bin may be off by 2e-5 of the peak.
constexpr double relativeTolerance = 2e-6;
} // namespace

TEST(FftEngine, RealForwardTransformIsTheDftWithOrWithoutItsMirroredHalf)
{
    // Stops at 11 because the reference takes size squared steps: about 4 million at 2048 points,
    // but over 4 billion at order 16.
    for (int order = 1; order <= 11; ++order)
    {
        const int size = 1 << order;
        const auto signal = testSignal(size);
        const auto reference = directTransform({signal.begin(), signal.end()}, -1.0);
        const double tolerance = relativeTolerance * order * largest(reference);
        juce::dsp::FFT fft(order);
        for (const bool ignoreNegative : {false, true})
        {
            // The transform works in place: size real samples go in and up to size complex bins
            // come out, so the buffer needs twice as many floats.
            std::vector<float> data(2 * static_cast<std::size_t>(size));
            std::copy(signal.begin(), signal.end(), data.begin());
            fft.performRealOnlyForwardTransform(data.data(), ignoreNegative);
            const auto* bins = reinterpret_cast<const std::complex<float>*>(data.data());
            // With the negative half ignored, only bins 0 to size / 2 are promised, 5 of 8 at
            // order 3. For real input the others are the complex conjugates of these.
            const int checked = ignoreNegative ? size / 2 + 1 : size;
            for (int k = 0; k < checked; ++k)
                ASSERT_LT(std::abs(std::complex<double>(bins[k]) - reference[static_cast<std::size_t>(k)]), tolerance)
                    << "order " << order << ", bin " << k << (ignoreNegative ? ", half" : ", whole");
        }
    }
}

TEST(FftEngine, RealInverseUndoesTheForwardTransformAtEveryConvolutionOrder)
{
    // The round trip needs no slow reference, so this test can go up to order 16.
    for (int order = 1; order <= 16; ++order)
    {
        const int size = 1 << order;
        const auto signal = testSignal(size);
        juce::dsp::FFT fft(order);
        std::vector<float> data(2 * static_cast<std::size_t>(size));
        std::copy(signal.begin(), signal.end(), data.begin());
        fft.performRealOnlyForwardTransform(data.data());
        fft.performRealOnlyInverseTransform(data.data());
        // Compared without dividing by size, so the inverse has to do that scaling itself. The
        // tolerance grows with the order and reaches 1.6e-4 at order 16.
        for (int i = 0; i < size; ++i)
            ASSERT_NEAR(data[static_cast<std::size_t>(i)], signal[static_cast<std::size_t>(i)], 1e-5 * order)
                << "order " << order << ", sample " << i;
    }
}

TEST(FftEngine, ComplexTransformsAreTheDftAndItsScaledInverse)
{
    for (int order = 1; order <= 10; ++order)
    {
        const int size = 1 << order;
        const auto re = testSignal(size);
        std::vector<std::complex<float>> input(static_cast<std::size_t>(size));
        // The imaginary part is the same signal in another order. As 5 is odd and size a power of
        // two, each index comes up once: 3, 0, 5, 2, 7, 4, 1, 6 for size 8. Real and imaginary
        // parts then differ, and mixing them up would show.
        for (int i = 0; i < size; ++i)
            input[static_cast<std::size_t>(i)] = {re[static_cast<std::size_t>(i)],
                                                  re[static_cast<std::size_t>((i * 5 + 3) % size)]};
        const std::vector<std::complex<double>> wide(input.begin(), input.end());
        juce::dsp::FFT fft(order);
        for (const bool inverse : {false, true})
        {
            // The inverse uses the opposite sign and a factor of 1 / size, so the plain sum is
            // divided below before the tolerance is taken from it.
            auto reference = directTransform(wide, inverse ? 1.0 : -1.0);
            if (inverse)
                for (auto& v : reference)
                    v /= size;
            const double tolerance = relativeTolerance * order * largest(reference);
            std::vector<std::complex<float>> output(input.size());
            fft.perform(input.data(), output.data(), inverse);
            for (std::size_t k = 0; k < input.size(); ++k)
                ASSERT_LT(std::abs(std::complex<double>(output[k]) - reference[k]), tolerance) << "order " << order;
        }
    }
}

TEST(FftEngine, TransformsTouchNoHeapAtAnyOrderTheConvolutionUses)
{
    for (int order = 1; order <= 16; ++order)
    {
        const int size = 1 << order;
        juce::dsp::FFT fft(order);
        std::vector<float> data(2 * static_cast<std::size_t>(size), 0.25f);
        std::vector<std::complex<float>> complexData(static_cast<std::size_t>(size), {0.5f, -0.5f});
        std::vector<std::complex<float>> complexResult(complexData.size());
        // Created after the FFT object and the vectors, whose allocations are allowed; only the
        // four transforms fall within the count.
        stress::HeapCallCount count;
        fft.performRealOnlyForwardTransform(data.data());
        fft.performRealOnlyInverseTransform(data.data());
        fft.perform(complexData.data(), complexResult.data(), false);
        fft.perform(complexResult.data(), complexData.data(), true);
        EXPECT_EQ(count.calls(), 0) << "order " << order;
    }
}
