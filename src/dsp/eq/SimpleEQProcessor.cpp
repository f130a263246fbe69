/*
 * Runs each channel through up to seven second-order filters in series and redesigns a filter when
 * its frequency, gain or Q changes. A write to the state tree reaches valueTreePropertyChanged,
 * which passes the checked value to a setter; the setter converts it, stores it and marks the band
 * if it differs. processBlock takes the marks, designs those bands and then filters. prepareToPlay
 * designs all of them, as coefficients depend on the sample rate.
 */
#include "dsp/eq/SimpleEQProcessor.h"

#include "dsp/eq/SimpleEQComponent.h"

#include "core/modules/ModuleSetting.h"
#include "core/modules/SignalGuard.h"

namespace tw
{
namespace
{
constexpr float silenceDb = -100.0f;
// -100 dB: what a gain of silence is designed as, since a peak band's maths divides by its gain.
constexpr float smallestDesignGain = 1.0e-5f;
const float sqrtTwo = std::sqrt(2.0f);

struct BandNames
{
    SimpleEQProcessor::BandType type;
    const char* frequency;
    const char* gain; // null for the cuts
    const char* q;
    const char* on;
    double defaultFrequency;
};

// Row b names the settings of bands[b], and the order of the rows is the order in which the signal
// passes through the bands.
constexpr std::array<BandNames, SimpleEQProcessor::numBands> bandNames{{
    {SimpleEQProcessor::BandType::highPass, "lowCutFreq", nullptr, "lowCutQ", "lowCutOn", 0.0},
    {SimpleEQProcessor::BandType::lowShelf, "lowShelfFreq", "lowShelfGain", "lowShelfQ", "lowShelfOn", 200.0},
    {SimpleEQProcessor::BandType::peak, "lowMidPeakFreq", "lowMidPeakGain", "lowMidPeakQ", "lowMidPeakOn", 500.0},
    {SimpleEQProcessor::BandType::peak, "midMidPeakFreq", "midMidPeakGain", "midMidPeakQ", "midMidPeakOn", 1000.0},
    {SimpleEQProcessor::BandType::peak, "highMidPeakFreq", "highMidPeakGain", "highMidPeakQ", "highMidPeakOn", 4000.0},
    {SimpleEQProcessor::BandType::highShelf, "highShelfFreq", "highShelfGain", "highShelfQ", "highShelfOn", 8000.0},
    {SimpleEQProcessor::BandType::lowPass, "highCutFreq", nullptr, "highCutQ", "highCutOn", 22000.0},
}};

constexpr double defaultGainDb = 0.0;
constexpr double defaultUserQ = 1.0;
// What a saved setting may be before it counts as damage.
constexpr double highestHz = 100000.0;
constexpr double loudestDb = 24.0;
constexpr double narrowestUserQ = 0.05, widestUserQ = 40.0;
} // namespace

SimpleEQProcessor::SimpleEQProcessor() : TarnwellProcessorModuleBase("SimpleEQ", 0, stereoBuses())
{
    for (int b = 0; b < numBands; ++b)
    {
        auto& band = bands[static_cast<size_t>(b)];
        band.type = bandNames[static_cast<size_t>(b)].type;
    }

    auto& tree = getState();
    for (const auto& names : bandNames)
    {
        tree.setProperty(names.frequency, names.defaultFrequency, nullptr);
        if (names.gain != nullptr)
            tree.setProperty(names.gain, defaultGainDb, nullptr);
        tree.setProperty(names.q, defaultUserQ, nullptr);
    }
    for (const auto& names : bandNames)
        tree.setProperty(names.on, true, nullptr);
}

SimpleEQProcessor::~SimpleEQProcessor() = default;

void SimpleEQProcessor::prepareToPlay(double newSampleRate, int maximumBlockSize)
{
    TarnwellProcessorModuleBase::prepareToPlay(newSampleRate, maximumBlockSize);
    // Stored before the loop because designBand reads it.
    sampleRate = newSampleRate;
    for (auto& band : bands)
    {
        // Cleared before the design, so that a change arriving meanwhile marks the band again and
        // the next block picks it up. Cleared afterwards, that mark would be lost.
        band.needsDesign.store(false);
        designBand(band);
    }
    reset();
}

void SimpleEQProcessor::reset()
{
    for (int channel = 0; channel < numChannels; ++channel)
        clearStates(channel);
}

void SimpleEQProcessor::clearStates(int channel) noexcept
{
    for (auto& band : bands)
        band.states[static_cast<size_t>(channel)] = {};
}

// Turns a band's stored values into coefficients. The values are read one at a time, so a design
// may mix an old and a new one; the setter marks the band after storing, which brings another
// design. Assigning the fixed-size array copies the values, divided by a0, into the band's
// existing object.
void SimpleEQProcessor::designBand(Band& band) noexcept
{
    using Maker = juce::dsp::IIR::ArrayCoefficients<float>;
    // The low cut's default of 0 Hz needs this limit, and so does a high cut of 22000 Hz at a
    // sample rate of 32000, where half the rate is 16000.
    const auto hz = static_cast<float>(limitDesignFrequency(band.frequency.load(), sampleRate));
    const auto q = band.q.load();
    const auto gain = std::max(band.gain.load(), smallestDesignGain);
    switch (band.type)
    {
    case BandType::highPass:
        *band.coefficients = Maker::makeHighPass(sampleRate, hz, q);
        break;
    case BandType::lowShelf:
        *band.coefficients = Maker::makeLowShelf(sampleRate, hz, q, gain);
        break;
    case BandType::peak:
        *band.coefficients = Maker::makePeakFilter(sampleRate, hz, q, gain);
        break;
    case BandType::highShelf:
        *band.coefficients = Maker::makeHighShelf(sampleRate, hz, q, gain);
        break;
    case BandType::lowPass:
        *band.coefficients = Maker::makeLowPass(sampleRate, hz, q);
        break;
    }
    // Relaxed is enough for a plain count that orders no other data.
    band.designs.fetch_add(1, std::memory_order_relaxed);
}

void SimpleEQProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Done ahead of the bypass test, so the coefficients are current when bypass ends. The
    // exchange takes and clears the mark in one step, and its acquire pairs with the release in
    // markForDesign: values stored before the mark are visible to the design.
    for (auto& band : bands)
        if (band.needsDesign.exchange(false, std::memory_order_acq_rel))
            designBand(band);

