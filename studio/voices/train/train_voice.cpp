// Trains one voice's network against the reference circuit and writes it in the engine's format.
//
//   voices_train --voice kelvor_nopedal --units 48 --minutes 20 --threads 4 --out FILE.json
//                [--warm-start FILE.json] [--data DIR] [--checkpoints DIR] [--seed N] [--rate R]
//                [--quiet-floor F] [--idle-emphasis E] [--fresh-share S] [--rest-at-zero 1]
//
// Stateful truncated back-propagation over 1024-sample windows, a batch of streams split over
// threads, Adam with a warm-up and a linear decay, gradient clipping against the running norm, and
// an exponential average of the weights (which is what gets evaluated and written). A third of the
// streams (--fresh-share) start at a phrase's beginning from a zero state, after the engine's
// warm-up of 0.1 s and up to a second more of silence, and are scored from the end of the warm-up,
// so settling quietly is trained; the rest start mid-phrase and are scored after 2048 samples.
// Silence is weighted above all: the lead-ins, and the training set's hard playing cut to silence
// (abuseSet), so that no network hums after the warm-up or rings after a loud chord. Every minute it
// prints the held-out error and writes a checkpoint and that minute's network (CHECKPOINTS/minutes/);
// run it again with the same arguments to resume. The time budget counts training time only and
// carries over a resume.

#include "adam.h"
#include "dataset.h"
#include "lstm.h"
#include "model_json.h"
#include "network_runner.h"
#include "reference_amp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

using namespace voices;

namespace
{
constexpr int windowSteps = 1024;
constexpr int batchStreams = 16;
constexpr long longestLeadIn = 96000; // samples of silence before a phrase start: up to 1 s more
// The engine runs each network this long from a zero state before anyone hears it, and discards
// what comes out: a zero-state stream is scored only after it, on silence first.
constexpr long engineWarmUp = 9600;
constexpr int midPhraseMask = 2048; // samples a mid-phrase stream runs before it is scored
constexpr int weightBlock = 256;    // samples per loss-weight block
constexpr int warmUpIterations = 200;
// Where the circuit has all but fallen silent (local energy 40 dB under the mean), an error weighs
// --idle-emphasis times more again: a network that hums or rings in a pause is heard at once.
constexpr double idleShare = 1e-4;
constexpr double decayShare = 0.6; // the rate falls linearly over this last share of the run
constexpr float averageDecay = 0.998f;
constexpr double evaluateEverySeconds = 60.0;
const std::vector<float> evaluationKnobs = {0.1f, 0.4f, 0.7f, 1.0f};

struct Options
{
    std::string role, out, warmStart;
    std::string data = "studio/voices/.cache/guitar";
    std::string checkpoints = "studio/voices/checkpoints";
    int units = 48, threads = 4;
    double minutes = 10.0;
    double rate = 0.0;       // Adam's peak learning rate; 0 for the voice's default
    double quietFloor = 0.1; // share of the mean energy below which a stretch weighs no more
    // Voices whose idle drifts or rings after hard playing train with more.
    double idleEmphasis = 4.0;
    // Share of streams that start from a zero state: more for a voice still settling after the
    // engine's warm-up.
    double freshShare = 1.0 / 3.0;
    // With 1, no bias and no knob reach the cell input, so the zero state is where the network rests
    // with nothing played, at every knob: there is nothing left to settle after the warm-up.
    int restAtZero = 0;
    unsigned seed = 1;
};

Options parse(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    Options o;
    auto take = [&](const char* key, auto& field)
    {
        if (auto found = args.find(key); found != args.end())
        {
            std::istringstream in(found->second);
            in >> field;
        }
    };
    take("--voice", o.role);
    take("--out", o.out);
    take("--warm-start", o.warmStart);
    take("--data", o.data);
    take("--checkpoints", o.checkpoints);
    take("--units", o.units);
    take("--threads", o.threads);
    take("--minutes", o.minutes);
    take("--seed", o.seed);
    take("--rate", o.rate);
    take("--quiet-floor", o.quietFloor);
    take("--idle-emphasis", o.idleEmphasis);
    take("--fresh-share", o.freshShare);
    take("--rest-at-zero", o.restAtZero);
    return o;
}

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One stream of the batch. A stream that starts at a phrase's beginning first runs `leadIn` samples
// of silence (target silence too: the circuit idles at exactly zero), so that settling from a zero
// state through a long silence is trained, as after the engine's warm-up.
struct Stream
{
    size_t position = 0, end = 0;
    long age = 0, mask = 0, leadIn = 0;
    bool fresh = true;

