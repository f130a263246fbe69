#include "DelayTestSignals.h"

#include "dsp/delay/MaxonDelayCore.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo(std::size_t n) : left(n, 0.0f), right(n, 0.0f) {}
};

// The core as the delay module sets it: the echo alone.
std::unique_ptr<tw::MaxonDelayCore> echoCore(float ms, float feedback, bool pingPong)
{
    auto core = std::make_unique<tw::MaxonDelayCore>();
    core->setMix(1.0f);
    core->setDryGainDb(-200.0f);
    core->setDelayTimeMs(ms);
    core->setFeedback(feedback);
    core->setPingPong(pingPong);
    core->setWidth(0.8f);
    core->prepare(rate, blockSize);
    return core;
}

void run(tw::MaxonDelayCore& core, Stereo& io)
{
    for (std::size_t start = 0; start < io.left.size(); start += blockSize)
    {
        const auto n = static_cast<int>(std::min<std::size_t>(blockSize, io.left.size() - start));
        core.processStereo(io.left.data() + start, io.right.data() + start, n);
    }
}

std::size_t samplesOf(double ms)
{
    return static_cast<std::size_t>(ms * 0.001 * rate);
}

// Largest magnitude within 2 ms of k delays after sample 0.
double echoAt(const std::vector<float>& x, int k, double ms)
{
    const auto centre = samplesOf(k * ms);
    return delay_test::peakIn(x, centre - samplesOf(2.0), centre + samplesOf(2.0));
}
} // namespace

TEST(MaxonDelayCore, WithoutFeedbackEachRoutingGivesItsEchoesOnce)
{
    const float ms = 100.0f;
    {
        // Stereo: each channel echoes into itself, once; the input itself does not come out.
        auto core = echoCore(ms, 0.0f, false);
        Stereo io(samplesOf(5 * ms));
        io.left[0] = 1.0f;
        run(*core, io);
        EXPECT_LT(delay_test::peakIn(io.left, 0, samplesOf(0.9 * ms)), 1e-6);
        EXPECT_GT(echoAt(io.left, 1, ms), 0.1);
        EXPECT_LT(delay_test::peakIn(io.right, 0, io.right.size()), 1e-6);
        EXPECT_LT(delay_test::peakIn(io.left, samplesOf(1.5 * ms), io.left.size()), 1e-3);
    }
    {
        // Ping-pong: first on the left (through the left line), then once on the right.
        auto core = echoCore(ms, 0.0f, true);
        Stereo io(samplesOf(5 * ms));
        io.left[0] = 1.0f;
        run(*core, io);
        EXPECT_GT(echoAt(io.left, 1, ms), 4.0 * echoAt(io.right, 1, ms));
        EXPECT_GT(echoAt(io.right, 2, ms), 4.0 * echoAt(io.left, 2, ms));
        EXPECT_LT(delay_test::peakIn(io.right, samplesOf(2.5 * ms), io.right.size()), 1e-3);
    }
}

TEST(MaxonDelayCore, FullFeedbackDecaysInEitherRouting)
{
    // The loudest setting the module allows and beyond: a loud burst must die away, not build up.
    for (bool pingPong : {false, true})
        for (float feedback : {0.81f, 1.0f})
        {
            auto core = echoCore(30.0f, feedback, pingPong);
            Stereo io(samplesOf(4000.0));
            for (std::size_t i = 0; i < samplesOf(200.0); ++i)
                io.left[i] = io.right[i] = delay_test::sine(220.0, rate, i, 4.0f);
            run(*core, io);
            const double early = delay_test::rms(io.left, samplesOf(200.0), samplesOf(400.0));
            const double late = delay_test::rms(io.left, samplesOf(3800.0), samplesOf(4000.0));
            EXPECT_GT(early, 0.05) << pingPong << " " << feedback;
            EXPECT_LT(late, early * 1e-3) << pingPong << " " << feedback;
        }
}

TEST(MaxonDelayCore, BadSamplesDoNotPoisonTheLines)
{
    auto core = echoCore(50.0f, 0.5f, false);
    Stereo io(samplesOf(400.0));
    io.left[10] = std::numeric_limits<float>::quiet_NaN();
    io.right[20] = std::numeric_limits<float>::infinity();
    io.left[30] = 1e30f;
    const auto impulse = samplesOf(100.0);
    io.left[impulse] = io.right[impulse] = 1.0f;
    run(*core, io);
    for (const auto* channel : {&io.left, &io.right})
    {
        EXPECT_TRUE(std::all_of(channel->begin(), channel->end(), [](float x) { return std::isfinite(x); }));
        EXPECT_LT(delay_test::peakIn(*channel, 0, impulse), 1e-6);
        EXPECT_GT(delay_test::peakIn(*channel, impulse + samplesOf(48.0), impulse + samplesOf(52.0)), 0.1);
    }
}

