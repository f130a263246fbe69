#pragma once
// What the network benchmarks share: seeded random weights (the arithmetic does not depend on their
// values), a test tone, a timed run of whole blocks and the cost a sample as a counter.
#include "kit/neural/lstm_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace bench
{
constexpr int blockSize = 512;
constexpr double testToneCycles = 0.01; // cycles a sample

inline kit::neural::LstmWeights randomWeights(int hidden)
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

// One block of a sine at half of full scale.
inline std::vector<float> testTone()
{
    std::vector<float> tone(blockSize);
    for (int t = 0; t < blockSize; ++t)
        tone[static_cast<std::size_t>(t)] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * testToneCycles * t));
    return tone;
}

inline void reportPerSample(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockSize);
    // Seconds a sample, printed with an SI prefix ("n" for nanoseconds).
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The network over the test tone, with the knob at its middle, a block at a time.
template <typename Network>
void runBlocks(benchmark::State& state, Network& network)
{
    constexpr float knobPosition = 0.5f;
    const auto signal = testTone();
    std::vector<float> knob(blockSize, knobPosition), out(blockSize);
    for (auto _ : state)
    {
        network.process(signal.data(), knob.data(), out.data(), blockSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state);
}
} // namespace bench
