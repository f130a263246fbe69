// The whole plug-in's cost a 128-sample block at 48 kHz, beside the yardstick (the 48-unit network
// alone in plain Eigen for baseline x86-64, over the same block), and the same at 44.1, 48 and 96 kHz
// with blocks of 32, 128 and 1024 samples (of_block_time: the share of the block's own duration); its
// cost with the baseline kernels, as a processor without AVX2 runs it; its cost in silence after
// sound; the cost of each of its modules; and the spread of block times at 64 samples, where 99.9 % of blocks must
// take under a quarter of the block's own duration (333 us).
#include "BenchmarkRig.h"
#include "kit/eigen_lstm.h"
#include "kit/neural/instruction_set.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int playBlock = 128;
constexpr int responsiveBlock = 64;
constexpr int yardstickUnits = 48;
constexpr double secondsOfSilenceBeforeTiming = 12.0; // past the longest reverb tail, 10 s

// The network's arithmetic does not depend on its weights' values: any fixed finite set will do.
kit::neural::LstmWeights fixedWeights(int hidden)
{
    auto values = [](size_t count, float scale)
    {
        std::vector<float> v(count);
        for (size_t i = 0; i < count; ++i)
            v[i] = scale * (float)std::sin(0.7 * (double)i + 0.3);
        return v;
    };
    const auto rows = (size_t)(4 * hidden);
    return {hidden,
            values(2 * rows, 1.0f),
            values((size_t)hidden * rows, 1.0f / std::sqrt((float)hidden)),
            values(rows, 0.5f),
            values((size_t)hidden, 0.5f),
            0.1f};
}

