// The LSTM step for one instruction set. This file is compiled once per set (see CMakeLists.txt) and
// takes its vector width from the compiler's target flags. Everything except the exported table has
// internal linkage, and only the table's address reaches baseline code. Beyond the intrinsics (which
// are always inlined and never emitted on their own) and the shared vector (internal linkage too) no
// header with inline functions is included: this copy's instructions would be compiled into them, and
// the linker could keep that copy for all.
//
// The technique: all four gates of a few groups of units are summed in registers in one sweep over
// the packed weights (recurrent weights in half precision where KIT_LSTM_HALF_WEIGHTS is 1, widened
// to single precision as they are read); the activations all go through 1 + 2^z, each gate's sum
// scaled by -log2(e) (the cell gate's by -2 log2(e)) into the exponent, by the packer or the kernel:
//   sigmoid(a)           = 1 / (1 + 2^(-a log2 e))
//   sigmoid(a) * tanh(b) = (2 - db) / (da * db), with da = 1 + 2^(-a log2 e), db = 1 + 2^(-2 b log2 e)

#include "kit/neural/detail/lstm_kernel_abi.h"
#include "kit/neural/detail/wide_vector.h"

#include <immintrin.h>

#ifndef KIT_LSTM_KERNEL_TABLE
#error "KIT_LSTM_KERNEL_TABLE names the table this copy exports"
#endif
#if !defined(KIT_LSTM_HALF_WEIGHTS)
#error "KIT_LSTM_HALF_WEIGHTS says whether this copy reads half-precision recurrent weights"
#endif
#if KIT_LSTM_HALF_WEIGHTS && !defined(__AVX512F__) && !defined(__F16C__)
#error "half-precision weights need AVX-512 or F16C"
#endif

namespace
{
typedef int IntVec __attribute__((vector_size(4 * lanes), may_alias));

constexpr bool halfWeights = KIT_LSTM_HALF_WEIGHTS != 0;
constexpr int recurrentWeightBytes = halfWeights ? 2 : 4;

// a / b. With AVX2 and AVX-512 a reciprocal estimate (12 and 14 bits) and one Newton step come within
// a few units in the last place and are quicker than their divisions (which also sit on the step's
// critical path). SSE2 has no fused multiply-add, and its division is cheap next to the extra work.
[[gnu::always_inline]] inline Vec divide(Vec a, Vec b)
{
#if defined(__AVX512F__)
    const Vec estimate = _mm512_rcp14_ps(b);
    return a * (estimate * (2.0f - b * estimate));
#elif defined(__AVX2__)
    const Vec estimate = _mm256_rcp_ps(b);
    return a * (estimate * (2.0f - b * estimate));
#else
    return a / b;
#endif
}

// One row of `lanes` recurrent weights, widened to floats.
[[gnu::always_inline]] inline Vec loadRecurrentRow(const unsigned char* row)
{
#if KIT_LSTM_HALF_WEIGHTS && defined(__AVX512F__)
    return _mm512_cvtph_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)));
#elif KIT_LSTM_HALF_WEIGHTS
    return _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
#else
    return *reinterpret_cast<const Vec*>(row);
#endif
}

// 2^30 keeps a product of three denominators (up to 2^90) and the cell state times two of them
// finite; sigmoid(+-30 / log2 e) is within 1e-9 of 0 or 1.
constexpr float exponentLimit = 30.0f;
constexpr float minusLog2e = -1.44269504088896341f;
constexpr float minusTwoLog2e = 2.0f * minusLog2e;

// What turns a gate's sum into the exponent its activation needs; rows run input, forget, cell, output.
// The packer folds it into single-precision weights; half-precision ones are the model's own values
// (rounded once, not after a scaling), and their kernels scale the sums.
constexpr float gateScale(int row)
{
    return row % 4 == 2 ? minusTwoLog2e : minusLog2e;
}

// 1 + 2^x: the integer part of x goes straight into the exponent field, the fraction (|f| <= 0.5)
// through a degree-5 polynomial. Adding roundingShift rounds x to an integer and leaves
// round(x) + 127 in the low mantissa bits, which the shift moves into the exponent.
[[gnu::always_inline]] inline Vec onePlusExp2(Vec x)
{
    constexpr float roundingShift = 0x1.8p23f + 127.0f;
    x = clampSymmetric(x, exponentLimit);
    const Vec shifted = x + roundingShift;
    const Vec fraction = x - (shifted - roundingShift);
    const Vec fraction2 = fraction * fraction;
    const Vec power = (1.0f + 6.931469776e-01f * fraction) +
                      fraction2 * ((2.402224208e-01f + 5.550733747e-02f * fraction) +
                                   fraction2 * (9.671512723e-03f + 1.326472600e-03f * fraction));
    const Vec wholePower = __builtin_bit_cast(Vec, __builtin_bit_cast(IntVec, shifted) << 23);
    return 1.0f + power * wholePower;
}

