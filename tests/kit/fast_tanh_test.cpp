/*
 * Holds the SSE approximation against std::tanh in three ways: a dense sweep bounds the worst
 * error, mixed inputs show that the lanes don't disturb each other, and huge inputs must land near
 * +-1. The scalar helper fills all four lanes with one value and reads back the lowest, so the
 * sweep alone would not notice lanes being mixed up.
 */
#include "kit/neural/fast_tanh.h"

#include "record_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kit::neural
{
namespace
{

// The polynomial alone is 8.6e-7 from tanh near |v| = 5.24 (computed with an exact square root);
// the estimate (at most 1.5 * 2^-12 relative) after one Newton step adds about 2e-7.
constexpr double tanhTolerance = 1.5e-6;
constexpr float sweepLimit = 12.0f;
// A power of two, so each sweep point is an exact float: adding it gathers no rounding error and
// the loop reaches both -12 and 12, 24577 points in all.
constexpr float sweepStep = 1.0f / 1024.0f;

float fastTanhOf(float v)
{
    return _mm_cvtss_f32(fastTanh(_mm_set1_ps(v)));
}

TEST(FastTanh, StaysCloseToTanhAcrossTheRange)
{
    double worst = 0.0;
    float worstAt = 0.0f;
    for (float v = -sweepLimit; v <= sweepLimit; v += sweepStep)
    {
        const double error = std::abs(fastTanhOf(v) - std::tanh(static_cast<double>(v)));
        if (error > worst)
            worst = error, worstAt = v;
    }
    EXPECT_LT(worst, tanhTolerance) << "at " << worstAt;
    test::recordWorstError("worst_error", worst);
}

TEST(FastTanh, TreatsFourLanesApart)
{
    const __m128 result = fastTanh(_mm_setr_ps(-2.0f, -0.25f, 0.5f, 3.0f));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, result);
    const float inputs[4] = {-2.0f, -0.25f, 0.5f, 3.0f};
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(lanes[lane], std::tanh(inputs[lane]), tanhTolerance) << "lane " << lane;
}

TEST(FastTanh, SaturatesInsteadOfOverflowing)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {700.0f, 1e30f, inf})
    {
        EXPECT_NEAR(fastTanhOf(v), 1.0f, tanhTolerance) << v;
        EXPECT_NEAR(fastTanhOf(-v), -1.0f, tanhTolerance) << -v;
    }
    // For NaN only a finite result is required; which value comes out is left open.
    EXPECT_TRUE(std::isfinite(fastTanhOf(std::numeric_limits<float>::quiet_NaN())));
}

} // namespace
} // namespace kit::neural
