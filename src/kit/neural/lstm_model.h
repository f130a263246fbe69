#pragma once

// LstmModel<H>: one LSTM layer of H units (two inputs: signal and knob) and a dense layer H -> 1,
// run by the kernel of one instruction set.
//
//   LstmModel(set = bestInstructionSet(), precision = fastestWeightPrecision(set, H))
//                                          picks the kernel once; throws std::invalid_argument if the
//                                          CPU lacks `set` or `precision` with it (instruction_set.h).
//                                          Weights start at zero (output 0).
//   weightPrecision()                      with half, the recurrent weights are rounded to the nearest
//                                          half-precision number as they are set (the others stay
//                                          floats); the state and all sums are floats either way.
//   setInputWeights(2 x 4H)                weight_ih transposed, [input][gate * H + unit]
//   setRecurrentWeights(H x 4H)            weight_hh transposed, [from unit][gate * H + unit]
//   setBias(4H)                            bias_ih + bias_hh
//   setDenseWeights(H, bias)
//   setWeights(LstmWeights)                all of the above; throws std::invalid_argument on a size
//                                          mismatch. Gate order is PyTorch's: input, forget, cell, output.
//                                          Setting weights leaves the state as it was.
//   reset()                                clears the cell and hidden state.
//   process(signal, knob, out, n)          n steps; `out` may be `signal` (in place).
//   step(signal, knob)                     one step, returns the output.
//
// Threads: setters and the constructor allocate nothing but may throw, so call them while preparing.
// process, step and reset allocate nothing and never throw; they belong to the audio thread.

#include "kit/neural/detail/lstm_kernel_abi.h"
#include "kit/neural/instruction_set.h"
#include "kit/neural/lstm_weights.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace kit::neural
{
namespace detail
{
// Throws std::invalid_argument for a set the CPU lacks or a size without a kernel.
const LstmKernel& lstmKernel(InstructionSet set, WeightPrecision precision, int hiddenSize);

// Writes columns [firstColumn, firstColumn + columnCount) of the packed gates (0 bias, 1 and 2 the
// inputs, 3 + k recurrent input k) from source[column][gate * H + unit].
void packGateColumns(const LstmKernel& kernel, int hiddenSize, int firstColumn, int columnCount, const float* source,
                     void* gates);

// Throws std::invalid_argument unless every array of `weights` has the size that H units need.
void checkLstmWeights(const LstmWeights& weights, int hiddenSize);

// The IEEE half-precision number nearest `value` (ties to even), as its bits; beyond +-65504, the
// largest half, it gives that largest half.
std::uint16_t toHalfPrecision(float value) noexcept;
} // namespace detail

// Half where `set` has it and a model of `hiddenSize` units would not keep its single-precision
// weights in this CPU's first-level data cache; single otherwise.
WeightPrecision fastestWeightPrecision(InstructionSet set, int hiddenSize) noexcept;

template <int H>
class LstmModel
{
public:
    static constexpr int inputCount = 2;
    static constexpr int hiddenSize = H;
    static constexpr int gateRows = 4 * H;

    explicit LstmModel(InstructionSet set = bestInstructionSet()) : LstmModel(set, fastestWeightPrecision(set, H)) {}
    LstmModel(InstructionSet set, WeightPrecision precision)
        : set_(set), precision_(precision), kernel_(detail::lstmKernel(set, precision, H))
    {
    }

    InstructionSet instructionSet() const noexcept { return set_; }
    WeightPrecision weightPrecision() const noexcept { return precision_; }

    void setInputWeights(std::span<const float, inputCount * gateRows> weights)
    {
        detail::packGateColumns(kernel_, H, firstInputColumn, inputCount, weights.data(), gates_.data());
    }
    void setRecurrentWeights(std::span<const float, H * gateRows> weights)
    {
        detail::packGateColumns(kernel_, H, firstRecurrentColumn, H, weights.data(), gates_.data());
    }
    void setBias(std::span<const float, gateRows> bias)
    {
        detail::packGateColumns(kernel_, H, biasColumn, 1, bias.data(), gates_.data());
    }
    void setDenseWeights(std::span<const float, H> weights, float bias)
    {
        std::copy(weights.begin(), weights.end(), dense_.begin());
        denseBias_ = bias;
    }
    void setWeights(const LstmWeights& weights)
    {
        detail::checkLstmWeights(weights, H);
        setInputWeights(
            std::span<const float, inputCount * gateRows>(weights.inputWeights.data(), inputCount * gateRows));
        setRecurrentWeights(std::span<const float, H * gateRows>(weights.recurrentWeights.data(), H * gateRows));
        setBias(std::span<const float, gateRows>(weights.bias.data(), gateRows));
        setDenseWeights(std::span<const float, H>(weights.denseWeights.data(), H), weights.denseBias);
    }

    void reset() noexcept
    {
        cell_.fill(0.0f);
        hidden_.fill(0.0f);
        currentHidden_ = 0;
    }

    void process(const float* signal, const float* knob, float* out, int n) noexcept
    {
        if (n <= 0)
            return;
        const detail::LstmBuffers buffers{gates_.data(), dense_.data(),  denseBias_,
                                          cell_.data(),  hidden_.data(), &currentHidden_};
        kernel_.run(buffers, signal, knob, out, n);
    }

    float step(float signal, float knob) noexcept
    {
        float out = 0.0f;
        process(&signal, &knob, &out, 1);
        return out;
    }

private:
    static_assert(H == 32 || H == 48, "kernels are built for 32 and 48 units");
    static constexpr int biasColumn = 0;
    static constexpr int firstInputColumn = 1;
    static constexpr int firstRecurrentColumn = 3;
    static constexpr int packedColumns = 3 + H;

    InstructionSet set_;
    WeightPrecision precision_;
    detail::LstmKernel kernel_;
    // Room for every column as floats; kernels with half-precision recurrent weights use less of it.
    alignas(64) std::array<float, packedColumns * gateRows> gates_{};
    alignas(64) std::array<float, H> dense_{};
    alignas(64) std::array<float, H> cell_{};
    alignas(64) std::array<float, 2 * H> hidden_{};
    float denseBias_ = 0.0f;
    int currentHidden_ = 0;
};

} // namespace kit::neural
