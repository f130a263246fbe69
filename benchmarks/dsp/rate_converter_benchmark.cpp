// Time a host sample of the amp's way to the networks' 96 kHz and back (interpolation both ways and
// the anti-aliasing low-pass) around a callback that leaves the engine-rate block as it is, at the
// host rates that convert. The network itself is timed by the Lstm benchmarks.

#include "common/NetworkTiming.h"
#include "dsp/amp/EngineRateConverter.h"

#include <string>

namespace
{
using bench::blockSize;

void rateConverter(benchmark::State& state, double hostRate)
{
    constexpr double engineRate = 96000.0;
    EngineRateConverter converter;
    converter.prepare(blockSize, hostRate, engineRate, 1);
    const auto tone = bench::testTone();
    std::vector<float> samples(blockSize);
    float* channels[] = {samples.data()};
    for (auto _ : state)
    {
        std::copy(tone.begin(), tone.end(), samples.begin());
        converter.process(juce::dsp::AudioBlock<float>(channels, 1, blockSize),
                          [](juce::dsp::AudioBlock<float> engineBlock)
                          { benchmark::DoNotOptimize(engineBlock.getChannelPointer(0)); });
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    bench::reportPerSample(state);
}
} // namespace

void registerRateConverterBenchmarks()
{
    for (double rate : {44100.0, 48000.0})
        benchmark::RegisterBenchmark(("RateConverter/" + std::to_string(static_cast<int>(rate))).c_str(), rateConverter,
                                     rate);
}
