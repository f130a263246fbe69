// Measures one trained network against its circuit, on held-out guitar that training never heard.
//
//   voices_measure --voice ROLE --model FILE.json [--data DIR] [--waveform FILE.f32] [--kernel NAME]
//
// Prints, per knob 0.1 / 0.4 / 0.7 / 1.0 and their mean: the error-to-signal ratio, and the same
// with the guitar 40 dB down; the output with nothing played for 5 s (after the engine's warm-up, DC
// removed), and after hard playing stops; the start-up peaks after the warm-up and from a zero state; the off-harmonic
// energy of a 1245 Hz sine at the default knob for network and circuit; and the distortion of a soft 220 Hz sine as the
// knob rises, for both. --kernel (sse2, avx2, avx2-half, avx512, avx512-half) runs the network on
// that kernel in place of the plug-ins' own choice for this machine.

#include "dataset.h"
#include "figures.h"
#include "network_runner.h"
#include "reference_amp.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using namespace voices;

namespace
{
const std::vector<float> knobs = {0.1f, 0.4f, 0.7f, 1.0f};
constexpr float defaultKnob = 0.4f;  // the plug-ins' default gain setting, 4 of 10
constexpr float quietFactor = 0.01f; // 40 dB down
constexpr double aliasHz = 1245.0;
constexpr double aliasPeak = 0.25; // a firmly played note at the engine's input
constexpr double driveHz = 220.0;
constexpr double drivePeak = 0.05; // a softly played note
constexpr double abuseSettledSeconds = 0.5;
// Long enough for a zero state that does not hold to show: its growth from the warm-up's tiny signal
// takes a second or more to be heard.
constexpr double idleSeconds = 5.0;
constexpr float waveformKnob = 0.7f;

// What a network must meet to be committed.
constexpr double largeEsr = 0.005;   // 48 units
constexpr double smallEsr = 0.010;   // 32 units
constexpr double quietEsr = 0.025;   // guitar 40 dB down
constexpr double idleDb = -70.0;     // nothing played, DC removed
constexpr double startUpDb = -50.0;  // the first 0.1 s after the warm-up: no pop
constexpr double aliasDb = -45.0;    // off-harmonic energy of the 1245 Hz sine
constexpr double cleanDb = -40.0;    // a harmonic share below this is clean whatever the knob
constexpr double driveSlackDb = 1.0; // a step up the knob may lose this much drive, no more
constexpr double driveSpanDb = 10.0; // the top of the knob drives at least this much more than the bottom

struct Target
{
    const char* name;
    double value, limit; // met when value <= limit
    bool met() const { return value <= limit; }
};

// More gain gives more drive: no step up the knob loses drive (where it is audible), and the whole
// knob spans a clear rise.
bool driveRises(const std::vector<double>& share)
{
    for (size_t i = 1; i < share.size(); ++i)
        if (share[i] > cleanDb && share[i] < share[i - 1] - driveSlackDb)
            return false;
    return share.back() >= share.front() + driveSpanDb;
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    const VoiceTable* voice = findVoice(args["--voice"]);
    std::ifstream modelFile(args["--model"]);
    const std::optional<NetworkKernel> kernel =
        args.count("--kernel") ? parseNetworkKernel(args["--kernel"]) : std::optional<NetworkKernel>{};
    if (!voice || !modelFile || (args.count("--kernel") && !kernel))
    {
        std::fprintf(stderr, "usage: voices_measure --voice ROLE --model FILE.json [--data DIR] [--waveform FILE.f32] "
                             "[--kernel sse2|avx2|avx2-half|avx512|avx512-half]\n");
        return 2;
    }
    const std::string data = args.count("--data") ? args["--data"] : "studio/voices/.cache/guitar";
    std::stringstream text;
    text << modelFile.rdbuf();
    const std::string network = text.str();
    std::printf("%s, %d units, %s\n", voice->role.c_str(), NetworkRunner(network, kernel).units(),
                args["--model"].c_str());

    GuitarSet heldout = loadGuitarSet(data, "heldout");
    if (args.count("--waveform"))
    {
        const size_t end = heldout.phraseStarts.size() > 1 ? heldout.phraseStarts[1] : heldout.audio.size();
        const std::vector<float> phrase(heldout.audio.begin(), heldout.audio.begin() + static_cast<long>(end));
        const FixedKnobInputs in = fixedKnobInputs(*voice, phrase, waveformKnob);
        const std::vector<float> circuit = ReferenceAmp(*voice).render(in.signal, in.knob);
        const std::vector<float> net =
            NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain);
        std::vector<float> triples;
        for (size_t i = 0; i < phrase.size(); ++i)
            triples.insert(triples.end(), {phrase[i], circuit[i], net[i]});
        writeFloatFile(args["--waveform"], triples);
    }

    GuitarSet quiet = heldout;
    quiet.name = "heldout_quiet";
    for (float& v : quiet.audio)
        v *= quietFactor;

    std::vector<Target> targets;
    for (const GuitarSet* set : {&heldout, &quiet})
    {
        std::vector<double> esr(knobs.size());
        std::vector<std::thread> pool;
        for (size_t k = 0; k < knobs.size(); ++k)
            pool.emplace_back(
                [&, k]
                {
                    const VoiceData d = voiceData(*voice, *set, knobs[k], data + "/targets", 1);
                    const float gain = fixedKnobInputs(*voice, {0.0f}, knobs[k]).gain;
                    esr[k] = errorToSignal(
                        NetworkRunner(network, kernel).run(d.signal, d.knob, NetworkRunner::WarmUp::engine, gain),
                        d.target);
                });
        for (std::thread& t : pool)
            t.join();
        double mean = 0.0;
        std::printf("  ESR%s:", set == &quiet ? " 40 dB down" : "");
        for (size_t k = 0; k < knobs.size(); ++k)
        {
            std::printf(" %.4f", esr[k]);
            mean += esr[k] / static_cast<double>(knobs.size());
        }
        std::printf("  mean %.6f\n", mean);
        if (set == &heldout)
            targets.push_back({"ESR mean", mean, NetworkRunner(network, kernel).units() >= 48 ? largeEsr : smallEsr});
        else
            targets.push_back({"ESR mean 40 dB down", mean, quietEsr});
    }

