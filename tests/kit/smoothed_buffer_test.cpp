/*
 * Pins down how a smoothed value moves: linearly, in a fixed number of samples whatever the
 * distance, and ending exactly on the target. Each test starts from a smoother settled at a known
 * value, sets a new target and compares the blocks it hands out with the straight line.
 * Retargeting in mid-ramp, jumps without a ramp and out-of-range block lengths are covered as
 * well.
 */
#include "kit/signal/smoothed_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit::signal
{
namespace
{

constexpr double sampleRate = 96000.0;
constexpr int blockSize = 480;
constexpr double rampSeconds = 0.05;
constexpr int rampSamples = 4800; // 0.05 s at 96 kHz
constexpr double valueTolerance = 1e-6;

// The target is set before prepare(), and the tests count on the smoother then resting at that
// value with no ramp under way.
SmoothedBuffer preparedAt(float value)
{
    SmoothedBuffer smoother;
    smoother.setRampLength(rampSeconds);
    smoother.setTarget(value);
    smoother.prepare(sampleRate, blockSize);
    return smoother;
}

// Runs whole blocks and collects every value.
std::vector<float> run(SmoothedBuffer& smoother, int samples)
{
    // Only whole blocks are run, so the count is rounded up: 481 samples would give 960 values.
    // The tests pass multiples of blockSize, which keeps their sample positions exact.
    std::vector<float> values;
    for (int done = 0; done < samples; done += blockSize)
    {
        const auto block = smoother.process(blockSize);
        values.insert(values.end(), block.begin(), block.end());
    }
    return values;
}

TEST(SmoothedBuffer, RampsLinearlyToTheTargetOverTheRampLength)
{
    constexpr float from = 0.25f, to = -1.5f;
    SmoothedBuffer smoother = preparedAt(from);
    smoother.setTarget(to);
    const std::vector<float> values = run(smoother, 2 * rampSamples);

    // The first value is already one step away from the start and value number 4800 is the target;
    // halfway, at k = 2400, the line is at -0.625.
    for (int k = 1; k <= rampSamples; ++k)
        ASSERT_NEAR(values[k - 1], from + (to - from) * k / double(rampSamples), valueTolerance) << "sample " << k;
    // Compared exactly: a ramp that merely adds up its increments could stop a rounding error
    // short of the target.
    EXPECT_EQ(values[rampSamples - 1], to);
    for (int k = rampSamples; k < 2 * rampSamples; ++k)
        ASSERT_EQ(values[k], to);
    EXPECT_FALSE(smoother.isRamping());
}

TEST(SmoothedBuffer, ReportsRampingUntilTheLastStep)
{
    SmoothedBuffer smoother = preparedAt(0.0f);
    smoother.setTarget(1.0f);
    // Checks the first nine of the ten blocks, up to sample 4320 and the value 0.9; the call after
    // the loop completes the ramp.
    for (int done = blockSize; done < rampSamples; done += blockSize)
    {
        smoother.process(blockSize);
        EXPECT_TRUE(smoother.isRamping()) << done;
        EXPECT_NEAR(smoother.currentValue(), done / double(rampSamples), valueTolerance);
    }
    smoother.process(blockSize);
    EXPECT_FALSE(smoother.isRamping());
    EXPECT_EQ(smoother.currentValue(), 1.0f);
}

TEST(SmoothedBuffer, ANewTargetRampsFromWhereTheValueIs)
{
    SmoothedBuffer smoother = preparedAt(0.0f);
    smoother.setTarget(1.0f);
    run(smoother, rampSamples / 2);
    smoother.setTarget(1.0f); // the same target leaves the ramp running
    const float halfway = smoother.process(1)[0];
    // Sample 2401 of the running ramp is about 0.50021. A ramp restarted at 0.5 would give about
    // 0.50010, far enough off for the tolerance to tell.
    EXPECT_NEAR(halfway, (rampSamples / 2 + 1) / double(rampSamples), valueTolerance);

    smoother.setTarget(-1.0f);
    // The new ramp again takes the full 4800 samples, though it starts in the middle of the old
    // one and has about 1.5 to cover.
    const std::vector<float> values = run(smoother, rampSamples);
    for (int k = 1; k <= rampSamples; ++k)
        ASSERT_NEAR(values[k - 1], halfway + (-1.0 - halfway) * k / rampSamples, valueTolerance) << k;
}

TEST(SmoothedBuffer, JumpsOnResetAndWithoutARamp)
{
    SmoothedBuffer smoother = preparedAt(0.0f);
    smoother.setTarget(2.0f);
    // Ten samples bring the value only to about 0.004, so the 2 expected below can come only from
    // the jump.
    smoother.process(10);
    smoother.resetToTarget();
    EXPECT_FALSE(smoother.isRamping());
    EXPECT_EQ(smoother.process(3)[0], 2.0f);

    // The new length is set after prepare() and must hold for the next target without preparing
    // again.
    smoother.setRampLength(0.0);
    smoother.setTarget(-3.0f);
    EXPECT_FALSE(smoother.isRamping());
    EXPECT_EQ(smoother.process(1)[0], -3.0f);
}

TEST(SmoothedBuffer, CutsBlocksLongerThanPrepared)
{
    SmoothedBuffer smoother = preparedAt(1.0f);
    // The returned block may be shorter than asked for, 480 values for 481 here and none for a
    // negative count, so a caller has to go by its size.
    EXPECT_EQ(smoother.process(blockSize + 1).size(), std::size_t{blockSize});
    EXPECT_EQ(smoother.process(-1).size(), std::size_t{0});
}

} // namespace
} // namespace kit::signal
