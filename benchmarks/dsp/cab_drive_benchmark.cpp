// Time a sample of the cab drive's networks over the test tone, driven as the module drives them (20 dB),
// with each instruction set's block loop this CPU runs: one channel (the products' graphs run the cab
// drive on the mono signal) and two side by side (a stereo layout), a sample of both.

#include "common/NetworkTiming.h"
#include "dsp/cab_drive/NeuralCabModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>

namespace
{
using bench::blockSize;

void cabDrive(benchmark::State& state, kit::neural::InstructionSet set, bool pair)
{
    constexpr float driveGain = 10.0f;
    auto left = NeuralCabModel::create(), right = NeuralCabModel::create();
    for (auto* model : {left.get(), right.get()})
    {
        model->setInstructionSet(set);
        model->prepare(48000.0);
    }
    auto tone = bench::testTone();
    for (auto& sample : tone)
        sample *= driveGain;
    std::vector<float> l(tone), r(tone);
    const juce::ScopedNoDenormals noDenormals; // as the plug-in's block path runs its modules
    for (auto _ : state)
    {
        std::copy(tone.begin(), tone.end(), l.begin());
        std::copy(tone.begin(), tone.end(), r.begin());
        if (pair)
            NeuralCabModel::processPair(*left, *right, l.data(), r.data(), blockSize);
        else
            left->process(l.data(), blockSize);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    bench::reportPerSample(state);
}

const bool registered = []
{
    for (bool pair : {false, true})
        for (auto set : kit::neural::supportedInstructionSets())
            benchmark::RegisterBenchmark(
                ("CabDrive/" + std::string(pair ? "pair/" : "one/") + std::string(kit::neural::instructionSetName(set)))
                    .c_str(),
                cabDrive, set, pair);
    return true;
}();
} // namespace