    if (isBypassOn())
        return;

    // States exist for numChannels channels; further channels of the buffer pass unchanged.
    const auto channels = juce::jmin(buffer.getNumChannels(), numChannels);
    const auto n = buffer.getNumSamples();
    for (int channel = 0; channel < channels; ++channel)
        sanitiseSamples(buffer.getWritePointer(channel), n);

    for (int channel = 0; channel < channels; ++channel)
    {
        processChannel(buffer.getWritePointer(channel), n, channel);
        // A state that went non-finite would silence the band for good: start it afresh.
        if (allFinite(buffer.getReadPointer(channel), n))
            continue;
        buffer.clear(channel, 0, n);
        // The test sees the output of the whole chain and cannot tell which band failed, so this
        // channel's states are cleared in all bands, those that are off included. The other
        // channel goes on undisturbed.
        clearStates(channel);
    }
}

// The bands that are on, in order, sample by sample in one pass over the block: the arithmetic of
// JUCE's second-order IIR filter, band after band, but the bands' recurrences overlap instead of each
// waiting on its own chain a block long. A band that is off keeps its states for when it returns.
void SimpleEQProcessor::processChannel(float* samples, int n, int channel) noexcept
{
    struct Section
    {
        float b0, b1, b2, a1, a2, state1, state2;
    };
    // Entry s of both arrays belongs to the same band. Only the first count entries are filled;
    // the rest are uninitialised and must not be read.
    std::array<Section, numBands> sections;
    std::array<Band*, numBands> sectionBands;
    int count = 0;
    const auto c = static_cast<size_t>(channel);
    for (auto& band : bands)
    {
        if (!band.on.load(std::memory_order_relaxed))
            continue;
        const auto* k = band.coefficients->getRawCoefficients(); // b0, b1, b2, a1, a2, normalised by a0
        sectionBands[static_cast<size_t>(count)] = &band;
        sections[static_cast<size_t>(count++)] = {k[0], k[1], k[2], k[3], k[4], band.states[c][0], band.states[c][1]};
    }
    if (count == 0)
        return;
    for (int i = 0; i < n; ++i)
    {
        float x = samples[i];
        for (int s = 0; s < count; ++s)
        {
            auto& section = sections[static_cast<size_t>(s)];
            // With b0 = b1 = 0.5 and the rest 0, an input of 1 gives y = 0.5 and leaves 0.5 in
            // state1, so a following 0 gives 0.5 again. state1 must be updated before state2,
            // because it needs the previous sample's state2.
            const float y = (x * section.b0) + section.state1;
            section.state1 = (x * section.b1) - (y * section.a1) + section.state2;
            section.state2 = (x * section.b2) - (y * section.a2);
            x = y;
        }
        samples[i] = x;
    }
    // As JUCE's filters end a block: a state this small (or a NaN) becomes zero.
    auto snapToZero = [](float v) { return (v < -1.0e-8f || v > 1.0e-8f) ? v : 0.0f; };
    // The loop worked on copies, so the states go back to their bands here; otherwise the next
    // block would start from outdated ones.
    for (int s = 0; s < count; ++s)
    {
        const auto& section = sections[static_cast<size_t>(s)];
        sectionBands[static_cast<size_t>(s)]->states[c] = {snapToZero(section.state1), snapToZero(section.state2)};
    }
}