TEST(MaxonDelayCore, SwitchingRoutingFadesTheTailOutWithoutAStep)
{
    // A ringing tail in the stereo routing, then ping-pong is asked for, asked back and asked for
    // again during the fade: the switch waits for the fade, the tail goes without a jump (no steeper
    // than the same tail left alone), and the routing at the bottom of the fade is the last one
    // asked for.
    auto render = [](bool switching)
    {
        auto core = echoCore(300.0f, 0.81f, false);
        Stereo io(samplesOf(1000.0));
        for (std::size_t i = 0; i < samplesOf(600.0); ++i)
            io.left[i] = io.right[i] = delay_test::sine(200.0, rate, i);
        const auto switchAt = static_cast<int>(samplesOf(600.0) / blockSize);
        for (int b = 0; b * blockSize < static_cast<int>(io.left.size()); ++b)
        {
            if (switching && (b == switchAt || b == switchAt + 2 || b == switchAt + 4))
                core->setPingPong(b != switchAt + 2);
            if (switching && b == switchAt + 1)
            {
                EXPECT_FALSE(core->isPingPongApplied());
            }
            const auto start = static_cast<std::size_t>(b * blockSize);
            const auto n = static_cast<int>(std::min<std::size_t>(blockSize, io.left.size() - start));
            core->processStereo(io.left.data() + start, io.right.data() + start, n);
        }
        EXPECT_EQ(core->isPingPongApplied(), switching);
        return io.left;
    };
    const auto switched = render(true), alone = render(false);
    const auto from = samplesOf(600.0);
    EXPECT_GT(delay_test::rms(alone, samplesOf(700.0), alone.size()), 0.05);
    EXPECT_LT(delay_test::largestStep(switched, from, switched.size()),
              1.05 * delay_test::largestStep(alone, from, alone.size()));
    // The tail is gone and nothing came in since.
    EXPECT_LT(delay_test::peakIn(switched, samplesOf(700.0), switched.size()), 1e-6);
}

TEST(MaxonDelayCore, MonoEchoesIntoItselfWithoutTheOutputFilter)
{
    // Ping-pong asked for makes no difference to a mono block, and the output low-pass is not
    // applied: a 4 kHz tone against a 500 Hz output filter comes through the mono path unchanged
    // in level where the stereo path darkens it.
    auto echoLevel = [](bool mono)
    {
        auto core = echoCore(50.0f, 0.0f, true);
        core->setStaticCutoff(500.0f);
        core->setCutoff(20000.0f);
        core->prepare(rate, blockSize);
        Stereo io(samplesOf(200.0));
        for (std::size_t i = 0; i < samplesOf(40.0); ++i)
            io.left[i] = delay_test::sine(4000.0, rate, i);
        if (mono)
            core->processMono(io.left.data(), static_cast<int>(io.left.size()));
        else
            run(*core, io);
        return delay_test::rms(io.left, samplesOf(60.0), samplesOf(85.0));
    };
    const double mono = echoLevel(true), stereo = echoLevel(false);
    EXPECT_GT(mono, 0.1);
    EXPECT_GT(mono, 4.0 * stereo);
}

