// Time a sample (both channels) of the whole delay module, at the shortest, default and longest free
// times, at a long synced time whose clock runs below the sample rate and at the shortest synced time
// a host tempo gives, in both routings, at three rates, and with the time swept every block; beside one step of the
// 48-unit network at the widest instruction set this CPU has, which the delay must not exceed at any setting.

#include "SilentProcessor.h"
#include "common/NetworkTiming.h"
#include "dsp/delay/MaxonDelayProcessor.h"

#include <string>

namespace
{
using bench::blockSize;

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
    const auto tone = bench::testTone();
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
    bench::reportPerSample(state);
}

void lstmYardstick(benchmark::State& state)
{
    constexpr int units = 48;
    auto model = std::make_unique<kit::neural::LstmModel<units>>();
    model->setWeights(bench::randomWeights(units));
    bench::runBlocks(state, *model);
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

void registerRateConverterBenchmarks(); // rate_converter_benchmark.cpp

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
    registerRateConverterBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
