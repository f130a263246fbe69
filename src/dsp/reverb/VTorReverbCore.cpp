#include "dsp/reverb/VTorReverbCore.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tw
{
namespace
{
constexpr int channels = MultiChannelDelay::numChannels;

constexpr double rampSeconds = 0.02;
constexpr double msToSeconds = 0.001;

// The feedback delay holds the longest room times 1.6 (its longest channel is 2^(7/16) = 1.354 room
// lengths) plus the modulation depth.
constexpr double feedbackHeadroom = 1.6;
// Feedback channel k is 2^(exponent_k) room lengths long, spread around one room length.
constexpr std::array<double, channels> feedbackExponents{1.0 / 16, -1.0 / 16, 3.0 / 16, -3.0 / 16,
                                                         5.0 / 16, -5.0 / 16, 7.0 / 16, -7.0 / 16};
// The Householder reflection's common term: -2 / 8 of the channel sum.
constexpr float householderScale = -0.25f;
// Feedback channel k is fed from channel k + 5 of the mixed vector.
constexpr int feedbackRotation = 5;
constexpr int modulatedChannels = 3;
// sin(120 degrees) / 2: the three modulation phases stand 120 degrees apart.
constexpr double halfSin120 = 0.43301270189;
// The input gain keeps the tail's energy independent of the room length: normalised for 100 ms.
constexpr double inputGainReferenceMs = 100.0;
constexpr float earlyScale = 0.35f;
constexpr double modulationRateScale = 0.0004;
constexpr double lowShelfOffsetHz = 100.0;
constexpr double highShelfShare = 0.5;
constexpr float smallestShelfGain = 0.001f;
constexpr double highShelfBandwidthOctaves = 1.8999686269529916;

// Seeds of the diffusers' tap generators, in the order the taps are computed.
constexpr std::uint32_t inputDiffuser1Seed = 1842388709u;
constexpr std::uint32_t inputDiffuser2Seed = 2271695781u;
constexpr std::uint32_t outputDiffuser1Seed = 1500831556u;
constexpr std::uint32_t outputDiffuser2Seed = 2363226086u;
constexpr std::uint32_t earlyDiffuserSeed = 199090545u;

// 1/64 as the design computes it: 2 x sqrt(1/4) x 1/64, in single precision.
const float inputGainScale = 2.0f * (std::sqrt(0.25f) * 0.015625f);

// Unnormalised Walsh-Hadamard transform in natural order, in place, on every sample of a block (one
// row a channel): three rounds of butterflies, each running along the samples, which plain loops
// vectorise; written out, so that the compiler sees that the two rows of a butterfly never overlap.
using Block = MultiChannelDelay::Block;
using Lanes = MultiChannelDelay::Lanes;
constexpr std::size_t rows = MultiChannelDelay::numChannels;
constexpr std::size_t lanes = MultiChannelDelay::blockLength;

inline void butterfly(Block& v, std::size_t a, std::size_t b) noexcept
{
    for (std::size_t j = 0; j < lanes; ++j)
    {
        const float x = v[a][j];
        const float y = v[b][j];
        v[a][j] = x + y;
        v[b][j] = x - y;
    }
}

inline void hadamard(Block& v) noexcept
{
    butterfly(v, 0, 1);
    butterfly(v, 2, 3);
    butterfly(v, 4, 5);
    butterfly(v, 6, 7);
    butterfly(v, 0, 2);
    butterfly(v, 1, 3);
    butterfly(v, 4, 6);
    butterfly(v, 5, 7);
    butterfly(v, 0, 4);
    butterfly(v, 1, 5);
    butterfly(v, 2, 6);
    butterfly(v, 3, 7);
}

// Gain per room length so that the tail falls by 20 dB in rt20 seconds.
float loopGain(double rt20Seconds, double roomMs) noexcept
{
    const float x = (-20.0f / static_cast<float>(rt20Seconds)) * (static_cast<float>(roomMs) * 0.001f);
    return std::pow(10.0f, 0.05f * x);
}

float inputGain(float loop, double roomMs) noexcept
{
    const double g = loop;
    const double ratio = (1.0 - g) / (1.0 - std::pow(g, inputGainReferenceMs / roomMs));
    return inputGainScale * static_cast<float>(std::sqrt(ratio));
}

// A draw uniform in 0..bound-1 by multiply and reject, as the tap tables were made.
std::uint32_t uniformBelow(std::mt19937& generator, std::uint32_t bound) noexcept
{
    auto m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(generator())) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound)
    {
        const std::uint32_t threshold = (0u - bound) % bound; // 2^32 mod bound
        while (low < threshold)
        {
            m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(generator())) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}
} // namespace

