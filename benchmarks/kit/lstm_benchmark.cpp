// Time per sample of the 48- and 32-unit networks for every instruction set this CPU has, beside
// the plain Eigen version built for baseline x86-64. The weights are seeded random numbers: the
// arithmetic does not depend on their values.

#include "eigen_lstm.h"
#include "kit/neural/lstm_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kit::bench
{
namespace
{

constexpr int blockSize = 512;
constexpr float knobPosition = 0.5f;
constexpr double testToneCycles = 0.01; // cycles a sample

neural::LstmWeights randomWeights(int hidden)
{
    std::mt19937 generator(7);
    const auto rows = static_cast<std::size_t>(4 * hidden), units = static_cast<std::size_t>(hidden);
    auto uniform = [&](std::size_t count, float limit)
    {
        std::vector<float> values(count);
        for (float& v : values)
            v = std::uniform_real_distribution<float>(-limit, limit)(generator);
        return values;
    };
    const float recurrentLimit = 1.0f / std::sqrt(static_cast<float>(hidden));
    return {hidden,
            uniform(2 * rows, 1.0f),
            uniform(units * rows, recurrentLimit),
            uniform(rows, 1.0f),
            uniform(units, 0.5f),
            0.1f};
}

struct Block
{
    std::vector<float> signal, knob, out;
    Block() : signal(blockSize), knob(blockSize, knobPosition), out(blockSize)
    {
        for (int t = 0; t < blockSize; ++t)
            signal[static_cast<std::size_t>(t)] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * testToneCycles * t));
    }
};

template <typename Network>
void runBlocks(benchmark::State& state, Network& network)
{
    Block block;
    for (auto _ : state)
    {
        network.process(block.signal.data(), block.knob.data(), block.out.data(), blockSize);
        benchmark::DoNotOptimize(block.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    // Seconds a sample, printed with an SI prefix ("n" for nanoseconds).
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <int H>
void kitLstm(benchmark::State& state, neural::InstructionSet set)
{
    auto model = std::make_unique<neural::LstmModel<H>>(set);
    model->setWeights(randomWeights(H));
    runBlocks(state, *model);
}

template <int H>
void eigenLstm(benchmark::State& state)
{
    EigenLstm<H> network(randomWeights(H));
    runBlocks(state, network);
}

template <int H>
void registerSize()
{
    benchmark::RegisterBenchmark(("Lstm" + std::to_string(H) + "/Eigen").c_str(), eigenLstm<H>);
    for (neural::InstructionSet set : neural::supportedInstructionSets())
        benchmark::RegisterBenchmark(
            ("Lstm" + std::to_string(H) + "/" + std::string(neural::instructionSetName(set))).c_str(), kitLstm<H>, set);
}

} // namespace
} // namespace kit::bench

int main(int argc, char** argv)
{
    kit::bench::registerSize<48>();
    kit::bench::registerSize<32>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
