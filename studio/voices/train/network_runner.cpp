#include "network_runner.h"

namespace voices
{

namespace
{
constexpr int warmUpSamples = 9600;
constexpr float warmUpLevel = 1e-6f;
} // namespace

NetworkRunner::NetworkRunner(const Lstm<float>::Exported& e)
    : units(static_cast<int>(e.output.size())),
      recurrent(e.recurrentWeights.transpose().cast<float>()),
      signalWeights(e.inputWeights.row(0).transpose().cast<float>()),
      knobWeights(e.inputWeights.row(1).transpose().cast<float>()),
      bias(e.bias.transpose().cast<float>()),
      output(e.output.transpose().cast<float>()),
      outputBias(static_cast<float>(e.outputBias)),
      hidden(Eigen::VectorXf::Zero(units)),
      cell(Eigen::VectorXf::Zero(units)),
      gates(4 * units)
{
}

float NetworkRunner::step(float x, float k)
{
    gates.noalias() = recurrent * hidden;
    gates += x * signalWeights + k * knobWeights + bias;
    const int h = units;
    auto sigmoid = [](float v) { return 1.0f / (1.0f + std::exp(-v)); };
    for (int j = 0; j < h; ++j)
    {
        const float i = sigmoid(gates(j)), f = sigmoid(gates(h + j)), g = std::tanh(gates(2 * h + j)),
                    o = sigmoid(gates(3 * h + j));
        cell(j) = f * cell(j) + i * g;
        hidden(j) = o * std::tanh(cell(j));
    }
    return output.dot(hidden) + outputBias;
}

std::vector<float> NetworkRunner::run(const std::vector<float>& signal, const std::vector<float>& knob, WarmUp warmUp,
                                      float gain)
{
    hidden.setZero();
    cell.setZero();
    if (warmUp == WarmUp::engine && !knob.empty())
        for (int i = 0; i < warmUpSamples; ++i)
            step(warmUpLevel * gain, knob[0]);
    std::vector<float> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        out[i] = step(signal[i], knob[i]);
    return out;
}

} // namespace voices