VTorReverbCore::VTorReverbCore(double maximumRoomMs, double maximumModulationMs)
    : maximumRoom(maximumRoomMs), maximumModulation(maximumModulationMs)
{
    constexpr std::array<double, numParameters> initial{1.0, 0.5, 80.0, 1.0, 1.5, 2.0, 80.0, 12000.0, 1.5, 2.5};
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = {initial[i], initial[i], initial[i], initial[i]};
    for (int k = 1; k <= modulatedChannels; ++k)
    {
        const double angle = k * std::numbers::pi / 8.0;
        rotations[static_cast<std::size_t>(k - 1)] = {static_cast<float>(std::cos(angle)),
                                                      static_cast<float>(std::sin(angle))};
    }
}

bool VTorReverbCore::prepare()
{
    const bool stereoRequested = config.inputChannels == 2 && config.outputChannels == 2;
    config.inputChannels = 2;
    config.outputChannels = 2;

    const double fs = config.sampleRate;
    filterSampleRate = fs;
    modulationDepth = maximumModulation * msToSeconds * fs;
    const double longestRoom = maximumRoom * msToSeconds * fs;
    for (auto* stage : {&inputDiffuser1, &inputDiffuser2, &outputDiffuser1, &outputDiffuser2, &earlyDiffuser})
        stage->setSize(longestRoom);
    feedbackDelay.setSize(feedbackHeadroom * longestRoom + modulationDepth);

    if (!stereoRequested)
        return false;
    reset();
    return true;
}

void VTorReverbCore::reset() noexcept
{
    for (auto& p : parameters)
        p.start = p.end = p.current = p.target;
    rampPosition = 0.0;
    for (auto* stage :
         {&inputDiffuser1, &inputDiffuser2, &outputDiffuser1, &outputDiffuser2, &feedbackDelay, &earlyDiffuser})
        stage->clear();
    for (auto* group : {&highPasses, &lowPasses})
        for (auto& f : *group)
            f.clear();
    lowShelves.clear();
    highShelves.clear();
    modulationPhase = 0.0;
    firstBlock = true;
}

void VTorReverbCore::processBlock(const float* const* input, float* const* output, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    const double rampLength = std::max(1.0, rampSeconds * filterSampleRate);
    const double startPosition = rampPosition;
    double increment = 0.0;
    double positionAfter = 0.0;
    bool rampStarts = false;

    if (startPosition == 0.0)
    {
        bool changed = false;
        for (auto& p : parameters)
        {
            p.start = p.end;
            p.end = p.target;
            changed = changed || p.end != p.start;
        }
        rampStarts = changed;
    }
    if (rampStarts || startPosition != 0.0)
    {
        positionAfter = startPosition + numSamples / rampLength;
        increment = positionAfter >= 1.0 ? (1.0 - startPosition) / numSamples : 1.0 / rampLength;
    }

    if (firstBlock || rampStarts)
        setChannelDelays();
    process(input, output, numSamples, startPosition, increment, increment != 0.0);

    rampPosition = positionAfter >= 1.0 ? 0.0 : positionAfter;
    firstBlock = false;
    for (auto& p : parameters)
        p.current = p.target;
}

void VTorReverbCore::setChannelDelays() noexcept
{
    const double room = ramp(Parameter::roomMs).end * msToSeconds * filterSampleRate;
    randomiseStage(inputDiffuser1, inputDiffuser1Seed, room * inputDiffuser1.getLengthFactor(), false);
    randomiseStage(inputDiffuser2, inputDiffuser2Seed, room * inputDiffuser2.getLengthFactor(), true);
    randomiseStage(outputDiffuser1, outputDiffuser1Seed, room * outputDiffuser1.getLengthFactor(), true);
    randomiseStage(outputDiffuser2, outputDiffuser2Seed, room * outputDiffuser2.getLengthFactor(), true);
    feedbackDelay.previousTaps = feedbackDelay.taps;
    for (std::size_t k = 0; k < feedbackDelay.taps.size(); ++k)
        feedbackDelay.taps[k] = -static_cast<std::int32_t>(std::floor(std::exp2(feedbackExponents[k]) * room));
    randomiseStage(earlyDiffuser, earlyDiffuserSeed, room * earlyDiffuser.getLengthFactor(), true);
}

