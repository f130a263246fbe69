/*
 * Turns a model's settings into four filters run in series, in place. configure() supplies the
 * figures and prepare() the sample rate; process() does not test the on flag itself.
 */
#include "dsp/amp/AmpModelEq.h"

namespace
{
constexpr float silenceDb = -100.0f;

// The filters take linear gains: 0 dB becomes 1, -20 dB becomes 0.1.
float gainFromDb(float db) noexcept
{
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

// A Q of 0 (a model without these stages) would give an infinite damping; keep it usable.
float usableQ(float q) noexcept
{
    // Negative and NaN values fail the comparison as well and become 0.01.
    constexpr float smallestQ = 0.01f;
    return q > smallestQ ? q : smallestQ;
}
} // namespace

AmpModelEq::AmpModelEq()
{
    lowShelf.setLowShelfGain(1.0f);
    highShelf.setHighShelfGain(1.0f);
    bell.setBellGain(1.0f);
}

void AmpModelEq::configure(const AmpModelEqSettings& settings)
{
    on = settings.on;
    // Kept beside the filter's own cutoff because process() uses it to decide whether the
    // high-pass runs.
    highPassHz = settings.highPassHz;
    highPass.setCutoff(settings.highPassHz);
    highPass.setQ(usableQ(settings.highPassQ));
    lowShelf.setCutoff(settings.lowShelfHz);
    lowShelf.setLowShelfGain(gainFromDb(settings.lowShelfGainDb));
    lowShelf.setQ(usableQ(settings.lowShelfQ));
    highShelf.setCutoff(settings.highShelfHz);
    highShelf.setHighShelfGain(gainFromDb(settings.highShelfGainDb));
    highShelf.setQ(usableQ(settings.highShelfQ));
    bell.setCutoff(settings.bellHz);
    bell.setBellGain(gainFromDb(settings.bellGainDb));
    bell.setQ(usableQ(settings.bellQ));
}

void AmpModelEq::prepare(double sampleRate)
{
    for (auto* filter : {&highPass, &lowShelf, &highShelf, &bell})
        filter->prepare(sampleRate, 1);
}

void AmpModelEq::reset() noexcept
{
    for (auto* filter : {&highPass, &lowShelf, &highShelf, &bell})
        filter->reset();
}

void AmpModelEq::process(juce::dsp::AudioBlock<float> block) noexcept
{
    if (highPassHz > 0.0f)
        highPass.process(block);
    // The shelves and the bell have no such switch and run even at 0 dB.
    lowShelf.process(block);
    highShelf.process(block);
    bell.process(block);
}