// One kernel: G groups of `lanes` units a pass, i.e. 4G accumulators, as many as the registers
// hold next to the weights and the broadcast input. All passes run before the activations, so that
// the activations of all groups are independent of each other and overlap.
template <int H, int G>
struct Kernel
{
    static_assert(H % (lanes * G) == 0);
    static constexpr int groups = H / lanes;
    static constexpr int passes = groups / G;
    static constexpr int rows = 4 * G;
    static constexpr int rowBytes = lanes * recurrentWeightBytes;
    static constexpr int passBytes = 3 * rows * static_cast<int>(sizeof(Vec)) + H * rows * rowBytes;

    [[gnu::always_inline]] static inline void sumGates(const unsigned char* pass, float signal, float knob,
                                                       const float* hiddenOld, Vec* sums)
    {
        const Vec* bias = reinterpret_cast<const Vec*>(pass);
        const Vec* signalWeights = bias + rows;
        const Vec* knobWeights = bias + 2 * rows;
        const unsigned char* recurrent = pass + 3 * rows * static_cast<int>(sizeof(Vec));
        const Vec signalVec = broadcast(signal), knobVec = broadcast(knob);

        Vec sum[rows];
#pragma GCC unroll 64
        for (int r = 0; r < rows; ++r)
            sum[r] = bias[r] + signalWeights[r] * signalVec + knobWeights[r] * knobVec;
#pragma GCC unroll 4
        for (int k = 0; k < H; ++k)
        {
            const Vec h = broadcast(hiddenOld[k]);
            const unsigned char* column = recurrent + k * rows * rowBytes;
#pragma GCC unroll 64
            for (int r = 0; r < rows; ++r)
                sum[r] += loadRecurrentRow(column + r * rowBytes) * h;
        }
#pragma GCC unroll 64
        for (int r = 0; r < rows; ++r)
            sums[r] = halfWeights ? sum[r] * gateScale(r) : sum[r];
    }

    // Stage by stage across the groups, so that neighbouring instructions are independent.
    [[gnu::always_inline]] static inline void activate(const Vec* sums, Vec* cell, Vec* hiddenNew, const Vec* dense,
                                                       Vec& out)
    {
        Vec inputDen[groups], forgetDen[groups], cellDen[groups], outputDen[groups], stateDen[groups];
#pragma GCC unroll 16
        for (int g = 0; g < groups; ++g)
        {
            inputDen[g] = onePlusExp2(sums[4 * g]);
            forgetDen[g] = onePlusExp2(sums[4 * g + 1]);
            cellDen[g] = onePlusExp2(sums[4 * g + 2]);
        }
        // c = c * f + i * g = c / df + (2 - dg) / (di dg), over one common denominator.
#pragma GCC unroll 16
        for (int g = 0; g < groups; ++g)
        {
            const Vec inputCellDen = inputDen[g] * cellDen[g];
            cell[g] = divide(cell[g] * inputCellDen + (2.0f - cellDen[g]) * forgetDen[g], inputCellDen * forgetDen[g]);
        }
#pragma GCC unroll 16
        for (int g = 0; g < groups; ++g)
        {
            outputDen[g] = onePlusExp2(sums[4 * g + 3]);
            stateDen[g] = onePlusExp2(minusTwoLog2e * cell[g]);
        }
#pragma GCC unroll 16
        for (int g = 0; g < groups; ++g)
        {
            hiddenNew[g] = divide(2.0f - stateDen[g], outputDen[g] * stateDen[g]);
            out += dense[g] * hiddenNew[g];
        }
    }

    static void run(const kit::neural::detail::LstmBuffers& buffers, const float* signal, const float* knob, float* out,
                    int n)
    {
        const auto* gates = static_cast<const unsigned char*>(buffers.gates);
        const Vec* dense = reinterpret_cast<const Vec*>(buffers.dense);
        Vec* cell = reinterpret_cast<Vec*>(buffers.cell);
        int current = *buffers.currentHidden;

        for (int t = 0; t < n; ++t)
        {
            const float* hiddenOld = buffers.hidden + current * H;
            Vec* hiddenNew = reinterpret_cast<Vec*>(buffers.hidden + (current ^ 1) * H);
            const float signalNow = signal[t], knobNow = knob[t];
            Vec sums[4 * groups];
#pragma GCC unroll 16
            for (int p = 0; p < passes; ++p)
                sumGates(gates + p * passBytes, signalNow, knobNow, hiddenOld, sums + p * rows);
            Vec output = {};
            activate(sums, cell, hiddenNew, dense, output);
            out[t] = sumLanes(output) + buffers.denseBias;
            current ^= 1;
        }
        *buffers.currentHidden = current;
    }
};

// The fastest shapes measured, the same for every width: 12 and 8 accumulators.
using Kernel48 = Kernel<48, 3>;
using Kernel32 = Kernel<32, 2>;

} // namespace

namespace kit::neural::detail
{

extern const LstmKernelSet KIT_LSTM_KERNEL_TABLE = {
    .hidden32 = {.lanes = lanes,
                 .groupsPerPass = Kernel32::rows / 4,
                 .halfRecurrentWeights = halfWeights,
                 .run = &Kernel32::run},
    .hidden48 = {.lanes = lanes,
                 .groupsPerPass = Kernel48::rows / 4,
                 .halfRecurrentWeights = halfWeights,
                 .run = &Kernel48::run},
};

} // namespace kit::neural::detail
