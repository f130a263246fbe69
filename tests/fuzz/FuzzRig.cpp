/*
 * Holds one process-wide rig: a scratch HOME, JUCE and a slot for each product's instance.
 * startJuce must come before instance, which fills the rig's slots on first use. The teardown is
 * registered again whenever new statics appear, so that it runs ahead of their destructors.
 * expectSoundPlays drives an instance with a decaying tone, and the first bad sample ends the
 * program through fail.
 */
#include "FuzzRig.h"

#include "variants/first/TonedialProcessor.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 256;
constexpr int blocksPerCheck = 6;
// Full scale is 1; no setting of volume, gain and effects together goes 40 dB past it.
constexpr float loudestPlausible = 100.0f;
} // namespace

namespace
{
// JUCE and the instances, ended in that order (members end in reverse) when the process exits.
struct Rig
{
    juce::File home;
    juce::ScopedJuceInitialiser_GUI juce;
    // Declared last, so destroyed first, while JUCE is still running.
    std::unique_ptr<TonedialProcessorBase> instances[productCount];
};
Rig* rig = nullptr;

void endRig()
{
    // The handler may be registered several times: the first run does the work and later ones stop
    // here.
    if (rig == nullptr)
        return;
    // Copied out because the delete ends the member, while the folder has to outlast the
    // instances.
    const auto home = rig->home;
    delete rig;
    rig = nullptr;
    home.deleteRecursively();
}
} // namespace

void startJuce()
{
    if (rig != nullptr)
        return;
    const auto home = juce::File::createTempFile("tonedial-fuzz-home");
    home.createDirectory();
    // Set before JUCE starts, so that later lookups of HOME land in the scratch folder.
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    rig = new Rig{home, {}, {}};
    endBeforeStaticsMadeSoFar();
}

void endBeforeStaticsMadeSoFar()
{
    std::atexit(endRig);
}

TonedialProcessorBase& instance(ProductIndex product)
{
    auto& slot = rig->instances[(int)product];
    if (slot == nullptr)
    {
        juce::AudioProcessor* (*const factories[])() = {first::createPluginFilter, second::createPluginFilter,
                                                        third::createPluginFilter};
        slot.reset(dynamic_cast<TonedialProcessorBase*>(factories[(int)product]()));
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(juce::AudioChannelSet::mono());
        buses.outputBuses.add(juce::AudioChannelSet::stereo());
        slot->setBusesLayout(buses);
        slot->setRateAndBufferSizeDetails(rate, blockLength);
        slot->prepareToPlay(rate, blockLength);
        endBeforeStaticsMadeSoFar(); // the product's logger and caches are statics made just now
    }
    return *slot;
}

void expectSoundPlays(TonedialProcessorBase& processor, const char* after)
{
    juce::AudioBuffer<float> block(2, blockLength);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocksPerCheck; ++b)
    {
        // Refilled for each block because processBlock works in place; t runs on across blocks, 6
        // x 256 samples or 32 ms in all.
        for (int i = 0; i < blockLength; ++i)
        {
            const double t = (b * blockLength + i) / rate;
            const auto x = (float)(0.3 * std::sin(juce::MathConstants<double>::twoPi * 110.0 * t) * std::exp(-4.0 * t));
            block.setSample(0, i, x);
            block.setSample(1, i, x);
        }
        processor.processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockLength; ++i)
                if (const float y = block.getSample(ch, i); !std::isfinite(y) || std::abs(y) > loudestPlausible)
                {
                    std::fprintf(stderr, "sample %g in channel %d after %s\n", (double)y, ch, after);
                    fail("the sound is poisoned");
                }
    }
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    // abort skips exit handlers, so the scratch folder and a kept input file stay behind.
    std::abort();
}
} // namespace fuzz
