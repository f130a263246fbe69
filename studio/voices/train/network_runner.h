#pragma once
// Runs an exported network sample by sample the way the engine does: gates = W_ih x + W_hh h + b,
// single precision, after the engine's warm-up of 0.1 s of a 1e-6 signal from a zero state.
//
//   NetworkRunner runner(exported);
//   std::vector<float> out = runner.run(signal, knob, NetworkRunner::WarmUp::engine);

#include "lstm.h"

#include <vector>

namespace voices
{

class NetworkRunner
{
public:
    explicit NetworkRunner(const Lstm<float>::Exported& network);

    enum class WarmUp
    {
        none,  // from a zero state
        engine // 9600 samples of 1e-6 times the first sample's gain, at the first knob value
    };

    // `signal` is the network's signal input (guitar times gain); `gain` is that gain, used only for
    // the warm-up; `knob` the knob input.
    std::vector<float> run(const std::vector<float>& signal, const std::vector<float>& knob, WarmUp warmUp,
                           float gain = 1.0f);

private:
    float step(float x, float k);

    int units;
    Eigen::MatrixXf recurrent; // 4H x H
    Eigen::VectorXf signalWeights, knobWeights, bias, output;
    float outputBias;
    Eigen::VectorXf hidden, cell, gates;
};

} // namespace voices
