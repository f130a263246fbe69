// The cab drive's loop for one wider instruction set (AVX2 with FMA, or AVX-512): a block of samples of one channel, or
// of two side by side, through the network, the state step, the low-pass and the mix, with no call per sample. This
// file is compiled once per set (see CMakeLists.txt) and takes its vector width from the compiler's
// target flags. Everything except the exported table has internal linkage, and beyond the intrinsics and
// the shared vector (internal too) no header with inline functions is included, so that no wide
// instruction reaches baseline code.
//
// Each sample is one long chain of dependent steps (the state feeds back), so the arithmetic is
// arranged for a short chain: the second layer sums its 16 inputs in several partial sums, the tanh
// polynomial is evaluated in two halves, and the wider sets fuse multiplies and adds. Two channels'
// chains run side by side. The results differ from a plain evaluation by a few units in the last
// place; every lane of a pair gives the same result as that channel alone. The baseline set runs the
// network's own evaluation instead (cab_drive_network.cpp), which suits four-lane registers better.

#include "kit/neural/detail/cab_drive_kernel_abi.h"
#include "kit/neural/detail/wide_vector.h"

#include <immintrin.h>

#ifndef KIT_CAB_DRIVE_KERNEL_TABLE
#error "KIT_CAB_DRIVE_KERNEL_TABLE names the table this copy exports"
#endif

#if !defined(__AVX512F__) && !(defined(__AVX2__) && defined(__FMA__))
#error "the cab-drive kernel is built for AVX2 with FMA, or AVX-512"
#endif

namespace
{
using kit::neural::detail::CabDriveChannel;
using kit::neural::detail::CabDriveKernelWeights;

constexpr int hidden = CabDriveKernelWeights::hidden;
constexpr int vectors = hidden / lanes; // of one layer's outputs
// Partial sums of the second layer a vector of outputs.
constexpr int partialSums = 4;
constexpr int termsPerSum = hidden / partialSums;

[[gnu::always_inline]] inline Vec load(const float* aligned)
{
    return *reinterpret_cast<const Vec*>(aligned);
}

[[gnu::always_inline]] inline Vec reciprocalSqrtEstimate(Vec x)
{
#if defined(__AVX512F__)
    return _mm512_rsqrt14_ps(x);
#else
    return _mm256_rsqrt_ps(x);
#endif
}

// tanh as fast_tanh.h computes it: an odd polynomial close to sinh(v) gives p, and tanh = p / sqrt(p^2 + 1)
// by the reciprocal square root's estimate and one Newton step. Inputs are limited to +-9 first.
[[gnu::always_inline]] inline Vec tanhOf(Vec v)
{
    constexpr float inputLimit = 9.0f;
    constexpr float c3 = 0.16665888f, c5 = 0.008347773f, c7 = 0.00019221811f, c9 = 3.5480862e-6f;
    v = clampSymmetric(v, inputLimit);
    const Vec q = v * v;
    const Vec q2 = q * q;
    const Vec p = v * (1.0f + q * ((c3 + c5 * q) + q2 * (c7 + c9 * q)));
    const Vec d = p * p + 1.0f;
    const Vec halfD = 0.5f * d;
    const Vec estimate = reciprocalSqrtEstimate(d);
    // estimate (3 - d estimate^2) / 2
    return (p * estimate) * (1.5f - (halfD * estimate) * estimate);
}

// The network's output for input x and state s.
[[gnu::always_inline]] inline float evaluate(const CabDriveKernelWeights& w, float x, float s)
{
    alignas(64) float first[hidden];
    const Vec input = broadcast(x), state = broadcast(s);
#pragma GCC unroll 4
    for (int m = 0; m < vectors; ++m)
    {
        const int at = m * lanes;
        *reinterpret_cast<Vec*>(first + at) =
            tanhOf(load(&w.bias1[at]) + load(&w.kernel1[0][at]) * input + load(&w.kernel1[1][at]) * state);
    }

    Vec out{};
#pragma GCC unroll 4
    for (int m = 0; m < vectors; ++m)
    {
        const int at = m * lanes;
        Vec partial[partialSums];
#pragma GCC unroll 4
        for (int p = 0; p < partialSums; ++p)
        {
            const int k0 = p * termsPerSum;
            partial[p] = load(&w.kernel2[k0][at]) * broadcast(first[k0]);
            if (p == 0)
                partial[p] += load(&w.bias2[at]);
        }
#pragma GCC unroll 8
        for (int j = 1; j < termsPerSum; ++j)
#pragma GCC unroll 4
            for (int p = 0; p < partialSums; ++p)
            {
                const int k = p * termsPerSum + j;
                partial[p] += load(&w.kernel2[k][at]) * broadcast(first[k]);
            }
        const Vec sum = (partial[0] + partial[1]) + (partial[2] + partial[3]);
        out += load(&w.kernel3[at]) * tanhOf(sum);
    }
    return sumLanes(out) + w.bias3;
}

template <int channels>
void run(CabDriveChannel* c, int n)
{
    // Held in locals: a store to the samples could otherwise alias the channels' fields.
    const CabDriveKernelWeights* weights[channels];
    float* samples[channels];
    float state[channels], z[channels], rateRatio[channels], b0[channels], b1[channels], a1[channels], mix[channels];
    for (int k = 0; k < channels; ++k)
    {
        weights[k] = c[k].weights;
        samples[k] = c[k].samples;
        state[k] = c[k].state;
        z[k] = c[k].z;
        rateRatio[k] = c[k].rateRatio;
        b0[k] = c[k].b0;
        b1[k] = c[k].b1;
        a1[k] = c[k].a1;
        mix[k] = c[k].mix;
    }
    for (int i = 0; i < n; ++i)
#pragma GCC unroll 2
        for (int k = 0; k < channels; ++k)
        {
            const float x = samples[k][i];
            const float u = state[k] + evaluate(*weights[k], x, state[k]) * rateRatio[k];
            const float w = b0[k] * u + z[k];
            z[k] = b1[k] * u - a1[k] * w;
            state[k] = w;
            samples[k][i] = (w - x) * mix[k] + x;
        }
    for (int k = 0; k < channels; ++k)
    {
        c[k].state = state[k];
        c[k].z = z[k];
    }
}
} // namespace

namespace kit::neural::detail
{
extern const CabDriveKernelSet KIT_CAB_DRIVE_KERNEL_TABLE;
const CabDriveKernelSet KIT_CAB_DRIVE_KERNEL_TABLE{run<1>, run<2>};
} // namespace kit::neural::detail