    // Nothing played: after the engine's warm-up the input stays where the warm-up left it (1e-6
    // times the gain), so what remains is the network's own idle output. A drop to exact zero would
    // instead show the circuit's true step response, amplified by the voice's gain.
    double silence = -300.0, coldPeak = -300.0, warmPeak = -300.0;
    for (float k : knobs)
    {
        const auto n = static_cast<size_t>(idleSeconds * engineRate);
        const FixedKnobInputs in = fixedKnobInputs(*voice, std::vector<float>(n, engineWarmUpLevel), k);
        const std::vector<float> warm =
            NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain);
        silence = std::max(silence, peakAfterDcDb(warm));
        double peak = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(0.1 * engineRate); ++i)
            peak = std::max(peak, static_cast<double>(std::abs(warm[i])));
        warmPeak = std::max(warmPeak, 20.0 * std::log10(std::max(peak, 1e-12)));
        const std::vector<float> cold =
            NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::none);
        peak = 0.0;
        for (float v : cold)
            peak = std::max(peak, static_cast<double>(std::abs(v)));
        coldPeak = std::max(coldPeak, 20.0 * std::log10(std::max(peak, 1e-12)));
    }
    std::printf("  nothing played for %.0f s, after the warm-up, DC removed: peak %.1f dBFS\n", idleSeconds, silence);
    targets.push_back({"idle dBFS", silence, idleDb});
    // Hard playing cut to silence: the held-out set's loudest 0.3 s at full scale, then 1 s of nothing;
    // the peak (DC removed) over the last 0.5 s, once the circuit's own tail has died away.
    {
        const GuitarSet abuse = abuseSet(heldout);
        const size_t length = abuse.phraseStarts.size() > 1 ? abuse.phraseStarts[1] : abuse.audio.size();
        const std::vector<float> burst(abuse.audio.begin(), abuse.audio.begin() + static_cast<long>(length));
        const size_t tail = static_cast<size_t>(abuseSettledSeconds * engineRate);
        double networkPeak = -300.0, circuitPeak = -300.0;
        for (float k : knobs)
        {
            const FixedKnobInputs in = fixedKnobInputs(*voice, burst, k);
            const std::vector<float> y =
                NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain);
            const std::vector<float> c = ReferenceAmp(*voice).render(in.signal, in.knob);
            networkPeak =
                std::max(networkPeak, peakAfterDcDb(std::vector<float>(y.end() - static_cast<long>(tail), y.end())));
            circuitPeak =
                std::max(circuitPeak, peakAfterDcDb(std::vector<float>(c.end() - static_cast<long>(tail), c.end())));
        }
        std::printf("  after hard playing stops, last %.1f s, DC removed: peak network %.1f dBFS, circuit %.1f dBFS\n",
                    abuseSettledSeconds, networkPeak, circuitPeak);
        targets.push_back({"idle after hard playing dBFS", networkPeak, idleDb});
    }
    std::printf("  start-up: peak over the first 0.1 s after the warm-up %.1f dBFS; from a zero state without "
                "it %.1f dBFS\n",
                warmPeak, coldPeak);
    targets.push_back({"start-up dBFS", warmPeak, startUpDb});

    {
        const FixedKnobInputs in = fixedKnobInputs(*voice, sine(aliasHz, aliasPeak, 2.0), defaultKnob);
        const double net = offHarmonicDb(
            NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain), aliasHz);
        const double circuit = offHarmonicDb(ReferenceAmp(*voice).render(in.signal, in.knob), aliasHz);
        std::printf("  1245 Hz sine at knob %.1f: off-harmonic energy network %.1f dB, circuit %.1f dB\n", defaultKnob,
                    net, circuit);
        targets.push_back({"aliasing dB", net, aliasDb});
    }
    std::printf("  soft 220 Hz sine, harmonic share (dB) by knob 0 / 0.25 / 0.5 / 0.75 / 1:\n    network");
    std::vector<double> circuitDrive, networkDrive;
    for (float k : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        const FixedKnobInputs in = fixedKnobInputs(*voice, sine(driveHz, drivePeak, 2.0), k);
        networkDrive.push_back(distortionDb(
            NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain), driveHz));
        std::printf(" %6.1f", networkDrive.back());
        circuitDrive.push_back(distortionDb(ReferenceAmp(*voice).render(in.signal, in.knob), driveHz));
    }
    std::printf("\n    circuit");
    for (double d : circuitDrive)
        std::printf(" %6.1f", d);
    std::printf("\n");
    targets.push_back({"drive rises with the knob", driveRises(networkDrive) ? 0.0 : 1.0, 0.5});

    bool all = true;
    std::printf("  targets:");
    for (const Target& t : targets)
    {
        std::printf(" %s %s;", t.name, t.met() ? "met" : "MISSED");
        all = all && t.met();
    }
    std::printf("\n  %s\n", all ? "meets every target" : "misses a target");
    return all ? 0 : 1;
}
