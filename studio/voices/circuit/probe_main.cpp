// Measures the reference circuit: how each voice's drive grows with the knob, the tone stack's
// response and one triode stage's harmonics (the figures the circuit-simulator check compares).
//
//   voices_probe drive ROLE                        knob, output RMS dBFS, peak, harmonic share
//   voices_probe tonestack ROLE HZ...              dB at each frequency (digital filter)
//   voices_probe tonestack-values ROLE             pots, slope resistor, capacitors and settings
//   voices_probe triode VOLTS HZ [CSV]             the input stage's values, then its first five
//                                                  harmonics in dBV
//                                                  (optionally the plate waveform as CSV)
//   voices_probe render ROLE KNOB IN.f32 OUT.f32   guitar (raw float, 96 kHz) at a knob position
//   voices_probe fingerprint ROLE                  the circuit's fingerprint (names caches and checkpoints)

#include "oversampler.h"
#include "reference_amp.h"
#include "triode.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>

using namespace voices;

namespace
{
constexpr double fineRate = engineRate * Oversampler::factor;

double harmonicAmplitude(const std::vector<double>& x, size_t begin, double hz, double rate)
{
    std::complex<double> sum = 0.0;
    for (size_t i = begin; i < x.size(); ++i)
        sum += x[i] * std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    return 2.0 * std::abs(sum) / static_cast<double>(x.size() - begin);
}

int drive(const VoiceTable& voice)
{
    // A plucked 110 Hz note with its overtones, at a firm playing level.
    const size_t n = static_cast<size_t>(engineRate);
    std::vector<float> guitar(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / engineRate;
        double s = 0.0;
        for (int h = 1; h <= 6; ++h)
            s += std::sin(2.0 * std::numbers::pi * 110.0 * h * t) / h;
        guitar[i] = static_cast<float>(0.3 * s * std::exp(-2.0 * t));
    }
    for (double position : {0.0, 0.25, 0.5, 0.75, 1.0})
    {
        std::vector<float> signal, knob;
        voiceInputs(voice, guitar, std::vector<float>(n, static_cast<float>(position)), signal, knob);
        const std::vector<float> out = ReferenceAmp(voice).render(signal, knob);
        double energy = 0.0, peak = 0.0, lateEnergy = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            energy += out[i] * out[i];
            peak = std::max(peak, static_cast<double>(std::abs(out[i])));
            if (i > n / 2)
                lateEnergy += out[i] * out[i];
        }
        // Sustain: how much of the energy survives into the second half as the note decays.
        std::printf("knob %.2f  rms %6.1f dBFS  peak %.3f  sustain %.3f\n", position,
                    10.0 * std::log10(energy / static_cast<double>(n)), peak, lateEnergy / energy);
    }
    return 0;
}

int triode(double volts, double hz, const char* csv)
{
    constexpr TriodeValues stageValues{300.0, 100e3, 1.5e3, 2.2e-6, 22e-9, 1e6, 34e3, 22e3};
    TriodeStage stage(stageValues, fineRate);
    const size_t n = static_cast<size_t>(0.5 * fineRate);
    std::vector<double> plate(n);
    for (size_t i = 0; i < n; ++i)
        plate[i] = stage.process(volts * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / fineRate));
    const size_t begin = n - static_cast<size_t>(0.1 * fineRate); // last 100 ms, whole periods
    const TriodeValues& v = stageValues;
    std::printf("values %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", v.supplyVolts, v.plateOhms, v.cathodeOhms,
                v.cathodeFarads, v.couplingFarads, v.gridLeakOhms, v.gridStopperOhms, v.millerHz);
    for (int h = 1; h <= 5; ++h)
        std::printf("%d %.3f\n", h, 20.0 * std::log10(harmonicAmplitude(plate, begin, hz * h, fineRate)));
    if (csv)
    {
        std::ofstream file(csv);
        for (size_t i = begin; i < n; ++i)
            file << (static_cast<double>(i) / fineRate) << ',' << plate[i] << '\n';
    }
    return 0;
}

std::vector<float> readFloats(const char* path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<float> data(static_cast<size_t>(file.tellg()) / sizeof(float));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    return data;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "triode" && argc >= 4)
        return triode(std::atof(argv[2]), std::atof(argv[3]), argc > 4 ? argv[4] : nullptr);
    const VoiceTable* voice = argc > 2 ? findVoice(argv[2]) : nullptr;
    if (command == "drive" && voice)
        return drive(*voice);
    if (command == "tonestack" && voice)
    {
        ToneStack stack(voice->toneStack, fineRate);
        for (int i = 3; i < argc; ++i)
            std::printf("%s %.4f\n", argv[i], stack.magnitudeDb(std::atof(argv[i])));
        return 0;
    }
    if (command == "fingerprint" && voice)
    {
        std::printf("%s\n", circuitFingerprint(*voice).c_str());
        return 0;
    }
    if (command == "tonestack-values" && voice)
    {
        const ToneStackValues& t = voice->toneStack;
        std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", t.treblePotOhms, t.bassPotOhms, t.midPotOhms,
                    t.slopeOhms, t.trebleFarads, t.bassFarads, t.midFarads, t.treble, t.bass, t.mid);
        return 0;
    }
    if (command == "render" && voice && argc == 6)
    {
        const std::vector<float> guitar = readFloats(argv[4]);
        std::vector<float> signal, knob;
        voiceInputs(*voice, guitar, std::vector<float>(guitar.size(), static_cast<float>(std::atof(argv[3]))), signal,
                    knob);
        const std::vector<float> out = ReferenceAmp(*voice).render(signal, knob);
        std::ofstream(argv[5], std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
        return 0;
    }
    std::fprintf(
        stderr,
        "usage: voices_probe drive ROLE | tonestack ROLE HZ... | tonestack-values ROLE | triode VOLTS HZ [CSV] | "
        "render ROLE KNOB IN.f32 OUT.f32 | fingerprint ROLE\n");
    return 2;
}
