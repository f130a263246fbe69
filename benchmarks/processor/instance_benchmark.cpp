// What an instance costs a host: the time to create and prepare one (at most 250 ms), the resident
// memory each further instance adds once one is loaded (at most 25 MB), and the time a block of each
// of 1, 8 and 32 instances playing at once (it grows linearly when the time an instance stays the same).
// Messages and timers need JUCE started, which the main below does.
#include "BenchmarkRig.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <vector>

namespace
{
constexpr int preparedBlock = 128;
constexpr int furtherInstances = 4;

double residentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return (double)resident * (double)sysconf(_SC_PAGESIZE) / 1e6;
}

void CreateAndPrepare(benchmark::State& state, bench::Product product)
{
    for (auto _ : state)
    {
        auto processor = bench::makeInstance(product, preparedBlock);
        benchmark::DoNotOptimize(processor.get());
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}

void FurtherInstanceMemory(benchmark::State& state, bench::Product product)
{
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<TonedialProcessorBase>> instances;
        instances.push_back(bench::makeInstance(product, preparedBlock)); // shared data loads with the first
        const double before = residentMegabytes();
        for (int i = 0; i < furtherInstances; ++i)
            instances.push_back(bench::makeInstance(product, preparedBlock));
        state.counters["MB_each_further"] = (residentMegabytes() - before) / furtherInstances;
    }
}
// A 128-sample block through each instance in turn, as a host plays many tracks on one core.
void ManyInstances(benchmark::State& state, bench::Product product)
{
    const auto count = (int)state.range(0);
    std::vector<std::unique_ptr<TonedialProcessorBase>> instances;
    for (int i = 0; i < count; ++i)
        instances.push_back(bench::makeInstance(product, preparedBlock));
    juce::AudioBuffer<float> buffer(2, preparedBlock);
    juce::MidiBuffer midi;
    long position = 0;
    for (auto _ : state)
    {
        for (auto& instance : instances)
        {
            bench::fillWithPlucks(buffer, position);
            instance->processBlock(buffer, midi);
        }
        position += preparedBlock;
    }
    state.counters["per_instance_block"] = benchmark::Counter(
        (double)state.iterations() * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE(CreateAndPrepare, Kelvor, bench::Product::kelvor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreateAndPrepare, QLX, bench::Product::qlx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreateAndPrepare, Ostrel, bench::Product::ostrel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FurtherInstanceMemory, Kelvor, bench::Product::kelvor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FurtherInstanceMemory, QLX, bench::Product::qlx)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FurtherInstanceMemory, Ostrel, bench::Product::ostrel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyInstances, Kelvor, bench::Product::kelvor)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The products write their settings under HOME: keep them out of the real one.
    const auto home = juce::File::createTempFile("tonedial-bench-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