void VTorReverbCore::randomiseStage(MultiChannelDelay& stage, std::uint32_t seed, double span, bool shift) noexcept
{
    constexpr float twoToMinus32 = 2.3283064365386963e-10f;
    constexpr double shareOfSpan = 1.0 / channels;
    stage.previousTaps = stage.taps;
    std::mt19937 generator(seed);
    auto& taps = stage.taps;
    for (int k = 0; k < channels; ++k)
    {
        // Channel k's delay is drawn from [k S/8, (k+1) S/8) ...
        const float u = static_cast<float>(static_cast<std::uint32_t>(generator())) * twoToMinus32;
        const float x = u + static_cast<float>(k);
        const auto tap = static_cast<std::int32_t>(-std::floor(static_cast<double>(x) * span * shareOfSpan));
        // ... and the channels are shuffled inside out.
        const auto j = uniformBelow(generator, static_cast<std::uint32_t>(k + 1));
        taps[static_cast<std::size_t>(k)] = taps[j];
        taps[j] = tap;
    }
    if (shift)
    {
        const auto shortest = *std::max_element(taps.begin(), taps.end());
        for (auto& tap : taps)
            tap -= shortest;
    }
}

void VTorReverbCore::designFilters(float endLoopGain) noexcept
{
    const double fs = filterSampleRate;
    const double lowCut = ramp(Parameter::lowCutHz).target;
    const double highCut = ramp(Parameter::highCutHz).target;
    for (auto& f : highPasses)
        f.designHighPass(lowCut / fs);
    for (auto& f : lowPasses)
        f.designLowPass(highCut / fs);

    const double ge = endLoopGain;
    const auto shelfAmplitude = [ge](double dampRate)
    { return std::sqrt(static_cast<double>(std::max(smallestShelfGain, static_cast<float>(std::pow(ge, dampRate))))); };

    const double lowShelfHz = static_cast<float>(lowCut + lowShelfOffsetHz);
    const double lowAmplitude = shelfAmplitude(ramp(Parameter::lowDampRate).target);
    const double lowBandwidth = std::sqrt(2.0) - 1.0;
    lowShelves.design.designLowShelf(lowShelfHz / fs, lowAmplitude, lowBandwidth);

    const double highShelfHz = static_cast<float>(highCut * highShelfShare);
    const double highAmplitude = shelfAmplitude(ramp(Parameter::highDampRate).target);
    const double v = std::sinh(std::numbers::ln2 / 2.0 * highShelfBandwidthOctaves);
    const double highBandwidth = std::sqrt(v * v + 1.0) - v;
    highShelves.design.designHighShelf(highShelfHz / fs, highAmplitude, highBandwidth);
}

int VTorReverbCore::longestPiece(bool rampRunning) const noexcept
{
    int piece = MultiChannelDelay::blockLength;
    for (const auto* stage : {&inputDiffuser1, &inputDiffuser2, &earlyDiffuser, &outputDiffuser1, &outputDiffuser2})
        piece = std::min(piece, stage->writtenHeadroom(rampRunning));
    piece = std::min(piece, feedbackDelay.aheadHeadroom(modulationDepth, rampRunning));
    return std::max(1, piece);
}