// Finds the band and setting that the property names. The present value is passed to readSetting
// as the fallback and must be in the property's own unit, so a stored q of 0.7071 is handed over
// as 1.
void SimpleEQProcessor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // A missing, non-numeric or absurd value leaves the band's setting as it is.
    for (int b = 0; b < numBands; ++b)
    {
        const auto& names = bandNames[static_cast<size_t>(b)];
        const auto& band = bands[static_cast<size_t>(b)];
        if (property == juce::Identifier(names.frequency))
            setBandFrequency(b, (float)readSetting(tree, property, {0.0, highestHz}, band.frequency.load()));
        else if (names.gain != nullptr && property == juce::Identifier(names.gain))
        {
            const float gain = band.gain.load();
            // A gain of 0.5 becomes about -6.02 dB. A gain of 0 has no logarithm and stands for
            // silenceDb.
            const double currentDb = gain > 0.0f ? 20.0 * std::log10(gain) : (double)silenceDb;
            setBandGainDb(b, (float)readSetting(tree, property, {silenceDb, loudestDb}, currentDb));
        }
        else if (property == juce::Identifier(names.q))
            setBandQ(b, (float)readSetting(tree, property, {narrowestUserQ, widestUserQ}, band.q.load() * sqrtTwo));
        else if (property == juce::Identifier(names.on))
            setBandOn(b, readSwitch(tree, property, band.on.load()));
        else
            continue;
        return;
    }
}

// An unchanged value returns early and costs no new design; the gain and Q setters do the same.
void SimpleEQProcessor::setBandFrequency(int b, float hz)
{
    auto& band = bands[static_cast<size_t>(b)];
    if (band.frequency.load() == hz)
        return;
    band.frequency.store(hz);
    markForDesign(band);
}

void SimpleEQProcessor::setBandGainDb(int b, float db)
{
    auto& band = bands[static_cast<size_t>(b)];
    // -6 dB becomes about 0.501, while -100 dB or less becomes exactly 0.
    const float linear = db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
    if (band.gain.load() == linear)
        return;
    band.gain.store(linear);
    markForDesign(band);
}

void SimpleEQProcessor::setBandQ(int b, float userQ)
{
    auto& band = bands[static_cast<size_t>(b)];
    const float q = userQ / sqrtTwo;
    if (band.q.load() == q)
        return;
    band.q.store(q);
    markForDesign(band);
}

// Needs no mark, since the coefficients do not depend on the switch; processChannel reads it for
// each block.
void SimpleEQProcessor::setBandOn(int b, bool on)
{
    bands[static_cast<size_t>(b)].on.store(on);
}

float SimpleEQProcessor::getBandFrequency(int b) const noexcept
{
    return bands[static_cast<size_t>(b)].frequency.load();
}
// Returns the filter's Q, not the user's: 0.7071 for a setting of 1.
float SimpleEQProcessor::getBandQ(int b) const noexcept
{
    return bands[static_cast<size_t>(b)].q.load();
}
// Linear, not in dB: 1 for a setting of 0 dB.
float SimpleEQProcessor::getBandGain(int b) const noexcept
{
    return bands[static_cast<size_t>(b)].gain.load();
}
bool SimpleEQProcessor::isBandOn(int b) const noexcept
{
    return bands[static_cast<size_t>(b)].on.load();
}
int SimpleEQProcessor::getDesignCount(int b) const noexcept
{
    return bands[static_cast<size_t>(b)].designs.load();
}
juce::AudioProcessorEditor* SimpleEQProcessor::createEditor()
{
    return new SimpleEQComponent(*this);
}
} // namespace tw
