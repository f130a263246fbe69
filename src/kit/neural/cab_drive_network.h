#pragma once

// The cab-drive network: dense 2 -> 16, tanh, dense 16 -> 16, tanh, dense 16 -> 1, with the fast
// tanh of fast_tanh.h on four lanes at a time. It holds no state: the caller feeds its own state
// back as the second input.
//
//   parseCabDriveNetwork(text)  reads the layer file: {"layers": [three objects with "type" "dense",
//                               "activation" "tanh", "tanh" and "", and "weights": [kernel, bias]]},
//                               kernels indexed [input][output]. Never throws; a text that is not
//                               JSON or has the wrong layers, shapes or values gives an error.
//   CabDriveNetwork             zero weights until setWeights (output 0).
//     forward(input, state)     one evaluation; allocates nothing, never throws (audio thread).
//     run(channel, n)           a block of one channel's loop around the network (the state step,
//                               low-pass and mix of CabDriveChannel), in one call to the block kernel
//                               of the instruction set chosen (the widest this CPU has, unless set);
//                               within a few units in the last place of forward's arithmetic.
//     runPair(a, b, channels, n)  two channels' blocks side by side (a's instruction set), each the
//                               same as its own run. Both allocate nothing (audio thread).
//     setInstructionSet(set)    a supported set (tests and benchmarks compare them).

#include "kit/neural/detail/cab_drive_kernel_abi.h"
#include "kit/neural/instruction_set.h"
#include "kit/neural/load_result.h"

#include <array>
#include <string_view>

namespace kit::neural
{

struct alignas(16) CabDriveWeights
{
    static constexpr int inputCount = 2;
    static constexpr int hiddenSize = 16;

    std::array<std::array<float, hiddenSize>, inputCount> kernel1{}; // [input][output]
    std::array<float, hiddenSize> bias1{};
    std::array<std::array<float, hiddenSize>, hiddenSize> kernel2{}; // [input][output]
    std::array<float, hiddenSize> bias2{};
    std::array<float, hiddenSize> kernel3{}; // [input] of the one output
    float bias3 = 0.0f;
};

LoadResult<CabDriveWeights> parseCabDriveNetwork(std::string_view text) noexcept;

using CabDriveChannel = detail::CabDriveChannel; // its weights are filled in by run and runPair

class CabDriveNetwork
{
public:
    CabDriveNetwork() noexcept;
    void setWeights(const CabDriveWeights& weights) noexcept;
    void setInstructionSet(InstructionSet set) noexcept;
    float forward(float input, float state) const noexcept;
    void run(CabDriveChannel& channel, int n) const noexcept;
    static void runPair(const CabDriveNetwork& first, const CabDriveNetwork& second, CabDriveChannel (&channels)[2],
                        int n) noexcept;

private:
    CabDriveWeights weights_;
    detail::CabDriveKernelWeights kernelWeights_{};
    const detail::CabDriveKernelSet* kernels_;
};

} // namespace kit::neural
