#pragma once
// Runs a model file the way the plug-ins do: through the kit's loader and LSTM (the engine's own
// arithmetic and instruction set), after the engine's warm-up of 0.1 s of a 1e-6 signal from a zero
// state. What this measures is what a guitarist hears.
//
//   NetworkRunner runner(jsonText);                  // throws std::runtime_error on a bad file
//   std::vector<float> out = runner.run(signal, knob, NetworkRunner::WarmUp::engine, gain);
//
// A NetworkKernel picks another kernel than the plug-ins' own choice on this machine, to measure
// what a processor with a narrower instruction set or other weight precision would play.

#include "kit/neural/instruction_set.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace voices
{

// The signal the engine's warm-up feeds each network (times the voice's gain).
constexpr float engineWarmUpLevel = 1e-6f;

struct NetworkKernel
{
    kit::neural::InstructionSet set;
    kit::neural::WeightPrecision precision;
};

// "sse2", "avx2", "avx2-half", "avx512" or "avx512-half"; nothing for another name.
std::optional<NetworkKernel> parseNetworkKernel(const std::string& name);

class NetworkRunner
{
public:
    // Throws std::runtime_error for a kernel this CPU lacks.
    explicit NetworkRunner(const std::string& modelText, std::optional<NetworkKernel> kernel = {});
    ~NetworkRunner();

    int units() const;

    enum class WarmUp
    {
        none,  // from a zero state
        engine // 9600 samples of 1e-6 times `gain`, at the first knob value
    };

    // `signal` is the network's signal input (guitar times gain), `knob` its knob input; `gain` is
    // used only by the warm-up, as the engine scales its warm-up signal too.
    std::vector<float> run(const std::vector<float>& signal, const std::vector<float>& knob, WarmUp warmUp,
                           float gain = 1.0f);

private:
    struct Network;
    std::unique_ptr<Network> network;
};

} // namespace voices