    // Data index of window sample t, or -1 while still in the lead-in.
    long at(int t) const { return t < leadIn ? -1 : static_cast<long>(position) + (t - leadIn); }
};

// Everything a resumed run needs, written whole or not at all.
struct TrainingState
{
    explicit TrainingState(int units)
        : net(units), average(units), weightMoments(net.weights), outputMoments(net.output)
    {
    }
    Lstm<float> net, average;
    AdamMoments<RowMatrix<float>> weightMoments;
    AdamMoments<RowVector<float>> outputMoments;
    float biasFirst = 0, biasSecond = 0;
    long iteration = 0;
    double seconds = 0.0, gradientNorm = 0.0;

    template <typename Block>
    static void io(std::fstream& f, Block& b, bool write)
    {
        auto bytes = static_cast<std::streamsize>(b.size() * sizeof(float));
        if (write)
            f.write(reinterpret_cast<const char*>(b.data()), bytes);
        else
            f.read(reinterpret_cast<char*>(b.data()), bytes);
    }
    template <typename Value>
    static void value(std::fstream& f, Value& v, bool write)
    {
        if (write)
            f.write(reinterpret_cast<const char*>(&v), sizeof v);
        else
            f.read(reinterpret_cast<char*>(&v), sizeof v);
    }
    bool transfer(const std::string& path, bool write)
    {
        std::fstream f(write ? path + ".partial" : path,
                       std::ios::binary | (write ? std::ios::out | std::ios::trunc : std::ios::in));
        if (!f)
            return false;
        int units = net.units;
        value(f, units, write);
        if (units != net.units)
            return false;
        for (Lstm<float>* n : {&net, &average})
        {
            io(f, n->weights, write);
            io(f, n->output, write);
            value(f, n->outputBias, write);
        }
        io(f, weightMoments.first, write);
        io(f, weightMoments.second, write);
        io(f, outputMoments.first, write);
        io(f, outputMoments.second, write);
        value(f, biasFirst, write);
        value(f, biasSecond, write);
        value(f, iteration, write);
        value(f, seconds, write);
        value(f, gradientNorm, write);
        if (!f)
            return false;
        f.close();
        if (write)
            std::filesystem::rename(path + ".partial", path);
        return true;
    }
};

// Loss weight per block: inverse of the local energy, floored, so quiet playing counts as much as loud;
// near-silence counts more still.
std::vector<float> blockWeights(const std::vector<float>& target, double quietFloor, double idleEmphasis)
{
    const size_t blocks = target.size() / weightBlock + 1;
    std::vector<double> cumulative(blocks + 1, 0.0);
    for (size_t b = 0; b < blocks; ++b)
    {
        double e = 0.0;
        for (size_t i = b * weightBlock; i < std::min(target.size(), (b + 1) * weightBlock); ++i)
            e += static_cast<double>(target[i]) * target[i];
        cumulative[b + 1] = cumulative[b] + e / weightBlock;
    }
    const double mean = cumulative.back() / static_cast<double>(blocks);
    std::vector<float> weights(blocks);
    for (size_t b = 0; b < blocks; ++b)
    {
        const size_t lo = b >= 8 ? b - 8 : 0, hi = std::min(blocks, b + 8);
        const double local = (cumulative[hi] - cumulative[lo]) / static_cast<double>(hi - lo);
        weights[b] = static_cast<float>((1.0 + quietFloor) / (local + quietFloor * mean));
        if (local < idleShare * mean)
            weights[b] *= static_cast<float>(idleEmphasis);
    }
    return weights;
}

// Error-to-signal ratio of the network from a zero state over whole phrases, one stream per knob,
// scored after the engine's warm-up as a guitarist hears it (the held-out phrases open in silence).
std::vector<double> evaluate(const Lstm<float>& net, const std::vector<VoiceData>& sets, size_t samples)
{
    const int streams = static_cast<int>(sets.size());
    LstmWindow<float> window(net.units, streams, windowSteps);
    LstmState<float> state(streams, net.units);
    std::vector<double> error(sets.size(), 0.0), energy(sets.size(), 0.0);
    std::vector<float> signal(windowSteps * sets.size()), knob(signal.size());
    for (size_t at = 0; at + windowSteps <= samples; at += windowSteps)
    {
        for (int t = 0; t < windowSteps; ++t)
            for (int s = 0; s < streams; ++s)
            {
                signal[static_cast<size_t>(t * streams + s)] =
                    sets[static_cast<size_t>(s)].signal[at + static_cast<size_t>(t)];
                knob[static_cast<size_t>(t * streams + s)] =
                    sets[static_cast<size_t>(s)].knob[at + static_cast<size_t>(t)];
            }
        const std::vector<float>& y = window.forward(net, signal.data(), knob.data(), state);
        for (int t = 0; t < windowSteps; ++t)
            for (int s = 0; s < streams; ++s)
            {
                const double target = sets[static_cast<size_t>(s)].target[at + static_cast<size_t>(t)];
                if (at + static_cast<size_t>(t) < static_cast<size_t>(engineWarmUp))
                    continue;
                const double d = y[static_cast<size_t>(t * streams + s)] - target;
                error[static_cast<size_t>(s)] += d * d;
                energy[static_cast<size_t>(s)] += target * target;
            }
    }
    std::vector<double> ratio;
    for (size_t s = 0; s < sets.size(); ++s)
        ratio.push_back(error[s] / std::max(energy[s], 1e-30));
    return ratio;
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    const VoiceTable* voice = findVoice(options.role);
    if (!voice || options.out.empty() || options.threads < 1 || options.threads > batchStreams)
    {
        std::fprintf(stderr,
                     "usage: voices_train --voice ROLE --units 48|32 --minutes M --threads N --out "
                     "FILE.json [--warm-start FILE.json] [--data DIR] [--checkpoints DIR] [--seed N] [--rate R] "
                     "[--quiet-floor F] [--idle-emphasis E] [--fresh-share S] [--rest-at-zero 1]\n");
        return 2;
    }
    // Pedal voices clip harder and train steadier with smaller steps; so does a warm start.
    const double peakRate = options.rate > 0.0           ? options.rate
                            : !options.warmStart.empty() ? 1.5e-3
                            : voice->pedal               ? 2e-3
                                                         : 3e-3;
    const std::string tag = options.role + "_" + std::to_string(options.units);
    std::printf("%s: rendering the reference circuit (cached after the first run)\n", tag.c_str());
    std::fflush(stdout);
    const std::string cache = options.data + "/targets";
    const GuitarSet trainSet = loadGuitarSet(options.data, "train");
    const VoiceData train = concatenated(voiceData(*voice, trainSet, std::nullopt, cache, options.threads),
                                         voiceData(*voice, abuseSet(trainSet), std::nullopt, cache, options.threads));
    const GuitarSet heldout = loadGuitarSet(options.data, "heldout");
    std::vector<VoiceData> evaluation;
    for (float k : evaluationKnobs)
        evaluation.push_back(voiceData(*voice, heldout, k, cache, options.threads));
    const size_t evaluationSamples =
        std::min<size_t>(evaluation[0].signal.size(),
                         heldout.phraseStarts.size() > 2 ? heldout.phraseStarts[2] : evaluation[0].signal.size());
    const std::vector<float> weights = blockWeights(train.target, options.quietFloor, options.idleEmphasis);
    const float leadInWeight = *std::max_element(weights.begin(), weights.end()); // silence's own weight
    // The lead-ins carry the engine's warm-up signal (times the gain, here the highest), not exact
    // zeros, which would leave a network resting at zero blind to a zero state that does not hold.
    const auto leadInSignal = static_cast<float>(engineWarmUpLevel * std::pow(10.0, voice->gainMaxDb / 20.0));

    TrainingState state(options.units);
    const std::string checkpoint = options.checkpoints + "/" + tag + "_" + circuitFingerprint(*voice) + ".state";
    std::filesystem::create_directories(options.checkpoints + "/minutes");
    if (state.transfer(checkpoint, false))
        std::printf("%s: resumed at %.0f s, iteration %ld\n", tag.c_str(), state.seconds, state.iteration);
    else
    {
        state = TrainingState(options.units);
        state.net.initialise(options.seed);
        if (!options.warmStart.empty())
        {
            int units = 0;
            const auto exported = parseModelJson(readText(options.warmStart), units);
            if (units == options.units)
                state.net.import(exported);
            std::printf("%s: warm start from %s\n", tag.c_str(), options.warmStart.c_str());
        }
        state.average = state.net;
    }
    if (options.restAtZero) // also on a resume of a run that did not rest at zero
    {
        state.net.restAtZero();
        state.average.restAtZero();
    }

    // Thread t runs streams [firstStream(t), firstStream(t + 1)).
    auto firstStream = [&](int thread) { return thread * batchStreams / options.threads; };
    std::vector<Stream> streams(batchStreams);
    std::vector<LstmState<float>> states;
    std::vector<LstmWindow<float>> windows;
    for (int t = 0; t < options.threads; ++t)
    {
        const int count = firstStream(t + 1) - firstStream(t);
        states.emplace_back(count, options.units);
        windows.emplace_back(options.units, count, windowSteps);
    }
    std::vector<LstmGradient<float>> gradients(static_cast<size_t>(options.threads),
                                               LstmGradient<float>(options.units));
    std::vector<double> losses(static_cast<size_t>(options.threads));
    std::mt19937_64 random(options.seed * 7919u + static_cast<unsigned>(state.iteration));
    const size_t phrases = train.phraseStarts.size();
    auto phraseEnd = [&](size_t p) { return p + 1 < phrases ? train.phraseStarts[p + 1] : train.signal.size(); };

    const double budget = options.minutes * 60.0;
    double nextReport = std::floor(state.seconds / evaluateEverySeconds + 1.0) * evaluateEverySeconds;
    double lossSum = 0.0;
    long lossCount = 0;
    auto report = [&]
    {
        const std::vector<double> esr = evaluate(state.average, evaluation, evaluationSamples);
        double mean = 0.0;
        std::printf("%s %5.0f s  it %6ld  loss %.4f  held-out ESR", tag.c_str(), state.seconds, state.iteration,
                    lossCount ? lossSum / static_cast<double>(lossCount) : 0.0);
        for (size_t k = 0; k < esr.size(); ++k)
        {
            std::printf(" %.4f", esr[k]);
            mean += esr[k] / static_cast<double>(esr.size());
        }
        std::printf("  mean %.4f\n", mean);
        std::fflush(stdout);
        lossSum = 0.0;
        lossCount = 0;
        state.transfer(checkpoint, true);
        const std::string network = modelJson(state.average.exported(), options.units);
        std::ofstream(options.checkpoints + "/" + tag + ".json") << network;
        // Each minute's network is kept too: a run whose idle swings from minute to minute is committed
        // as the mean of a few consecutive minutes (average_networks.py).
        const auto minute = static_cast<long>(std::lround(state.seconds / evaluateEverySeconds));
        std::ofstream(options.checkpoints + "/minutes/" + tag + "_" + std::to_string(minute) + ".json") << network;
    };

    while (state.seconds < budget)
    {
        const auto started = std::chrono::steady_clock::now();
        for (Stream& s : streams)
            if (s.position + windowSteps > s.end)
            {
                const size_t p = random() % phrases;
                const size_t begin = train.phraseStarts[p], end = phraseEnd(p);
                s.end = end;
                s.fresh = true;
                s.age = 0;
                if (std::uniform_real_distribution<double>(0.0, 1.0)(random) < options.freshShare)
                {
                    s.position = begin;
                    s.mask = engineWarmUp;
                    s.leadIn = engineWarmUp + static_cast<long>(random() % longestLeadIn);
                }
                else
                {
                    s.position = begin + random() % (end - begin - 4 * windowSteps);
                    s.mask = midPhraseMask;
                    s.leadIn = 0;
                }
            }

        auto work = [&](int thread)
        {
            const int first = firstStream(thread);
            const int perThread = firstStream(thread + 1) - first;
            LstmState<float>& st = states[static_cast<size_t>(thread)];
            for (int s = 0; s < perThread; ++s)
                if (streams[static_cast<size_t>(first + s)].fresh)
                {
                    st.hidden.row(s).setZero();
                    st.cell.row(s).setZero();
                }
            std::vector<float> signal(windowSteps * perThread), knob(signal.size()), gradient(signal.size());
            for (int t = 0; t < windowSteps; ++t)
                for (int s = 0; s < perThread; ++s)
                {
                    const Stream& stream = streams[static_cast<size_t>(first + s)];
                    const long at = stream.at(t);
                    signal[static_cast<size_t>(t * perThread + s)] =
                        at < 0 ? leadInSignal : train.signal[static_cast<size_t>(at)];
                    knob[static_cast<size_t>(t * perThread + s)] =
                        train.knob[at < 0 ? stream.position : static_cast<size_t>(at)];
                }
            const std::vector<float>& y =
                windows[static_cast<size_t>(thread)].forward(state.net, signal.data(), knob.data(), st);
            double loss = 0.0;
            for (int t = 0; t < windowSteps; ++t)
                for (int s = 0; s < perThread; ++s)
                {
                    const Stream& stream = streams[static_cast<size_t>(first + s)];
                    const long at = stream.at(t);
                    const size_t data = at < 0 ? stream.position : static_cast<size_t>(at);
                    const float w = stream.age + t < stream.mask ? 0.0f
                                    : at < 0                     ? leadInWeight
                                                                 : weights[data / weightBlock];
                    const float e = y[static_cast<size_t>(t * perThread + s)] - (at < 0 ? 0.0f : train.target[data]);
                    loss += w * e * e;
                    gradient[static_cast<size_t>(t * perThread + s)] = 2.0f * w * e / (batchStreams * windowSteps);
                }
            losses[static_cast<size_t>(thread)] = loss / (batchStreams * windowSteps);
            gradients[static_cast<size_t>(thread)].setZero();
            windows[static_cast<size_t>(thread)].backward(state.net, gradient.data(),
                                                          gradients[static_cast<size_t>(thread)]);
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < options.threads; ++t)
            pool.emplace_back(work, t);
        work(0);
        for (std::thread& t : pool)
            t.join();
        for (Stream& s : streams)
        {
            s.position += static_cast<size_t>(std::max(0L, windowSteps - s.leadIn));
            s.leadIn = std::max(0L, s.leadIn - windowSteps);
            s.age += windowSteps;
            s.fresh = false;
        }

        LstmGradient<float>& g = gradients[0];
        double loss = losses[0];
        for (int t = 1; t < options.threads; ++t)
        {
            g.weights += gradients[static_cast<size_t>(t)].weights;
            g.output += gradients[static_cast<size_t>(t)].output;
            g.outputBias += gradients[static_cast<size_t>(t)].outputBias;
            loss += losses[static_cast<size_t>(t)];
        }
        const double norm = std::sqrt(g.weights.squaredNorm() + g.output.squaredNorm() + g.outputBias * g.outputBias);
        if (!(norm > 0.0 && std::isfinite(norm)))
            continue;
        if (state.gradientNorm == 0.0)
            state.gradientNorm = norm;
        // Clip to twice the running norm: one loud window must not throw the weights away.
        const float clip = static_cast<float>(std::min(1.0, 2.0 * state.gradientNorm / norm));
        state.gradientNorm = 0.98 * state.gradientNorm + 0.02 * norm * clip;
        ++state.iteration;
        const double progress = state.seconds / budget;
        const float rate = static_cast<float>(peakRate * std::min(1.0, state.iteration / double(warmUpIterations)) *
                                              std::min(1.0, 0.005 + (1.0 - progress) / decayShare));
        RowMatrix<float> gw = g.weights * clip;
        RowVector<float> go = g.output * clip;
        state.weightMoments.step(state.net.weights, gw, rate, state.iteration);
        state.outputMoments.step(state.net.output, go, rate, state.iteration);
        if (options.restAtZero)
            state.net.restAtZero();
        {
            const float gb = g.outputBias * clip;
            state.biasFirst = adamBeta1 * state.biasFirst + (1.0f - adamBeta1) * gb;
            state.biasSecond = adamBeta2 * state.biasSecond + (1.0f - adamBeta2) * gb * gb;
            const float c1 = 1.0f - std::pow(adamBeta1, static_cast<float>(state.iteration));
            const float c2 = 1.0f - std::pow(adamBeta2, static_cast<float>(state.iteration));
            state.net.outputBias -= rate * (state.biasFirst / c1) / (std::sqrt(state.biasSecond / c2) + adamEpsilon);
        }
        const float k = std::max(1.0f - averageDecay, 20.0f / (static_cast<float>(state.iteration) + 20.0f));
        state.average.weights += k * (state.net.weights - state.average.weights);
        state.average.output += k * (state.net.output - state.average.output);
        state.average.outputBias += k * (state.net.outputBias - state.average.outputBias);
        lossSum += loss;
        ++lossCount;

        state.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (state.seconds >= nextReport)
        {
            report();
            nextReport += evaluateEverySeconds;
        }
    }
    report();
    std::filesystem::create_directories(std::filesystem::path(options.out).parent_path());
    std::ofstream(options.out) << modelJson(state.average.exported(), options.units);
    std::printf("%s: wrote %s\n", tag.c_str(), options.out.c_str());
    return 0;
}