// The signal path a sample at a time, worked through in pieces of a few dozen samples: each stage
// takes a whole piece before the next, which gives the same numbers as long as no read wants a sample
// that the piece itself writes later (see longestPiece).
void VTorReverbCore::process(const float* const* input, float* const* output, int numSamples, double startPosition,
                             double increment, bool rampRunning) noexcept
{
    const auto& room = ramp(Parameter::roomMs);
    const auto& rt20 = ramp(Parameter::rt20Seconds);
    const float gStart = loopGain(rt20.start, room.start);
    const float gEnd = loopGain(rt20.end, room.end);
    const float inStart = inputGain(gStart, room.start);
    const float inEnd = inputGain(gEnd, room.end);
    const float eStart = earlyScale * static_cast<float>(ramp(Parameter::early).start);
    const float eEnd = earlyScale * static_cast<float>(ramp(Parameter::early).end);
    const auto& dryRamp = ramp(Parameter::dryGain);
    const auto& wetRamp = ramp(Parameter::wetGain);
    designFilters(gEnd);

    const double depth = modulationDepth;
    const double phaseIncrement = depth > 0.0 ? std::sqrt(room.target * msToSeconds) * ramp(Parameter::detune).target *
                                                    modulationRateScale / depth
                                              : 0.0;
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const auto readWritten = [rampRunning](const MultiChannelDelay& stage, Block& out, const Lanes& t, int n)
    {
        if (rampRunning)
            stage.readWrittenBlockCrossfaded(out, t, n);
        else
            stage.readWrittenBlock(out, n);
    };
    const int longest = longestPiece(rampRunning);

    // Rows past a short piece's end hold earlier samples; the lane-wise steps run over them too, but
    // nothing keeps what they give.
    Block c{}, z{}, w{}, r{}, f{}, fed{}, u{}, v{}, d{};
    Lanes t{}, g{}, gin{}, e{}, dry{}, wet{}, left{}, right{}, reflection{}, outLeft{}, outRight{};
    std::array<Lanes, modulatedChannels> modulation{};
    std::array<ReverbBiquadBank::Lanes, lanes> bySample{}; // the feedback channels, one row a sample

    // The modulation's cosine and sine are taken exactly at the start of each piece and rotated on by
    // the phase increment within it: the same values to far below single precision, without a sine
    // and cosine a sample.
    const double stepAngle = 2.0 * std::numbers::pi * phaseIncrement;
    const double cosStep = std::cos(stepAngle), sinStep = std::sin(stepAngle);

    for (int done = 0; done < numSamples; done += longest)
    {
        const int n = std::min(longest, numSamples - done);
        const auto count = static_cast<std::size_t>(n);
        const double theta = 2.0 * std::numbers::pi * modulationPhase;
        double cosTheta = std::cos(theta);
        double sinTheta = std::sin(theta);
        for (std::size_t j = 0; j < count; ++j)
        {
            const int i = done + static_cast<int>(j);
            t[j] = static_cast<float>(startPosition + i * increment);
            g[j] = lerp(gStart, gEnd, t[j]);
            gin[j] = lerp(inStart, inEnd, t[j]);
            e[j] = lerp(eStart, eEnd, t[j]);
            dry[j] = static_cast<float>(dryRamp.at(t[j]));
            wet[j] = static_cast<float>(wetRamp.at(t[j]));
            left[j] = input[0][i];
            right[j] = input[1][i];

            modulation[0][j] = static_cast<float>((0.5 + 0.5 * cosTheta) * depth);
            modulation[1][j] = static_cast<float>((0.5 - 0.25 * cosTheta + halfSin120 * sinTheta) * depth);
            modulation[2][j] = static_cast<float>((0.5 - 0.25 * cosTheta - halfSin120 * sinTheta) * depth);
            modulationPhase += phaseIncrement;
            const double rotatedCos = cosTheta * cosStep - sinTheta * sinStep;
            sinTheta = sinTheta * cosStep + cosTheta * sinStep;
            cosTheta = rotatedCos;
        }

        // Spread the stereo pair over eight channels by three rotations.
        for (std::size_t j = 0; j < lanes; ++j)
        {
            const float a = left[j] * gin[j];
            const float b = right[j] * gin[j];
            c[0][j] = a;
            c[1][j] = b;
            for (std::size_t k = 1; k <= 3; ++k)
            {
                const auto [cosK, sinK] = rotations[k - 1];
                c[2 * k][j] = a * cosK + b * sinK;
                c[2 * k + 1][j] = b * cosK - a * sinK;
            }
        }

        inputDiffuser1.writeBlock(c, n);
        readWritten(inputDiffuser1, z, t, n);
        hadamard(z);
        inputDiffuser2.writeBlock(z, n);
        readWritten(inputDiffuser2, w, t, n);
        hadamard(w);

        // The feedback delay is read before it is written.
        if (rampRunning)
            feedbackDelay.readAheadBlockCrossfaded(r, t, n);
        else
            feedbackDelay.readAheadBlock(r, n);
        for (int channel = 0; channel < modulatedChannels; ++channel)
        {
            const auto k = static_cast<std::size_t>(channel);
            feedbackDelay.readLagrangeAheadBlock(channel, feedbackDelay.taps[k], modulation[k], r[k], n);
            if (rampRunning)
            {
                Lanes before;
                feedbackDelay.readLagrangeAheadBlock(channel, feedbackDelay.previousTaps[k], modulation[k], before, n);
                for (std::size_t j = 0; j < count; ++j)
                    r[k][j] = before[j] + (r[k][j] - before[j]) * t[j];
            }
        }
        for (std::size_t j = 0; j < lanes; ++j)
        {
            float sum = 0.0f;
            for (std::size_t k = 0; k < rows; ++k)
                sum += r[k][j];
            reflection[j] = householderScale * sum;
        }
        for (std::size_t j = 0; j < count; ++j)
            for (std::size_t k = 0; k < rows; ++k)
                bySample[j][k] = r[k][j] + reflection[j];
        ReverbBiquadBank::processInSeries(lowShelves, highShelves, bySample.data(), count);
        for (std::size_t j = 0; j < count; ++j)
            for (std::size_t k = 0; k < rows; ++k)
                f[k][j] = bySample[j][k];
        for (std::size_t k = 0; k < rows; ++k)
        {
            const auto from = (k + feedbackRotation) % rows;
            for (std::size_t j = 0; j < lanes; ++j)
                fed[k][j] = g[j] * f[from][j] + w[from][j];
        }
        feedbackDelay.writeBlock(fed, n);

        earlyDiffuser.writeBlock(w, n);
        readWritten(earlyDiffuser, u, t, n);
        hadamard(u);
        for (std::size_t k = 0; k < rows; ++k)
            for (std::size_t j = 0; j < lanes; ++j)
                u[k][j] = e[j] * u[k][j] + f[k][j];
        outputDiffuser1.writeBlock(u, n);
        readWritten(outputDiffuser1, v, t, n);
        hadamard(v);
        outputDiffuser2.writeBlock(v, n);
        readWritten(outputDiffuser2, d, t, n);

        // Fold back to stereo with the transposed spread.
        for (std::size_t j = 0; j < lanes; ++j)
        {
            outLeft[j] = d[0][j];
            outRight[j] = d[1][j];
            for (std::size_t k = 1; k <= 3; ++k)
            {
                const auto [cosK, sinK] = rotations[k - 1];
                outLeft[j] += d[2 * k][j] * cosK - d[2 * k + 1][j] * sinK;
                outRight[j] += d[2 * k][j] * sinK + d[2 * k + 1][j] * cosK;
            }
        }
        // The band limits on local copies, whose states the stores to the output cannot alias.
        auto highPassLeft = highPasses[0], highPassRight = highPasses[1];
        auto lowPassLeft = lowPasses[0], lowPassRight = lowPasses[1];
        for (std::size_t j = 0; j < count; ++j)
        {
            const int i = done + static_cast<int>(j);
            const float l = lowPassLeft.process(highPassLeft.process(outLeft[j]));
            const float rr = lowPassRight.process(highPassRight.process(outRight[j]));
            output[0][i] = left[j] * dry[j] + wet[j] * l;
            output[1][i] = right[j] * dry[j] + wet[j] * rr;
        }
        highPasses = {highPassLeft, highPassRight};
        lowPasses = {lowPassLeft, lowPassRight};
    }
    modulationPhase -= std::floor(modulationPhase);
}

const MultiChannelDelay& VTorReverbCore::getStage(Stage stage) const noexcept
{
    switch (stage)
    {
    case Stage::inputDiffuser1:
        return inputDiffuser1;
    case Stage::inputDiffuser2:
        return inputDiffuser2;
    case Stage::outputDiffuser1:
        return outputDiffuser1;
    case Stage::outputDiffuser2:
        return outputDiffuser2;
    case Stage::feedback:
        return feedbackDelay;
    case Stage::earlyDiffuser:
        break;
    }
    return earlyDiffuser;
}

std::array<int, MultiChannelDelay::numChannels> VTorReverbCore::getDelays(Stage stage) const noexcept
{
    std::array<int, MultiChannelDelay::numChannels> delays{};
    const auto& taps = getStage(stage).taps;
    for (std::size_t k = 0; k < delays.size(); ++k)
        delays[k] = -taps[k];
    return delays;
}
} // namespace tw
