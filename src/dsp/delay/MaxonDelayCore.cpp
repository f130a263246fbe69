/*
 * A delay with feedback built on two bucket-brigade lines, each followed by saturation, a low-pass
 * and a high-pass inside the loop. Setters limit their values and move smoother targets or store
 * them for the next block; processing advances the smoothers once per block and reads their values
 * per sample. In stereo the lines either feed themselves or pass each echo from one to the other,
 * and a change between the two fades to silence, clears the lines and fades back in. Dry and wet
 * are mixed last, from a copy of the input taken at the start. Nothing is processed until
 * prepare() has sized the buffers.
 */
#include "dsp/delay/MaxonDelayCore.h"

#include "core/modules/SignalGuard.h"
#include "kit/neural/fast_tanh.h"

#include <algorithm>
#include <cmath>

namespace tw
{
namespace
{
constexpr double timeRampSeconds = 0.08;
constexpr double controlRampSeconds = 0.02;
constexpr double gainRampSeconds = 0.05;
constexpr float silenceDb = -100.0f;
constexpr float halfPi = 1.5707964f;
constexpr double secondsPerMs = 0.001;

constexpr float defaultDelayMs = 100.0f;
constexpr float defaultCutoffHz = 5000.0f;
constexpr float defaultStaticCutoffHz = 3000.0f;
constexpr float defaultHighPassHz = 100.0f;
constexpr float defaultWidth = 0.3f;
constexpr float lowestCutoffHz = static_cast<float>(kit::signal::lowestCutoffHz);
// Above any rate's design limit; the design limits it further by the rate.
constexpr float highestCutoffHz = 100000.0f;

// The most samples a piece of the stereo loop reads from the lines before it writes them.
constexpr int piecePops = kit::signal::BbdLine::maximumPopsAhead;

// tanh(saturationDrive x) of n samples in place, four at a time (each lane as two at a time gives it).
void saturate(float* samples, int n) noexcept
{
    const __m128 drive = _mm_set1_ps(MaxonDelayCore::saturationDrive);
    // Whole groups of four are read and written, so with n = 10 the loop touches 12 floats; the
    // array needs room up to the next multiple of four.
    for (int i = 0; i < n; i += 4)
        _mm_storeu_ps(samples + i, kit::neural::fastTanh(_mm_mul_ps(_mm_loadu_ps(samples + i), drive)));
}

// tanh(saturationDrive x) of two samples at once.
void saturate(float a, float b, float& saturatedA, float& saturatedB) noexcept
{
    const __m128 drive = _mm_set1_ps(MaxonDelayCore::saturationDrive);
    const __m128 y = kit::neural::fastTanh(_mm_mul_ps(_mm_setr_ps(a, b, 0.0f, 0.0f), drive));
    saturatedA = _mm_cvtss_f32(y);
    saturatedB = _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
}

float finiteOr(float value, float fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

float limited(float value, float fallback, float lowest, float highest) noexcept
{
    // The finite check has to come first, since std::clamp lets a NaN through. It also sends
    // infinity to the fallback and not to the nearer limit: for the width, infinity gives 0.3
    // while 2 gives 1.
    return std::clamp(finiteOr(value, fallback), lowest, highest);
}
} // namespace

// Ramp lengths are set before any target, and the smoothers then jump to their targets, so nothing
// glides in from an arbitrary start value.
MaxonDelayCore::MaxonDelayCore()
{
    timeSmoother.setRampLength(timeRampSeconds);
    cutoffSmoother.setRampLength(controlRampSeconds);
    feedbackSmoother.setRampLength(controlRampSeconds);
    widthSmoother.setRampLength(controlRampSeconds);
    modeFadeSmoother.setRampLength(modeFadeSeconds);
    dryGainSmoother.setRampLength(gainRampSeconds);
    wetGainSmoother.setRampLength(gainRampSeconds);
    // The smoothers start at the settings' defaults.
    setDelayTimeMs(delayTimeMs);
    setCutoff(cutoffHz);
    setWidth(width);
    setFeedback(feedback);
    updateMixTargets();
    modeFadeSmoother.setTarget(modeFadeTarget);
    for (auto* smoother : {&timeSmoother, &cutoffSmoother, &feedbackSmoother, &widthSmoother, &modeFadeSmoother,
                           &dryGainSmoother, &wetGainSmoother})
        smoother->resetToTarget();
}

// A value that is not finite counts as 0 dB, and -100 dB or less gives exactly 0 so that a gain
// can be fully off. For example, -6 dB gives 10^(-0.3), about 0.501.
float MaxonDelayCore::gainFromDb(float db) noexcept
{
    const float limitedDb = std::min(finiteOr(db, 0.0f), maximumGainDb);
    return limitedDb > silenceDb ? std::pow(10.0f, limitedDb / 20.0f) : 0.0f;
}

void MaxonDelayCore::setDelayTimeMs(float ms) noexcept
{
    delayTimeMs = limited(ms, defaultDelayMs, shortestDelayMs, longestDelayMs);
    // The smoother runs in samples, not milliseconds: 100 ms at 48 kHz is 100 x 0.001 x 48000 =
    // 4800. The target thus depends on the rate and has to be set again whenever the rate changes.
    timeSmoother.setTarget(static_cast<float>(delayTimeMs * secondsPerMs * sampleRate));
}

void MaxonDelayCore::setCutoff(float hz) noexcept
{
    cutoffHz = limited(hz, defaultCutoffHz, lowestCutoffHz, highestCutoffHz);
    cutoffSmoother.setTarget(cutoffHz);
}

// This cutoff and the high-pass have no smoother. They take effect when designFilters() next runs,
// at the start of a block in which the loop's cutoff is not gliding.
void MaxonDelayCore::setStaticCutoff(float hz) noexcept
{
    staticCutoffHz = limited(hz, defaultStaticCutoffHz, lowestCutoffHz, highestCutoffHz);
}

void MaxonDelayCore::setHighPass(float hz) noexcept
{
    highPassHz = limited(hz, defaultHighPassHz, lowestCutoffHz, highestCutoffHz);
}

void MaxonDelayCore::setWidth(float newWidth) noexcept
{
    width = limited(newWidth, defaultWidth, -1.0f, 1.0f);
    widthSmoother.setTarget(width);
}

void MaxonDelayCore::setFeedback(float newFeedback) noexcept
{
    feedback = limited(newFeedback, 0.0f, 0.0f, 1.0f);
    feedbackSmoother.setTarget(feedback);
}

void MaxonDelayCore::setMix(float newMix) noexcept
{
    mix = limited(newMix, 0.0f, 0.0f, 1.0f);
    updateMixTargets();
}

void MaxonDelayCore::setDryGainDb(float db) noexcept
{
    dryGain = gainFromDb(db);
    updateMixTargets();
}

// Each target is the product of a mix curve and a gain, so it has to be computed again when either
// changes. At mix 0 only the dry gain is left, at mix 1 only the wet gain.
void MaxonDelayCore::updateMixTargets() noexcept
{
    // Equal power: dry^2 + wet^2 = 1 before the extra gains.
    dryGainSmoother.setTarget(std::sqrt(1.0f - std::pow(mix, 2.0f)) * dryGain);
    wetGainSmoother.setTarget(std::sin(mix * halfPi) * wetGain);
}

void MaxonDelayCore::prepare(double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    // At least 1, because the process loops advance by this length and would never end with 0.
    maximumBlock = std::max(1, maximumBlockSize);
    for (auto& line : lines)
    {
        line.prepare(sampleRate);
        line.setFilterCutoffs(lineInputCutoffHz, lineOutputCutoffHz);
    }
    // Allocated here so that the audio thread only copies into it; no piece is longer than
    // maximumBlock.
    for (auto& channel : channels)
        channel.dry.assign(static_cast<size_t>(maximumBlock), 0.0f);
    for (auto* smoother : {&timeSmoother, &cutoffSmoother, &feedbackSmoother, &widthSmoother, &modeFadeSmoother,
                           &dryGainSmoother, &wetGainSmoother})
        smoother->prepare(sampleRate, maximumBlock);

    // The lines are about to be cleared, so a waiting change of routing is taken over at once,
    // without a fade.
    appliedPingPong = pingPong;
    modeFadeTarget = 1.0f;
    fadeComplete = true;
    modeFadeSmoother.setTarget(modeFadeTarget);
    setDelayTimeMs(delayTimeMs); // maps the time to the new rate's samples
    reset();
    // Settings may still change between here and the first block; the flag makes that block start
    // on their current values without a glide.
    firstBlock = true;
}

void MaxonDelayCore::reset() noexcept
{
    clearLinesAndFilters();
    for (auto* smoother : {&timeSmoother, &cutoffSmoother, &feedbackSmoother, &widthSmoother, &modeFadeSmoother,
                           &dryGainSmoother, &wetGainSmoother})
        smoother->resetToTarget();
    // The lines and the low-pass get the values the smoothers have just jumped to, so they agree
    // with them before the next sample.
    setLineDelay(timeSmoother.targetValue());
    designCutoff(cutoffSmoother.targetValue());
}

void MaxonDelayCore::clearLinesAndFilters() noexcept
{
    for (auto& line : lines)
        line.reset();
    for (auto& channel : channels)
    {
        channel.cutoffLowPass.reset();
        channel.highPass.reset();
        channel.staticLowPass.reset();
    }
}

inline void MaxonDelayCore::setLineDelay(float samples) noexcept
{
    for (auto& line : lines)
        line.setDelaySamples(samples);
}

void MaxonDelayCore::designCutoff(float hz) noexcept
{
    // One design serves both channels, which keeps their loops matched and costs a single
    // calculation when this runs for every sample of a glide.
    const auto coefficients = kit::signal::firstOrderLowPass(hz, sampleRate);
    for (auto& channel : channels)
        channel.cutoffLowPass.setCoefficients(coefficients);
}

void MaxonDelayCore::designFilters() noexcept
{
    const auto highPass = kit::signal::firstOrderHighPass(highPassHz, sampleRate);
    const auto staticLowPass = kit::signal::firstOrderLowPass(staticCutoffHz, sampleRate);
    for (auto& channel : channels)
    {
        channel.highPass.setCoefficients(highPass);
        channel.staticLowPass.setCoefficients(staticLowPass);
    }
}

// Starts a routing fade if one is due, then advances the smoothers by n samples. Mono passes
// withRouting as false, which leaves the width and the mode fade where they are.
void MaxonDelayCore::startBlock(int n, bool withRouting) noexcept
{
    // Only a fade target of 1 lets a new fade-out begin, so a switch flipped again on the way down
    // does not restart it; the routing wanted at the bottom is the one taken. A flip during the
    // fade-in turns the fade round from where it is.
    if (withRouting && pingPong != appliedPingPong && modeFadeTarget == 1.0f)
    {
        modeFadeTarget = 0.0f;
        fadeComplete = false;
        modeFadeSmoother.setTarget(modeFadeTarget);
    }
    if (firstBlock)
    {
        timeSmoother.resetToTarget();
        cutoffSmoother.resetToTarget();
        designCutoff(cutoffHz);
        for (auto& channel : channels)
            channel.cutoffLowPass.reset();
        feedbackSmoother.resetToTarget();
        if (withRouting)
        {
            widthSmoother.resetToTarget();
            modeFadeSmoother.resetToTarget();
        }
    }

    // The cutoff's smoother is left out on purpose: the callers advance it themselves straight
    // after this and keep the values it returns. Advancing it here too would run its glide at
    // double speed.
    timeSmoother.process(n);
    feedbackSmoother.process(n);
    if (withRouting)
    {
        widthSmoother.process(n);
        modeFadeSmoother.process(n);
    }
    dryGainSmoother.process(n);
    wetGainSmoother.process(n);
}

// Both filters sit inside the feedback path, so every repeat passes them again and loses more of
// its highs and lows than the one before.
inline float MaxonDelayCore::loopFilter(Channel& channel, float saturated) noexcept
{
    return channel.highPass.processSample(channel.cutoffLowPass.processSample(saturated));
}

void MaxonDelayCore::processStereo(float* left, float* right, int n) noexcept
{
    // Before prepare() there are no buffers, so the samples are left as they are; the check also
    // keeps the loop below from standing still on a step of 0.
    if (maximumBlock == 0)
        return;
    // The dry buffers and the smoothers hold maximumBlock values, so longer input is split: 1000
    // samples with a maximum of 512 run as 512 and 488.
    for (int start = 0; start < n; start += maximumBlock)
        processStereoPiece(left + start, right + start, std::min(maximumBlock, n - start));
}

void MaxonDelayCore::processMono(float* samples, int n) noexcept
{
    if (maximumBlock == 0)
        return;
    for (int start = 0; start < n; start += maximumBlock)
        processMonoPiece(samples + start, std::min(maximumBlock, n - start));
}

void MaxonDelayCore::processStereoPiece(float* left, float* right, int n) noexcept
{
    float* const io[numChannels] = {left, right};
    for (int c = 0; c < numChannels; ++c)
    {
        // Sanitising comes before the copy so that the dry signal is covered as well as the
        // delay's input.
        sanitiseSamples(io[c], n);
        std::copy(io[c], io[c] + n, channels[static_cast<size_t>(c)].dry.begin());
    }

    // The cutoff's ramp decides before the smoother moves on whether this block redesigns per sample.
    const bool cutoffMoves = cutoffSmoother.isRamping() && !firstBlock;
    startBlock(n, true);
    const auto cutoff = cutoffSmoother.process(n);
    const auto time = timeSmoother.values();
    const auto feedbackGain = feedbackSmoother.values();
    const auto spread = widthSmoother.values();
    const auto fade = modeFadeSmoother.values();

    if (!fadeComplete)
        for (int i = 0; i < n; ++i)
        {
            // The dry copy is already taken, so the fade acts on what enters the lines and the dry
            // signal plays on through a switch.
            left[i] *= fade[static_cast<size_t>(i)];
            right[i] *= fade[static_cast<size_t>(i)];
        }
    // While the cutoff glides, the loop's other filters keep the coefficients they had.
    if (!cutoffMoves)
    {
        // Outside a glide one design per block is enough. This also settles the filter on the
        // exact end value in the block after a glide, and gives the other two filters their first
        // coefficients, since the first block never counts as gliding.
        designCutoff(cutoffSmoother.currentValue());
        designFilters();
    }

    // Fading out for a switch, the echo fades with the input, so clearing the lines at the bottom of
    // the fade cuts nothing audible.
    const bool fadingOut = modeFadeTarget == 0.0f;
    auto& l = channels[0];
    auto& r = channels[1];
    // The block in pieces, stage by stage: both lines' outputs for a piece, their saturation four samples
    // at a time, then the loop filters, the routing and the lines' inputs sample by sample. Each sample
    // computes what it would one at a time, as long as a piece's reads stay short of the buckets its
    // writes refill: fewer samples than the shortest delay.
    const float shortestTime = *std::min_element(time.begin(), time.begin() + n);
    // The margin of 2 keeps reads clear of the piece's own writes: a shortest delay of 12.7
    // samples allows 12 - 2 = 10 at a time, or piecePops if that is less. A delay under 4 samples
    // falls back to one sample at a time.
    const int piece = std::clamp(static_cast<int>(shortestTime) - 2, 1, piecePops);
    alignas(16) std::array<std::array<float, piecePops>, numChannels> saturated{};
    for (int start = 0; start < n; start += piece)
    {
        const int count = std::min(piece, n - start);
        for (int j = 0; j < count; ++j)
        {
            // The delay is set before each pop because it may be gliding; both lines share one
            // time.
            setLineDelay(time[static_cast<size_t>(start + j)]);
            for (size_t c = 0; c < numChannels; ++c)
                saturated[c][static_cast<size_t>(j)] = lines[c].popSample();
        }
        // The count is rounded up to a multiple of four inside, so piecePops has to stay a
        // multiple of four for the last group to fit. The surplus lanes are never read as output.
        for (auto& channel : saturated)
            saturate(channel.data(), count);

        for (int j = 0; j < count; ++j)
        {
            const int i = start + j;
            const auto k = static_cast<size_t>(i);
            if (cutoffMoves)
                designCutoff(cutoff[k]);
            const float f = feedbackGain[k];
            // Both outputs are computed before either line is written, because the ping-pong
            // branch feeds the right output into the left line within the same sample.
            const float yL = loopFilter(l, saturated[0][static_cast<size_t>(j)]);
            const float yR = loopFilter(r, saturated[1][static_cast<size_t>(j)]);
            float outL, outR;
            if (!appliedPingPong)
            {
                lines[0].pushSample(yL * f + left[i]);
                lines[1].pushSample(yR * f + right[i]);
                outL = l.staticLowPass.processSample(yL);
                outR = r.staticLowPass.processSample(yR);
            }
            else
            {
                // Each echo passes both lines in turn: feedback is applied once a round.
                const float w = spread[k] * 0.5f + 0.5f;
                // The summed input enters the first line only, and the second is fed by the first.
                // With a delay T and feedback 0.5, leaving saturation and filters aside, a click
                // comes out of the first line at T, the second at 2T, then at half level at 3T and
                // 4T.
                lines[0].pushSample((left[i] + right[i]) + yR * f);
                lines[1].pushSample(yL);
                const float a = yL * pingPongGain;
                const float b = yR * pingPongGain * pingPongRightGain;
                // A spread of 1 gives w = 1 and puts the first line fully left and the second
                // fully right; 0 gives w = 0.5 and the same sum on both sides; -1 swaps the sides.
                // The default 0.3 gives w = 0.65.
                outL = l.staticLowPass.processSample((1.0f - w) * b + w * a);
                outR = r.staticLowPass.processSample((1.0f - w) * a + w * b);
            }
            // Only the way down needs this. On the way up the lines start out empty and their
            // input is already faded, so the echoes rise by themselves.
            if (fadingOut)
            {
                outL *= fade[k];
                outR *= fade[k];
            }
            left[i] = outL;
            right[i] = outR;
        }
    }

    // The exact comparison relies on the smoother landing on its target and not merely near it.
    // The lines are cleared before the routing changes so that echoes of the old routing never
    // sound in the new one.
    if (modeFadeSmoother.currentValue() == 0.0f)
    {
        clearLinesAndFilters();
        appliedPingPong = pingPong;
        modeFadeTarget = 1.0f;
        modeFadeSmoother.setTarget(modeFadeTarget);
    }
    // From here on the input is no longer multiplied by the fade, until the next switch.
    if (!fadeComplete && modeFadeSmoother.currentValue() == 1.0f)
        fadeComplete = true;

    mixDryAndWet(io, numChannels, n);
    for (int c = 0; c < numChannels; ++c)
        clearAfterFault(io[c], n, c);
    firstBlock = false;
}

// The mono path uses the first line and channel alone, and has no routing, width or static
// low-pass: the loop's output is the wet signal.
void MaxonDelayCore::processMonoPiece(float* samples, int n) noexcept
{
    auto& channel = channels[0];
    sanitiseSamples(samples, n);
    std::copy(samples, samples + n, channel.dry.begin());

    // This has to be read before the smoother advances: a glide that ends within this block would
    // otherwise look finished, and its last steps would be skipped.
    const bool cutoffMoves = cutoffSmoother.isRamping() && !firstBlock;
    startBlock(n, false);
    const auto cutoff = cutoffSmoother.process(n);
    const auto time = timeSmoother.values();
    const auto feedbackGain = feedbackSmoother.values();
    // While the cutoff glides, the loop's other filters keep the coefficients they had.
    if (!cutoffMoves)
    {
        designCutoff(cutoffSmoother.currentValue());
        designFilters();
    }

    auto& line = lines[0];
    for (int i = 0; i < n; ++i)
    {
        const auto k = static_cast<size_t>(i);
        line.setDelaySamples(time[k]);
        if (cutoffMoves)
            designCutoff(cutoff[k]);
        float saturated, unused;
        // One sample goes through the two-sample version, with the second lane fed 0 and ignored.
        saturate(line.popSample(), 0.0f, saturated, unused);
        const float y = loopFilter(channel, saturated);
        line.pushSample(y * feedbackGain[k] + samples[i]);
        samples[i] = y;
    }

    float* const io[1] = {samples};
    mixDryAndWet(io, 1, n);
    clearAfterFault(samples, n, 0);
    firstBlock = false;
}

void MaxonDelayCore::mixDryAndWet(float* const* io, int channelCount, int n) noexcept
{
    const auto dryValues = dryGainSmoother.values();
    const auto wetValues = wetGainSmoother.values();
    for (int c = 0; c < channelCount; ++c)
    {
        const auto& dry = channels[static_cast<size_t>(c)].dry;
        float* out = io[c];
        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<size_t>(i);
            // On entry out holds the wet signal alone, and the dry part comes from the copy made
            // before the delay overwrote the input.
            out[i] = out[i] * wetValues[k] + dry[k] * dryValues[k];
        }
    }
}

void MaxonDelayCore::clearAfterFault(float* samples, int n, int c) noexcept
{
    // This looks at the finished mix, so a fault in the loop shows up here once it reaches the
    // output. The whole piece is then silenced, and the channel's line and filters are emptied so
    // the bad value cannot keep circulating through the feedback.
    if (allFinite(samples, n))
        return;
    std::fill(samples, samples + n, 0.0f);
    auto& channel = channels[static_cast<size_t>(c)];
    lines[static_cast<size_t>(c)].reset();
    channel.cutoffLowPass.reset();
    channel.highPass.reset();
    channel.staticLowPass.reset();
}
} // namespace tw
