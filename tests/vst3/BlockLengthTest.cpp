// Any block length a host sends plays as blocks of the announced length would: from single samples to
// eight times the length announced in setupProcessing, and changing from block to block. Blocks of no
// samples and calls without buffers change parameters and nothing else.
#include "ProductTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vst3test
{
namespace
{

constexpr size_t renderSamples = 72000; // 1.5 s
// Held parameters leave nothing but rounding between two ways of cutting the same signal into blocks.
constexpr float sameSample = 1e-5f;
constexpr float audibleLevel = 0.01f; // -40 dB of full scale: every product at its defaults plays far louder

float largestDifference(const Stereo& a, const Stereo& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max({largest, std::abs(a.left[i] - b.left[i]), std::abs(a.right[i] - b.right[i])});
    return largest;
}

bool allFinite(const Stereo& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i]))
            return false;
    return true;
}

float peak(const Stereo& s)
{
    float largest = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
        largest = std::max({largest, std::abs(s.left[i]), std::abs(s.right[i])});
    return largest;
}

struct Pattern
{
    const char* name;
    std::vector<int32> lengths;
};

using BlockLengths = ProductTest;

TEST_P(BlockLengths, AnyLengthSoundsAsBlocksOfTheAnnouncedLength)
{
    const auto input = plucks(renderSamples, rate);
    auto referencePlugin = startedPlugin();
    ASSERT_NE(referencePlugin, nullptr);
    const int32 steady[] = {announced};
    const auto reference = render(*referencePlugin, input, steady);
    ASSERT_TRUE(allFinite(reference));
    ASSERT_GT(peak(reference), audibleLevel);

    const Pattern patterns[] = {
        {"eight times the announced length", {8 * announced}},
        {"longer and shorter by turns", {1, 8 * announced, 300, 7, 4 * announced, announced + 1, 1999, 64}},
        {"single samples, then twice the announced length", {1, 1, 1, 2, 2 * announced}},
    };
    for (const auto& pattern : patterns)
    {
        auto plugin = startedPlugin();
        ASSERT_NE(plugin, nullptr);
        const auto output = render(*plugin, input, pattern.lengths);
        EXPECT_TRUE(allFinite(output)) << pattern.name;
        EXPECT_LE(largestDifference(reference, output), sameSample) << pattern.name;
    }
}

// Output Volume set to a quarter of its range at one block boundary, in the block's own changes or in a
// call of its own just before it.
struct ParameterCall
{
    const char* name;
    int32 samples;
    bool withBuffers;
};
const ParameterCall parameterCalls[] = {
    {"a flush without samples or buffers", 0, false},
    {"a block of no samples", 0, true},
    {"samples but no buffers", announced, false},
};

using ParametersOnly = ProductTest;

TEST_P(ParametersOnly, CallsWithoutSamplesOrBuffersChangeParametersAndNothingElse)
{
    constexpr size_t changeAt = 40 * announced;
    constexpr double quieter = 0.25;
    const auto input = plucks(renderSamples, rate);
    const int32 steady[] = {announced};

    auto untouchedPlugin = startedPlugin();
    ASSERT_NE(untouchedPlugin, nullptr);
    const auto untouched = render(*untouchedPlugin, input, steady);

    auto referencePlugin = startedPlugin();
    ASSERT_NE(referencePlugin, nullptr);
    const auto volume = referencePlugin->parameterTitled("Output Volume");
    ASSERT_TRUE(volume.has_value());
    const auto reference = render(*referencePlugin, input, steady,
                                  [&](Block& block, size_t start)
                                  {
                                      if (start == changeAt)
                                          block.inputChanges.add(*volume, 0, quieter);
                                  });
    // The change is heard, so that hearing it the same way below means something.
    ASSERT_GT(largestDifference(untouched, reference), 10.0f * sameSample);

    for (const auto& call : parameterCalls)
    {
        auto plugin = startedPlugin();
        ASSERT_NE(plugin, nullptr);
        const auto output = render(
            *plugin, input, steady,
            [&](Block& block, size_t start)
            {
                if (start != changeAt)
                    return;
                block.inputChanges.add(*volume, 0, quieter);
                if (call.withBuffers)
                {
                    Stereo scratch(input.size());
                    EXPECT_EQ(block.run(plugin->processor(), input, scratch, start, call.samples), kResultOk);
                    EXPECT_EQ(largestDifference(scratch, Stereo(input.size())), 0.0f) << call.name << " wrote samples";
                }
                else
                    EXPECT_EQ(block.runWithoutBuffers(plugin->processor(), call.samples), kResultOk) << call.name;
            });
        EXPECT_LE(largestDifference(reference, output), sameSample) << call.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Products, BlockLengths, ::testing::ValuesIn(builtProducts()), productName);
INSTANTIATE_TEST_SUITE_P(Products, ParametersOnly, ::testing::ValuesIn(builtProducts()), productName);

} // namespace
} // namespace vst3test
