#pragma once

// The weights of one LSTM layer with two inputs followed by a dense layer of one output, in the
// orientation the model's setters take: PyTorch's matrices transposed, so that each input's
// contributions to the 4H gate rows lie side by side. Gate rows are in PyTorch's order: input,
// forget, cell, output, each block H rows long (row = gate * H + unit).

#include <vector>

namespace kit::neural
{

struct LstmWeights
{
    int hiddenSize = 0;
    std::vector<float> inputWeights;     // 2 x 4H, [input][row]: weight_ih transposed
    std::vector<float> recurrentWeights; // H x 4H, [from unit][row]: weight_hh transposed
    std::vector<float> bias;             // 4H: bias_ih + bias_hh
    std::vector<float> denseWeights;     // H
    float denseBias = 0.0f;
};

} // namespace kit::neural
