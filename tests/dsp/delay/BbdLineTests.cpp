#include "DelayTestSignals.h"

#include "kit/signal/bbd/anti_aliasing_filter.h"
#include "kit/signal/bbd/bbd_line.h"
#include "kit/signal/bbd/first_order_filter.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
using kit::signal::BbdLine;

// |H(e^jw)| of a first-order section at hz.
double magnitude(const kit::signal::FirstOrderCoefficients& c, double hz, double sampleRate)
{
    const auto z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / sampleRate);
    return std::abs((static_cast<double>(c.b0) + static_cast<double>(c.b1) * z1) /
                    (1.0 + static_cast<double>(c.a1) * z1));
}

// Steady-state gain of a filter for a sine, from the last of many cycles.
template <typename Filter>
double sineGain(Filter& filter, double hz, double sampleRate)
{
    const auto n = static_cast<std::size_t>(sampleRate / 2);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = filter.processSample(delay_test::sine(hz, sampleRate, i, 1.0f));
    return delay_test::rms(out, n / 2, n) * std::sqrt(2.0);
}

// A sample stays in the line for the set delay; the two anti-aliasing filters add their own group
// delay at low frequencies, 2.6131 / (2 tan(pi fc / rate)) samples each for a fourth-order
// Butterworth filter under the bilinear transform.
double filtersGroupDelay(double sampleRate)
{
    const double butterworthDelay = 2.0 * (std::cos(std::numbers::pi / 8.0) + std::cos(3.0 * std::numbers::pi / 8.0));
    auto delayOf = [&](double hz) { return butterworthDelay / (2.0 * std::tan(std::numbers::pi * hz / sampleRate)); };
    return delayOf(BbdLine::defaultInputCutoffHz) + delayOf(BbdLine::defaultOutputCutoffHz);
}

std::vector<float> runLine(BbdLine& line, const std::vector<float>& input)
{
    std::vector<float> out(input.size());
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        out[i] = line.popSample();
        line.pushSample(input[i]);
    }
    return out;
}
} // namespace

TEST(FirstOrderFilter, DesignsAreMinusThreeDecibelsAtTheirCutoff)
{
    const double halfPower = 1.0 / std::sqrt(2.0);
    for (double rate : {44100.0, 96000.0})
        for (double hz : {100.0, 2800.0, 9000.0})
        {
            const auto low = kit::signal::firstOrderLowPass(hz, rate);
            const auto high = kit::signal::firstOrderHighPass(hz, rate);
            EXPECT_NEAR(magnitude(low, hz, rate), halfPower, 1e-5) << hz << " Hz at " << rate;
            EXPECT_NEAR(magnitude(high, hz, rate), halfPower, 1e-5) << hz << " Hz at " << rate;
            EXPECT_NEAR(magnitude(low, 0.0, rate), 1.0, 1e-5);
            EXPECT_NEAR(magnitude(low, rate / 2, rate), 0.0, 1e-6);
            EXPECT_NEAR(magnitude(high, 0.0, rate), 0.0, 1e-6);
            EXPECT_NEAR(magnitude(high, rate / 2, rate), 1.0, 1e-5);

            kit::signal::FirstOrderFilter filter;
            filter.setCoefficients(low);
            EXPECT_NEAR(sineGain(filter, hz, rate), halfPower, 2e-3);
        }
}

TEST(FirstOrderFilter, CutoffsOutsideTheDesignableRangeAreLimited)
{
    const double rate = 48000.0;
    const auto atLimit = kit::signal::firstOrderLowPass(0.49 * rate, rate);
    for (double hz : {30000.0, 1e12, std::numeric_limits<double>::infinity()})
    {
        const auto c = kit::signal::firstOrderLowPass(hz, rate);
        EXPECT_EQ(c.b0, atLimit.b0) << hz;
        EXPECT_EQ(c.a1, atLimit.a1) << hz;
    }
    const auto lowest = kit::signal::firstOrderHighPass(1.0, rate);
    for (double hz : {0.0, -5.0, std::nan("")})
    {
        const auto c = kit::signal::firstOrderHighPass(hz, rate);
        EXPECT_EQ(c.b0, lowest.b0) << hz;
        EXPECT_EQ(c.a1, lowest.a1) << hz;
    }
}

TEST(AntiAliasingFilter, IsAFlatFourthOrderLowPass)
{
    const double rate = 48000.0, cutoff = 9000.0;
    auto gainAt = [&](double hz)
    {
        kit::signal::AntiAliasingFilter filter;
        filter.design(cutoff, rate);
        return sineGain(filter, hz, rate);
    };
    EXPECT_NEAR(gainAt(100.0), 1.0, 1e-3);
    EXPECT_NEAR(gainAt(cutoff), 1.0 / std::sqrt(2.0), 3e-3);
    // Butterworth: no peak below the cutoff, then 24 dB an octave at least (the bilinear transform
    // only steepens it).
    EXPECT_LT(gainAt(0.8 * cutoff), 1.0);
    EXPECT_LT(gainAt(18000.0), std::pow(0.5, 4.0));
}

