#include "kit/neural/lstm_model.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

namespace kit::neural::detail
{
namespace
{

constexpr int gateCount = 4;
constexpr int cellGate = 2;
constexpr int columnsBeforeRecurrent = 3;

// The kernel's activations need -log2(e) times each gate sum, and -2 log2(e) times the cell gate's.
double gateScale(int gate)
{
    return (gate == cellGate ? -2.0 : -1.0) * std::numbers::log2e;
}

// Half precision's largest finite value: a weight beyond it (no trained network has one) is held at
// it rather than becoming infinite.
constexpr float largestHalf = 65504.0f;

void checkSize(const std::vector<float>& values, std::size_t expected, const char* what)
{
    if (values.size() != expected)
        throw std::invalid_argument(std::string("LSTM ") + what + " holds " + std::to_string(values.size()) +
                                    " values, expected " + std::to_string(expected));
}

} // namespace

// Rounds to nearest, ties to even, in integer arithmetic on the bits: the half-precision type and the
// F16C conversion are not available to every compiler and processor this file is built for. Normal
// results keep the top 10 mantissa bits, subnormal ones (below 2^-14) are multiples of 2^-24, which the
// float addition of a power of two rounds to.
std::uint16_t toHalfPrecision(float value) noexcept
{
    constexpr std::uint32_t signBit = 0x80000000u;
    constexpr std::uint32_t smallestNormalHalf = 113u << 23; // 2^-14 as float bits
    const std::uint32_t given = std::bit_cast<std::uint32_t>(std::clamp(value, -largestHalf, largestHalf));
    const std::uint32_t sign = given & signBit;
    const std::uint32_t magnitude = given ^ sign;
    std::uint32_t half = 0;
    if (magnitude < smallestNormalHalf)
    {
        // Adding 0.5 puts 2^-24 at the float's last mantissa bit, so the sum's rounding is the half's.
        constexpr float shift = 0.5f;
        const float sum = std::bit_cast<float>(magnitude) + shift;
        half = std::bit_cast<std::uint32_t>(sum) - std::bit_cast<std::uint32_t>(shift);
    }
    else
    {
        const std::uint32_t oddMantissa = (magnitude >> 13) & 1u;
        // Rebias the exponent (127 to 15) and add just under half of the dropped part, plus one if the
        // kept part is odd: a tie then rounds to even.
        const std::uint32_t rebiased = magnitude - ((127u - 15u) << 23) + 0xfffu + oddMantissa;
        half = rebiased >> 13;
    }
    return static_cast<std::uint16_t>(half | (sign >> 16));
}

const LstmKernel& lstmKernel(InstructionSet set, WeightPrecision precision, int hiddenSize)
{
    if (!isSupported(set))
        throw std::invalid_argument(std::string("this CPU lacks ") + std::string(instructionSetName(set)));
    if (!isSupported(set, precision))
        throw std::invalid_argument("no half-precision weights with " + std::string(instructionSetName(set)) +
                                    " on this CPU");
    const bool half = precision == WeightPrecision::half;
    const LstmKernelSet& kernels = set == InstructionSet::avx512 ? (half ? lstmKernelsAvx512Half : lstmKernelsAvx512)
                                   : set == InstructionSet::avx2 ? (half ? lstmKernelsAvx2Half : lstmKernelsAvx2)
                                                                 : lstmKernelsSse2;
    if (hiddenSize == 32)
        return kernels.hidden32;
    if (hiddenSize == 48)
        return kernels.hidden48;
    throw std::invalid_argument("no LSTM kernel for " + std::to_string(hiddenSize) + " units");
}

void packGateColumns(const LstmKernel& kernel, int hiddenSize, int firstColumn, int columnCount, const float* source,
                     void* gates)
{
    const int lanes = kernel.lanes;
    const int rowsPerPass = gateCount * kernel.groupsPerPass;
    const int recurrentBytes = kernel.halfRecurrentWeights ? 2 : 4;
    const int headBytes = columnsBeforeRecurrent * rowsPerPass * lanes * 4;
    const int passBytes = headBytes + hiddenSize * rowsPerPass * lanes * recurrentBytes;
    const int sourceRows = gateCount * hiddenSize;
    auto* bytes = static_cast<unsigned char*>(gates);

    for (int column = firstColumn; column < firstColumn + columnCount; ++column)
        for (int unit = 0; unit < hiddenSize; ++unit)
        {
            const int group = unit / lanes, lane = unit % lanes;
            const int pass = group / kernel.groupsPerPass, groupInPass = group % kernel.groupsPerPass;
            for (int gate = 0; gate < gateCount; ++gate)
            {
                const int row = groupInPass * gateCount + gate;
                const float given = source[(column - firstColumn) * sourceRows + gate * hiddenSize + unit];
                const float value = kernel.halfRecurrentWeights ? given : static_cast<float>(gateScale(gate) * given);
                unsigned char* passStart = bytes + pass * passBytes;
                if (column < columnsBeforeRecurrent)
                    std::memcpy(passStart + ((column * rowsPerPass + row) * lanes + lane) * 4, &value, 4);
                else
                {
                    unsigned char* target =
                        passStart + headBytes +
                        (((column - columnsBeforeRecurrent) * rowsPerPass + row) * lanes + lane) * recurrentBytes;
                    if (kernel.halfRecurrentWeights)
                    {
                        const std::uint16_t half = toHalfPrecision(value);
                        std::memcpy(target, &half, 2);
                    }
                    else
                        std::memcpy(target, &value, 4);
                }
            }
        }
}

void checkLstmWeights(const LstmWeights& weights, int hiddenSize)
{
    if (weights.hiddenSize != hiddenSize)
        throw std::invalid_argument("LSTM weights are for " + std::to_string(weights.hiddenSize) +
                                    " units, the model has " + std::to_string(hiddenSize));
    const auto rows = static_cast<std::size_t>(gateCount * hiddenSize);
    checkSize(weights.inputWeights, 2 * rows, "input weights");
    checkSize(weights.recurrentWeights, static_cast<std::size_t>(hiddenSize) * rows, "recurrent weights");
    checkSize(weights.bias, rows, "bias");
    checkSize(weights.denseWeights, static_cast<std::size_t>(hiddenSize), "dense weights");
}

} // namespace kit::neural::detail

namespace kit::neural
{

WeightPrecision fastestWeightPrecision(InstructionSet set, int hiddenSize) noexcept
{
    // Measured with 48 units (39 KB as floats): half precision took 0.7 of the time with AVX2 and a
    // 32 KB cache, and 1.26 (AVX2) and 1.57 (AVX-512) of it with a 48 KB one (docs/performance.md).
    // The margin leaves room for the state, the block's inputs and outputs and the stack.
    constexpr int cacheMarginBytes = 8 * 1024;
    const int singleBytes = detail::gateCount * hiddenSize * (detail::columnsBeforeRecurrent + hiddenSize) * 4;
    const bool fits = singleBytes <= firstLevelDataCacheBytes() - cacheMarginBytes;
    return !fits && isSupported(set, WeightPrecision::half) ? WeightPrecision::half : WeightPrecision::single;
}

} // namespace kit::neural
