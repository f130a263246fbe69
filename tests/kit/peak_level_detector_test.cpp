#include "kit/signal/peak_level_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kit::signal
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr double attackMs = 1.0, releaseMs = 5.0;
constexpr double levelTolerance = 1e-5;

PeakLevelDetector preparedDetector()
{
    PeakLevelDetector detector;
    detector.prepare(sampleRate, attackMs, releaseMs);
    return detector;
}

TEST(PeakLevelDetector, CoefficientsFollowTheirTimeConstants)
{
    const PeakLevelDetector detector = preparedDetector();
    EXPECT_FLOAT_EQ(detector.attackCoefficient(), 1.0 - std::exp(-1000.0 / sampleRate));
    EXPECT_FLOAT_EQ(detector.releaseCoefficient(), 1.0 - std::exp(-1000.0 / (5.0 * sampleRate)));
}

// A step of 1 rises as 1 - (1 - a)^n: to 1 - 1/e after one attack time (48 samples).
TEST(PeakLevelDetector, RisesWithTheAttackTime)
{
    PeakLevelDetector detector = preparedDetector();
    const double a = 1.0 - std::exp(-1000.0 / sampleRate);
    const std::vector<float> ones(48, -1.0f); // the detector follows |x|
    EXPECT_NEAR(detector.process(ones.data(), 1), a, levelTolerance);
    EXPECT_NEAR(detector.process(ones.data() + 1, 47), 1.0 - std::pow(1.0 - a, 48), levelTolerance);
    EXPECT_NEAR(detector.level(), 1.0 - std::exp(-1.0), levelTolerance);
}

// The coefficient of a sample is chosen by the direction of the previous change: the first quiet
// sample after a rise still takes the attack coefficient, and the first loud sample after a fall the
// release coefficient.
TEST(PeakLevelDetector, CoefficientFollowsTheDirectionOfTheLastChange)
{
    PeakLevelDetector detector = preparedDetector();
    const double a = 1.0 - std::exp(-1000.0 / sampleRate), r = 1.0 - std::exp(-1000.0 / (5.0 * sampleRate));
    const std::vector<float> ones(240, 1.0f), zeros(240, 0.0f);

    const double peak = detector.process(ones.data(), 240);
    EXPECT_NEAR(peak, 1.0 - std::pow(1.0 - a, 240), levelTolerance);
    const double decayed = detector.process(zeros.data(), 240);
    EXPECT_NEAR(decayed, peak * (1.0 - a) * std::pow(1.0 - r, 239), levelTolerance);
    const double onset = detector.process(ones.data(), 1);
    EXPECT_NEAR(onset, decayed + (1.0 - decayed) * r, levelTolerance);
    EXPECT_NEAR(detector.process(ones.data(), 1), onset + (1.0 - onset) * a, levelTolerance);
}

TEST(PeakLevelDetector, EmptyBlockKeepsTheLevelAndResetClearsIt)
{
    PeakLevelDetector detector = preparedDetector();
    const float loud = 0.8f;
    const float level = detector.process(&loud, 1);
    EXPECT_EQ(detector.process(nullptr, 0), level);
    detector.reset();
    EXPECT_EQ(detector.level(), 0.0f);
    EXPECT_NEAR(detector.process(&loud, 1), loud * (1.0 - std::exp(-1000.0 / sampleRate)), levelTolerance)
        << "counted as rising after reset";
}

} // namespace
} // namespace kit::signal