TEST(BbdLine, DelaysBySetTimeAtEveryClockRate)
{
    // Delays from a clock far above the sample rate to one below it (2 s at 96 kHz ticks at
    // 16.4 kHz). The pulse is smooth (a 2 ms Hann window), so even the slowest clock samples it
    // without aliasing and its centroid moves by the delay alone.
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (double ms : {30.0, 340.0, 910.0, 2000.0})
        {
            BbdLine line;
            line.prepare(rate);
            const double delay = ms * 0.001 * rate;
            line.setDelaySamples(delay);
            std::vector<float> input(static_cast<std::size_t>(delay) + 2000, 0.0f);
            const auto pulseLength = static_cast<std::size_t>(0.002 * rate);
            for (std::size_t i = 0; i < pulseLength; ++i)
                input[100 + i] = static_cast<float>(
                    0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (pulseLength - 1)));
            const auto out = runLine(line, input);
            const double pulseCentre = 100.0 + (pulseLength - 1) / 2.0;
            const double expected = pulseCentre + delay + filtersGroupDelay(rate);
            EXPECT_NEAR(delay_test::centroid(out, 0, out.size()), expected, 0.05) << ms << " ms at " << rate;
        }
}

TEST(BbdLine, ANewDelayChangesTheClockSoTheLineBendsThePitchOfWhatItHolds)
{
    // A line full of a 500 Hz tone; the input then stops and the delay changes at once. What the
    // line holds comes out at the tone's frequency times old delay / new delay, for the new delay's
    // length: the samples are not read again at new positions.
    const double rate = 48000.0, tone = 500.0, delay = 0.2 * rate;
    for (double ratio : {2.0, 0.5})
    {
        BbdLine line;
        line.prepare(rate);
        line.setDelaySamples(delay);
        const auto fill = static_cast<std::size_t>(2 * delay);
        std::vector<float> input(fill, 0.0f);
        for (std::size_t i = 0; i < fill; ++i)
            input[i] = delay_test::sine(tone, rate, i);
        runLine(line, input);

        line.setDelaySamples(delay * ratio);
        const auto drain = static_cast<std::size_t>(delay * ratio);
        const auto out = runLine(line, std::vector<float>(drain + 2000, 0.0f));
        // Away from the change and from the end of what the line held:
        const auto begin = drain / 10, end = drain * 9 / 10;
        EXPECT_NEAR(delay_test::crossingFrequency(out, begin, end, rate), tone / ratio, tone / ratio * 0.002) << ratio;
        EXPECT_NEAR(delay_test::rms(out, begin, end), 0.5 / std::sqrt(2.0), 0.02) << ratio;
        EXPECT_LT(delay_test::rms(out, drain + 100, drain + 2000), 1e-3) << ratio;
    }
}

TEST(BbdLine, ADelayGlidingEverySampleBendsWithoutSteps)
{
    // A steady tone while the delay glides from 100 to 50 ms over 0.1 s: the clock speeds up
    // smoothly, so the output's steepest step stays that of a raised tone, with no jump.
    const double rate = 48000.0, tone = 300.0;
    BbdLine line;
    line.prepare(rate);
    const double from = 0.1 * rate, to = 0.05 * rate, glide = 0.1 * rate;
    line.setDelaySamples(from);
    std::vector<float> out;
    for (std::size_t i = 0; i < static_cast<std::size_t>(from + glide + to); ++i)
    {
        const double t = std::clamp((static_cast<double>(i) - from) / glide, 0.0, 1.0);
        line.setDelaySamples(from + (to - from) * t);
        out.push_back(line.popSample());
        line.pushSample(delay_test::sine(tone, rate, i));
    }
    // What comes out plays faster by clock now / clock when it went in, at most 100 / 50.
    const double steadyStep = 0.5 * 2.0 * std::numbers::pi * tone / rate;
    const auto begin = static_cast<std::size_t>(from) + 500;
    EXPECT_LT(delay_test::largestStep(out, begin, out.size()), 2.05 * steadyStep);
    EXPECT_GT(delay_test::rms(out, begin, out.size()), 0.3);
}

TEST(BbdLine, ResetEmptiesTheLine)
{
    BbdLine line;
    line.prepare(48000.0);
    line.setDelaySamples(480.0);
    runLine(line, std::vector<float>(300, 1.0f));
    line.reset();
    const auto out = runLine(line, std::vector<float>(1000, 0.0f));
    EXPECT_EQ(delay_test::peakIn(out, 0, out.size()), 0.0);
}

// Pops run ahead of their pushes (up to maximumPopsAhead samples, fewer than the delay) give exactly
// what a pop and a push a sample give, with the output fed back and the delay gliding every sample.
TEST(BbdLine, PopsAheadOfTheirPushesGiveWhatOneSampleAtATimeGives)
{
    constexpr double rate = 48000.0;
    constexpr int samples = 20000;
    BbdLine inTurn, ahead;
    for (auto* line : {&inTurn, &ahead})
        line->prepare(rate);
    const auto delayAt = [](int i) { return 700.0 + 300.0 * std::sin(i * 0.001); };
    const auto inputAt = [](int i)
    { return i < 2000 ? delay_test::sine(440.0, rate, static_cast<size_t>(i), 0.5f) : 0.0f; };

    std::vector<float> expected(samples), got(samples);
    for (int i = 0; i < samples; ++i)
    {
        inTurn.setDelaySamples(delayAt(i));
        expected[static_cast<size_t>(i)] = inTurn.popSample();
        inTurn.pushSample(inputAt(i) + 0.8f * expected[static_cast<size_t>(i)]);
    }
    for (int start = 0, run = 1; start < samples; start += run, run = run * 5 % BbdLine::maximumPopsAhead + 1)
    {
        const int count = std::min(run, samples - start);
        for (int i = start; i < start + count; ++i)
        {
            ahead.setDelaySamples(delayAt(i));
            got[static_cast<size_t>(i)] = ahead.popSample();
        }
        for (int i = start; i < start + count; ++i)
            ahead.pushSample(inputAt(i) + 0.8f * got[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(got, expected);
}
