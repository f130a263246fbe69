/*
 * Runs a voice's circuit one oversampled sample at a time: optional pedal, triode stages with the
 * gain pot and tone stack inserted after chosen ones, then the power stage. voiceInputs turns a
 * guitar and a knob position into the two inputs that render expects, and circuitFingerprint feeds
 * a fixed sweep through both and hashes the result. All filter and bias state lives in objects
 * built inside render, so one call leaves nothing behind for the next.
 */
#include "reference_amp.h"

#include "filters.h"
#include "oversampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace voices
{

namespace
{
constexpr double fineRate = engineRate * Oversampler::factor;

// Gain pot with a bright capacitor across its upper part: wiper fraction p passes p of the signal
// and, above 1 / (2 pi R (1 - p) p C), all of it. A zero-delay one-pole whose corner follows the knob.
class GainPot
{
public:
    explicit GainPot(const GainPotValues& values) : v(values) {}

    void setKnob(double knob)
    {
        // With the default values, knob 0.5 gives 0.012 + 0.988 * 0.5^2.2, about 0.227, and the
        // bright corner then lies near 7.6 kHz.
        wiper = v.floor + (1.0 - v.floor) * std::pow(std::clamp(knob, 0.0, 1.0), v.taper);
        const double tau = v.ohms * (1.0 - wiper) * wiper * v.brightFarads;
        // tau is zero with the wiper at the top. The cap at 0.4 of the rate also keeps the tan
        // below its pole at half the rate.
        const double cornerHz =
            tau > 0.0 ? std::min(1.0 / (2.0 * std::numbers::pi * tau), 0.4 * fineRate) : 0.4 * fineRate;
        const double g = std::tan(std::numbers::pi * cornerHz / fineRate);
        gain = g / (1.0 + g);
    }

    double process(double x)
    {
        // Without this branch a zero tau would select the capped corner, and the highest
        // frequencies would still leak past the wiper.
        if (v.brightFarads <= 0.0)
            return wiper * x;
        const double step = (x - state) * gain;
        const double lowPassed = step + state;
        state = lowPassed + step;
        return wiper * x + (1.0 - wiper) * (x - lowPassed);
    }

private:
    GainPotValues v;
    double wiper = 1.0, gain = 0.0, state = 0.0;
};
} // namespace

// Only a reference is kept, so the table must outlive the amp.
ReferenceAmp::ReferenceAmp(const VoiceTable& v) : voice(v) {}

std::vector<float> ReferenceAmp::render(const std::vector<float>& signal, const std::vector<float>& knob) const
{
    std::optional<OverdrivePedal> pedal;
    if (voice.pedal)
        pedal.emplace(*voice.pedal, fineRate);
    std::vector<TriodeStage> stages;
    for (const TriodeValues& values : voice.stages)
        stages.emplace_back(values, fineRate);
    GainPot pot(voice.gainPot);
    ToneStack toneStack(voice.toneStack, fineRate);
    PowerStage power(voice.power, fineRate);

    // SIZE_MAX matches no sample index, so the first call sets the pot. After that, pow and tan
    // run only when the index changes.
    size_t lastKnobIndex = SIZE_MAX;
    auto fine = [&](size_t index, double x)
    {
        if (index != lastKnobIndex)
        {
            pot.setKnob(knob[index]);
            lastKnobIndex = index;
        }
        double s = x * voice.inputVolts;
        if (pedal)
            s = pedal->process(s);
        // stageInputScale needs an entry for every stage. If the pot and the tone stack follow the
        // same stage, the pot comes first.
        for (size_t i = 0; i < stages.size(); ++i)
        {
            s = stages[i].process(s * voice.stageInputScale[i]);
            if (i == voice.gainPotAfterStage)
                s = pot.process(s);
            if (i == voice.toneStackAfterStage)
                s = toneStack.process(s);
        }
        return voice.outputLevel * power.process(s * voice.masterVolume);
    };
    std::vector<float> out;
    Oversampler().process(signal, out, fine);
    return out;
}

void voiceInputs(const VoiceTable& voice, const std::vector<float>& guitar, const std::vector<float>& position,
                 std::vector<float>& signal, std::vector<float>& knob)
{
    signal.resize(guitar.size());
    knob.resize(guitar.size());
    for (size_t i = 0; i < guitar.size(); ++i)
    {
        const double p = std::clamp(static_cast<double>(position[i]), 0.0, 1.0);
        // For a range of -16 to 8.3 dB, p = 0.5 gives -3.85 dB, a factor of about 0.64.
        const double db = voice.gainMinDb + (voice.gainMaxDb - voice.gainMinDb) * p;
        signal[i] = static_cast<float>(guitar[i] * std::pow(10.0, db / 20.0));
        knob[i] = static_cast<float>(voice.knobMin + (voice.knobMax - voice.knobMin) * p);
    }
}

std::string circuitFingerprint(const VoiceTable& voice)
{
    constexpr size_t length = 4800; // 50 ms
    std::vector<float> sweep(length);
    for (size_t i = 0; i < length; ++i)
    {
        // The phase grows with t squared, so the frequency is 100 + 80000 t: from 100 Hz to about
        // 4.1 kHz at the end.
        const double t = static_cast<double>(i) / engineRate;
        sweep[i] = static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * (100.0 + 40000.0 * t) * t));
    }
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (float position : {0.3f, 0.9f})
    {
        std::vector<float> signal, knob;
        voiceInputs(voice, sweep, std::vector<float>(length, position), signal, knob);
        for (float y : ReferenceAmp(voice).render(signal, knob))
        {
            std::uint32_t bits = 0;
            // Hashes the exact bits of each float, so even a last-digit rounding difference gives
            // another fingerprint.
            std::memcpy(&bits, &y, sizeof bits);
            for (int b = 0; b < 4; ++b)
                hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * 16777619u;
        }
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

} // namespace voices
