#include "kit/neural/lstm_model.h"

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

void checkSize(const std::vector<float>& values, std::size_t expected, const char* what)
{
    if (values.size() != expected)
        throw std::invalid_argument(std::string("LSTM ") + what + " holds " + std::to_string(values.size()) +
                                    " values, expected " + std::to_string(expected));
}

} // namespace

const LstmKernel& lstmKernel(InstructionSet set, int hiddenSize)
{
    if (!isSupported(set))
        throw std::invalid_argument(std::string("this CPU lacks ") + std::string(instructionSetName(set)));
    const LstmKernelSet& kernels = set == InstructionSet::avx512 ? lstmKernelsAvx512
                                   : set == InstructionSet::avx2 ? lstmKernelsAvx2
                                                                 : lstmKernelsSse2;
    if (hiddenSize == 32)
        return kernels.hidden32;
    if (hiddenSize == 48)
        return kernels.hidden48;
    throw std::invalid_argument("no LSTM kernel for " + std::to_string(hiddenSize) + " units");
}

void packGateColumns(const LstmKernel& kernel, int hiddenSize, int firstColumn, int columnCount, const float* source,
                     float* gates)
{
    const int lanes = kernel.lanes;
    const int rowsPerPass = gateCount * kernel.groupsPerPass;
    const int passSize = (columnsBeforeRecurrent + hiddenSize) * rowsPerPass * lanes;
    const int sourceRows = gateCount * hiddenSize;

    for (int column = firstColumn; column < firstColumn + columnCount; ++column)
        for (int unit = 0; unit < hiddenSize; ++unit)
        {
            const int group = unit / lanes, lane = unit % lanes;
            const int pass = group / kernel.groupsPerPass, groupInPass = group % kernel.groupsPerPass;
            for (int gate = 0; gate < gateCount; ++gate)
            {
                const int row = groupInPass * gateCount + gate;
                const float value = source[(column - firstColumn) * sourceRows + gate * hiddenSize + unit];
                gates[pass * passSize + (column * rowsPerPass + row) * lanes + lane] =
                    static_cast<float>(gateScale(gate) * value);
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
