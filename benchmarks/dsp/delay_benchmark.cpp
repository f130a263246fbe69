// Time a sample (both channels) of the whole delay module, at the shortest, default and longest free
// times, at a long synced time whose clock runs below the sample rate and at the shortest synced time
// a host tempo gives, in both routings, at three rates, and with the time swept every block; beside one step of the
// 48-unit network at the widest instruction set this CPU has, which the delay must not exceed at any setting.

#include "SilentProcessor.h"
#include "dsp/delay/MaxonDelayProcessor.h"
#include "kit/neural/lstm_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double testToneCycles = 0.01; // cycles a sample

juce::AudioProcessorValueTreeState::ParameterLayout delayHostParameters()
{
    auto list = tw::MaxonDelayProcessor::getParameters(true);
    return {list.begin(), list.end()};
}

struct Host : SilentProcessor
{
    juce::AudioProcessorValueTreeState parameters{*this, nullptr, "PARAMETERS", delayHostParameters()};

    void set(const juce::ParameterID& id, float value)
    {
        auto* parameter = parameters.getParameter(id.getParamID());
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }
};

struct Setting
{
    double rate;
    float timeMs; // 0: synced to the note at the tempo below
    bool pingPong;
    bool sweep;          // the time moves every block between 30 and 910 ms
    int note = 12;       // "1/1"
    double tempo = 60.0; // beats a minute
};

void perSample(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockSize);
    // Seconds a sample, printed with an SI prefix ("n" for nanoseconds).
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void delayModule(benchmark::State& state, Setting setting)
{
    Host host;
    std::atomic<double> tempo{setting.tempo};
    tw::MaxonDelayProcessor delay(host.parameters, tempo);
    delay.setPlayConfigDetails(3, 2, setting.rate, blockSize);
    host.set(tw::delayIds::feedback, 100.0f);
    host.set(tw::delayIds::pingPong, setting.pingPong ? 1.0f : 0.0f);
    host.set(tw::delayIds::sync, setting.timeMs == 0.0f ? 1.0f : 0.0f);
    host.set(tw::delayIds::note, static_cast<float>(setting.note));
    host.set(tw::delayIds::time, setting.timeMs);
    delay.prepareToPlay(setting.rate, blockSize);

    juce::AudioBuffer<float> buffer(3, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> tone(blockSize);
    for (int i = 0; i < blockSize; ++i)
        tone[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * testToneCycles * i));
    int block = 0;
    for (auto _ : state)
    {
        if (setting.sweep)
            host.set(tw::delayIds::time, 30.0f + static_cast<float>((block * 5) % 880));
        ++block;
        for (int c = 0; c < 3; ++c)
            buffer.copyFrom(c, 0, tone.data(), blockSize);
        delay.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
    perSample(state);
}

kit::neural::LstmWeights randomWeights(int hidden)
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

void lstmYardstick(benchmark::State& state)
{
    constexpr int units = 48;
    auto model = std::make_unique<kit::neural::LstmModel<units>>();
    model->setWeights(randomWeights(units));
    std::vector<float> signal(blockSize), knob(blockSize, 0.5f), out(blockSize);
    for (int t = 0; t < blockSize; ++t)
        signal[static_cast<size_t>(t)] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * testToneCycles * t));
    for (auto _ : state)
    {
        model->process(signal.data(), knob.data(), out.data(), blockSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    perSample(state);
}

std::string nameOf(const Setting& s)
{
    const auto syncedMs = tw::MaxonDelayProcessor::getNoteFactor(s.note) / s.tempo * 1000.0;
    const auto time = s.sweep            ? std::string("sweep")
                      : s.timeMs == 0.0f ? std::to_string(static_cast<int>(syncedMs)) + "ms-synced"
                                         : std::to_string(static_cast<int>(s.timeMs)) + "ms";
    return "Delay/" + std::to_string(static_cast<int>(s.rate)) + "/" + time + (s.pingPong ? "/ping-pong" : "/stereo");
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::RegisterBenchmark(
        ("Lstm48/" + std::string(kit::neural::instructionSetName(kit::neural::bestInstructionSet()))).c_str(),
        lstmYardstick);
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (bool pingPong : {false, true})
        {
            for (float ms : {30.0f, 340.0f, 910.0f, 0.0f})
            {
                const Setting setting{rate, ms, pingPong, false};
                benchmark::RegisterBenchmark(nameOf(setting).c_str(), delayModule, setting);
            }
            const Setting sweep{rate, 30.0f, pingPong, true};
            benchmark::RegisterBenchmark(nameOf(sweep).c_str(), delayModule, sweep);
            // The shortest synced time a host's tempo range gives: "1/16" at 999 beats a minute.
            const Setting fastest{rate, 0.0f, pingPong, false, 0, 999.0};
            benchmark::RegisterBenchmark(nameOf(fastest).c_str(), delayModule, fastest);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