TEST(MaxonDelayCore, SettingsOutsideTheirLimitsFallBackToTheDefaultOrTheLimit)
{
    tw::MaxonDelayCore core;
    core.setDelayTimeMs(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(core.getDelayTimeMs(), 100.0f);
    core.setDelayTimeMs(0.0f);
    EXPECT_EQ(core.getDelayTimeMs(), tw::MaxonDelayCore::shortestDelayMs);
    core.setDelayTimeMs(1e9f);
    EXPECT_EQ(core.getDelayTimeMs(), tw::MaxonDelayCore::longestDelayMs);
    core.setFeedback(7.0f);
    EXPECT_EQ(core.getFeedback(), 1.0f);
    core.setFeedback(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(core.getFeedback(), 0.0f);
    core.setWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(core.getWidth(), 0.3f);
    core.setCutoff(-1.0f);
    EXPECT_GT(core.getCutoff(), 0.0f);

    // Whatever was set, processing stays finite.
    core.setHighPass(std::numeric_limits<float>::infinity());
    core.setStaticCutoff(1e9f);
    core.setPingPongOffsetDb(std::numeric_limits<float>::quiet_NaN());
    core.setMix(1.0f);
    core.prepare(rate, blockSize);
    Stereo io(samplesOf(100.0));
    io.left[0] = io.right[0] = 1.0f;
    run(core, io);
    EXPECT_TRUE(std::all_of(io.left.begin(), io.left.end(), [](float x) { return std::isfinite(x); }));
}

TEST(MaxonDelayCore, ATimeChangeGlidesWithoutAJumpAndThenHolds)
{
    // A tone through the line while the time jumps from 300 to 600 ms and back to 150 ms: the core
    // glides the clock, so what the line holds bends in pitch (by at most the clocks' ratio, here
    // up to 4) but never jumps; afterwards an impulse echoes at the last time.
    auto core = echoCore(300.0f, 0.0f, false);
    // Raised four times, the tone stays inside the output low-pass's pass band, which then takes
    // more off it than the loop high-pass takes off the tone itself.
    const double tone = 400.0;
    Stereo io(samplesOf(3000.0));
    for (std::size_t i = 0; i < samplesOf(2000.0); ++i)
        io.left[i] = delay_test::sine(tone, rate, i);
    const auto impulse = samplesOf(2500.0);
    io.left[impulse] = 1.0f;
    for (std::size_t start = 0; start < io.left.size(); start += blockSize)
    {
        if (start == samplesOf(800.0) / blockSize * blockSize)
            core->setDelayTimeMs(600.0f);
        if (start == samplesOf(1500.0) / blockSize * blockSize)
            core->setDelayTimeMs(150.0f);
        const auto n = static_cast<int>(std::min<std::size_t>(blockSize, io.left.size() - start));
        core->processStereo(io.left.data() + start, io.right.data() + start, n);
    }
    const double steadyStep = delay_test::largestStep(io.left, samplesOf(500.0), samplesOf(800.0));
    EXPECT_GT(steadyStep, 0.0);
    EXPECT_LT(delay_test::largestStep(io.left, samplesOf(800.0), samplesOf(2300.0)), 4.1 * steadyStep);
    const auto echo = delay_test::peakIndex(io.left, impulse + samplesOf(100.0), impulse + samplesOf(200.0));
    EXPECT_NEAR(static_cast<double>(echo - impulse) / rate * 1000.0, 150.0, 1.0);
}

TEST(MaxonDelayCore, AHighPassSetWhileTheCutoffGlidesWaitsForTheGlideToEnd)
{
    // While the loop's cutoff glides (20 ms from block 4 on), its high-pass keeps its coefficients; a new
    // high-pass set with the cutoff changes nothing before the glide is over, and then applies.
    constexpr std::size_t glideStart = 4 * blockSize, glideEnd = 8 * blockSize;
    const auto render = [](bool mono, bool moveHighPass)
    {
        auto core = echoCore(5.0f, 0.7f, false);
        Stereo io(12 * blockSize);
        for (std::size_t i = 0; i < io.left.size(); ++i)
            io.left[i] = io.right[i] = delay_test::sine(150.0, rate, i);
        for (std::size_t start = 0; start < io.left.size(); start += blockSize)
        {
            if (start == glideStart)
            {
                core->setCutoff(1500.0f);
                if (moveHighPass)
                    core->setHighPass(1000.0f);
            }
            if (mono)
                core->processMono(io.left.data() + start, blockSize);
            else
                core->processStereo(io.left.data() + start, io.right.data() + start, blockSize);
        }
        return io.left;
    };
    for (const bool mono : {false, true})
    {
        const auto moved = render(mono, true), kept = render(mono, false);
        for (std::size_t i = glideStart; i < glideEnd; ++i)
            ASSERT_EQ(moved[i], kept[i]) << (mono ? "mono" : "stereo") << ", sample " << i;
        double largestDifference = 0.0;
        for (std::size_t i = glideEnd; i < moved.size(); ++i)
            largestDifference = std::max(largestDifference, static_cast<double>(std::abs(moved[i] - kept[i])));
        EXPECT_GT(largestDifference, 0.01) << (mono ? "mono" : "stereo");
    }
}
