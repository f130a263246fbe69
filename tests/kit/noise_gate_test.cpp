#include "kit/signal/noise_gate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kit::signal
{
namespace
{

// A steady level settles both followers on it; the gain is then 1 above the threshold and
// (level / threshold)^(ratio - 1) below it. Each channel is gated on its own level.
TEST(NoiseGate, SettledGainFollowsTheExpanderCurveForEachChannel)
{
    constexpr float thresholdDb = -40.0f, ratio = 3.0f;
    constexpr int settle = 48000; // a second at 48 kHz, far past the 50 ms and 100 ms releases
    struct Case
    {
        float leftDb, rightDb;
    };
    for (const auto& c : {Case{-30.0f, -60.0f}, Case{-50.0f, -20.0f}, Case{-45.0f, -45.0f}})
    {
        NoiseGate gate;
        gate.setThreshold(thresholdDb);
        gate.setRatio(ratio);
        gate.setAttack(3.0f);
        gate.setRelease(100.0f);
        gate.prepare(48000.0, 2);
        const float levels[] = {std::pow(10.0f, c.leftDb / 20.0f), std::pow(10.0f, c.rightDb / 20.0f)};
        std::vector<float> left(settle, levels[0]), right(settle, levels[1]);
        float* channels[] = {left.data(), right.data()};
        gate.process(channels, 2, settle);
        const float dbs[] = {c.leftDb, c.rightDb};
        for (int ch = 0; ch < 2; ++ch)
        {
            const float expectedGain =
                dbs[ch] > thresholdDb ? 1.0f : std::pow(10.0f, (dbs[ch] - thresholdDb) / 20.0f * (ratio - 1.0f));
            EXPECT_NEAR(channels[ch][settle - 1] / levels[ch], expectedGain, 1e-3f * expectedGain)
                << "channel " << ch << " at " << dbs[ch] << " dB";
        }
    }
}

} // namespace
} // namespace kit::signal
