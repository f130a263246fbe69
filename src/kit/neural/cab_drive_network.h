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
//     forwardPair(a, b, ...)    one evaluation of each of two networks (two channels) at once, each
//                               result the same as its own forward; faster than two calls.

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

class CabDriveNetwork
{
public:
    void setWeights(const CabDriveWeights& weights) noexcept { weights_ = weights; }
    float forward(float input, float state) const noexcept;
    static void forwardPair(const CabDriveNetwork& first, const CabDriveNetwork& second, const float (&input)[2],
                            const float (&state)[2], float (&result)[2]) noexcept;

private:
    CabDriveWeights weights_;
};

} // namespace kit::neural