void setBlockCounters(benchmark::State& state, int blockLength)
{
    state.SetItemsProcessed(state.iterations() * blockLength);
    state.counters["per_block"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Yardstick(benchmark::State& state)
{
    kit::bench::EigenLstm<yardstickUnits> network(fixedWeights(yardstickUnits));
    juce::AudioBuffer<float> in(1, playBlock);
    bench::fillWithPlucks(in, 0);
    std::vector<float> knob(playBlock, 0.5f), out(playBlock);
    for (auto _ : state)
    {
        network.process(in.getReadPointer(0), knob.data(), out.data(), playBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBlockCounters(state, playBlock);
}

// Plays plucked notes (or silence) through the instance for the benchmark's iterations and returns the
// seconds a sample.
double play(benchmark::State& state, TonedialProcessorBase& processor, bool silence)
{
    juce::AudioBuffer<float> buffer(2, playBlock);
    juce::MidiBuffer midi;
    long position = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (silence)
            buffer.clear();
        else
            bench::fillWithPlucks(buffer, position);
        position += playBlock;
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / ((double)state.iterations() * playBlock);
}

// The share of the yardstick is timed block by block, a plug-in block and a yardstick block in turn, so
// that both see the same machine: on a shared one the load and the clock move either by a third within
// seconds, and a yardstick timed apart from the plug-in moved the share as much. The yardstick takes
// blocks of the same length whatever the rate (one network step a sample, as it is written).
void playBesideYardstick(benchmark::State& state, bench::Product product, double rate, int blockLength)
{
    auto processor = bench::makeInstance(product, blockLength, rate);
    kit::bench::EigenLstm<yardstickUnits> yardstick(fixedWeights(yardstickUnits));
    juce::AudioBuffer<float> buffer(2, blockLength), yardstickIn(1, blockLength);
    bench::fillWithPlucks(yardstickIn, 0, rate);
    std::vector<float> knob((size_t)blockLength, 0.5f), yardstickOut((size_t)blockLength);
    juce::MidiBuffer midi;
    std::chrono::steady_clock::duration pluginTime{}, yardstickTime{};
    long position = 0;
    for (auto _ : state)
    {
        bench::fillWithPlucks(buffer, position, rate);
        position += blockLength;
        const auto start = std::chrono::steady_clock::now();
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        const auto between = std::chrono::steady_clock::now();
        yardstick.process(yardstickIn.getReadPointer(0), knob.data(), yardstickOut.data(), blockLength);
        benchmark::DoNotOptimize(yardstickOut.data());
        const auto end = std::chrono::steady_clock::now();
        pluginTime += between - start;
        yardstickTime += end - between;
    }
    // The benchmark's own time holds both; the plug-in's block alone is per_block_us, the yardstick's
    // beside it yardstick_us (the share's denominator, which moves with the machine as much as the plug-in).
    const auto microsecondsPerBlock = [&](std::chrono::steady_clock::duration spent)
    { return std::chrono::duration<double, std::micro>(spent).count() / (double)state.iterations(); };
    state.counters["of_yardstick"] =
        std::chrono::duration<double>(pluginTime).count() / std::chrono::duration<double>(yardstickTime).count();
    state.counters["per_block_us"] = microsecondsPerBlock(pluginTime);
    state.counters["yardstick_us"] = microsecondsPerBlock(yardstickTime);
    state.counters["of_block_time"] = microsecondsPerBlock(pluginTime) * 1e-6 / (blockLength / rate);
}

void Playing(benchmark::State& state, bench::Product product)
{
    playBesideYardstick(state, product, bench::sampleRate, playBlock);
}

// Playing as on a processor without AVX2: every kernel chosen at run time (the networks') built for
// baseline x86-64, which the rest of the code is anyway. FFTW chooses its own codelets and keeps
// the widest the processor has.
void BaselineKernels(benchmark::State& state, bench::Product product)
{
    kit::neural::limitBestInstructionSet(kit::neural::InstructionSet::sse2);
    playBesideYardstick(state, product, bench::sampleRate, playBlock);
    kit::neural::limitBestInstructionSet(kit::neural::InstructionSet::avx512);
}

// Playing at each host rate and block length: AtRate/PRODUCT/RATE/BLOCK.
void AtRate(benchmark::State& state, bench::Product product)
{
    playBesideYardstick(state, product, (double)state.range(0), (int)state.range(1));
}

// Silence after sound: a second of notes, then silence past the longest tail, then timed silence, beside
// the same instance's playing cost timed just before (shares below 1 are cheaper than playing), and the
// slowest block of the decay beside a playing block.
void SilenceAfterSound(benchmark::State& state, bench::Product product)
{
    auto processor = bench::makeInstance(product, playBlock);
    juce::AudioBuffer<float> buffer(2, playBlock);
    juce::MidiBuffer midi;
    double playingSeconds = 0.0;
    {
        constexpr int blocksTimed = 2000;
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocksTimed; ++b)
        {
            bench::fillWithPlucks(buffer, (long)b * playBlock);
            processor->processBlock(buffer, midi);
        }
        playingSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / (blocksTimed * playBlock);
    }
    // The tails decay through the range where numbers turn denormal: its slowest block shows a spike.
    const int decayBlocks = (int)(secondsOfSilenceBeforeTiming * bench::sampleRate / playBlock);
    double slowestDecayBlock = 0.0;
    for (int i = 0; i < decayBlocks; ++i)
    {
        buffer.clear();
        const auto start = std::chrono::steady_clock::now();
        processor->processBlock(buffer, midi);
        slowestDecayBlock = std::max(slowestDecayBlock,
                                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double seconds = play(state, *processor, true);
    setBlockCounters(state, playBlock);
    state.counters["of_playing"] = seconds / playingSeconds;
    state.counters["slowest_decay_block_of_playing"] = slowestDecayBlock / (playingSeconds * playBlock);
}

// Each module of the product's graph alone, at its defaults, on the plucked note: nanoseconds a sample
// (a block of both channels over its length), one counter a module. What the block path adds around the
// graph (gates, meters, the latency line) is the whole plug-in's figure less their sum.
void Modules(benchmark::State& state, bench::Product product)
{
    constexpr int blocksTimed = 3000; // 8 s of sound a module
    auto processor = bench::makeInstance(product, playBlock);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        std::map<std::string, double> nanosecondsPerSample;
        for (auto* node : processor->getGraph().graph.getNodes())
        {
            auto* module = node->getProcessor();
            if (dynamic_cast<juce::AudioProcessorGraph::AudioGraphIOProcessor*>(module) != nullptr)
                continue;
            const int channels =
                std::clamp(std::max(module->getTotalNumInputChannels(), module->getTotalNumOutputChannels()), 1, 2);
            juce::AudioBuffer<float> buffer(channels, playBlock);
            std::chrono::steady_clock::duration spent{};
            for (int b = 0; b < blocksTimed; ++b)
            {
                bench::fillWithPlucks(buffer, (long)b * playBlock);
                const auto start = std::chrono::steady_clock::now();
                module->processBlock(buffer, midi);
                spent += std::chrono::steady_clock::now() - start;
            }
            auto name = module->getName().toStdString();
            while (nanosecondsPerSample.count(name) != 0)
                name += "'";
            nanosecondsPerSample[name] =
                std::chrono::duration<double, std::nano>(spent).count() / blocksTimed / playBlock;
        }
        for (const auto& [name, ns] : nanosecondsPerSample)
            state.counters["ns_" + name] = ns;
    }
}

// Times each of 20 s of 64-sample blocks alone and reports the 99.9th percentile as a share of the
// block's duration, with the median and the slowest block beside it. The cabinet changes every half
// second and the voice every 0.75 s, from the audio thread as a host's automation does, inside the timed
// blocks.
void BlockTimes(benchmark::State& state, bench::Product product)
{
    constexpr double secondsTimed = 20.0, cabinetEverySeconds = 0.5, voiceEverySeconds = 0.75;
    constexpr int cabinets[] = {(int)CabChoice::cab1, (int)CabChoice::cab2, (int)CabChoice::cab3};
    const double budgetSeconds = responsiveBlock / bench::sampleRate;
    const int cabinetEvery = (int)(cabinetEverySeconds * bench::sampleRate / responsiveBlock);
    const int voiceEvery = (int)(voiceEverySeconds * bench::sampleRate / responsiveBlock);
    for (auto _ : state)
    {
        auto processor = bench::makeInstance(product, responsiveBlock);
        auto* voice = processor->getParameterState().getParameter(bench::voiceParameter(product));
        juce::AudioBuffer<float> buffer(2, responsiveBlock);
        juce::MidiBuffer midi;
        std::vector<double> seconds;
        const int blocks = (int)(secondsTimed * bench::sampleRate / responsiveBlock);
        seconds.reserve((size_t)blocks);
        for (int b = 0; b < blocks; ++b)
        {
            bench::fillWithPlucks(buffer, (long)b * responsiveBlock);
            const auto start = std::chrono::steady_clock::now();
            if (b % cabinetEvery == cabinetEvery - 1)
                processor->requestCabChoice(cabinets[(b / cabinetEvery) % std::size(cabinets)]);
            if (b % voiceEvery == voiceEvery - 1)
                voice->setValueNotifyingHost(voice->getValue() < 0.5f ? 1.0f : 0.0f);
            processor->processBlock(buffer, midi);
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(seconds.begin(), seconds.end());
        state.counters["p99.9_of_budget"] = seconds[(size_t)(0.999 * (double)(seconds.size() - 1))] / budgetSeconds;
        state.counters["median_of_budget"] = seconds[seconds.size() / 2] / budgetSeconds;
        state.counters["slowest_of_budget"] = seconds.back() / budgetSeconds;
    }
}
} // namespace

BENCHMARK(Yardstick);
BENCHMARK_CAPTURE(Playing, Kelvor, bench::Product::kelvor);
BENCHMARK_CAPTURE(Playing, QLX, bench::Product::qlx);
BENCHMARK_CAPTURE(Playing, Ostrel, bench::Product::ostrel);
BENCHMARK_CAPTURE(BaselineKernels, Kelvor, bench::Product::kelvor);
BENCHMARK_CAPTURE(BaselineKernels, QLX, bench::Product::qlx);
BENCHMARK_CAPTURE(BaselineKernels, Ostrel, bench::Product::ostrel);
BENCHMARK_CAPTURE(AtRate, Kelvor, bench::Product::kelvor)->ArgsProduct({{44100, 48000, 96000}, {32, 128, 1024}});
BENCHMARK_CAPTURE(AtRate, QLX, bench::Product::qlx)->ArgsProduct({{44100, 48000, 96000}, {32, 128, 1024}});
BENCHMARK_CAPTURE(AtRate, Ostrel, bench::Product::ostrel)->ArgsProduct({{44100, 48000, 96000}, {32, 128, 1024}});
BENCHMARK_CAPTURE(SilenceAfterSound, Kelvor, bench::Product::kelvor);
BENCHMARK_CAPTURE(SilenceAfterSound, QLX, bench::Product::qlx);
BENCHMARK_CAPTURE(SilenceAfterSound, Ostrel, bench::Product::ostrel);
BENCHMARK_CAPTURE(Modules, Kelvor, bench::Product::kelvor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Modules, QLX, bench::Product::qlx)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Modules, Ostrel, bench::Product::ostrel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlockTimes, Kelvor, bench::Product::kelvor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlockTimes, QLX, bench::Product::qlx)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlockTimes, Ostrel, bench::Product::ostrel)->Iterations(1)->Unit(benchmark::kMillisecond);
