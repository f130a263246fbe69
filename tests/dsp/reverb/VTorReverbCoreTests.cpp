#include "dsp/reverb/VTorReverbCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
using tw::VTorReverbCore;
using Stage = VTorReverbCore::Stage;
using Delays = std::array<int, 8>;

constexpr double rate48k = 48000.0;

// A core prepared at the given rate with its room target set, after one silent block has fixed its taps.
struct PreparedCore
{
    explicit PreparedCore(double sampleRate, double roomMs, int blockSize = 64)
    {
        core.config.sampleRate = sampleRate;
        core.config.maximumBlockSize = blockSize;
        core.setTarget(VTorReverbCore::Parameter::roomMs, roomMs);
        core.prepare();
        run(std::vector<float>(static_cast<std::size_t>(blockSize), 0.0f));
    }

    // Runs the same signal into both inputs; returns the left output.
    std::vector<float> run(std::vector<float> left)
    {
        auto right = left;
        float* channels[] = {left.data(), right.data()};
        core.processBlock(channels, channels, static_cast<int>(left.size()));
        return left;
    }

    VTorReverbCore core;
};

struct TapCase
{
    double roomMs;
    Stage stage;
    Delays expected;
};

class ReverbTapTables : public testing::TestWithParam<TapCase>
{
};

TEST_P(ReverbTapTables, DelaysMatchTheTablesTheReverbWasTunedWith)
{
    const auto& c = GetParam();
    PreparedCore prepared(rate48k, c.roomMs);
    EXPECT_EQ(prepared.core.getDelays(c.stage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RoomsAt48kHz, ReverbTapTables,
    testing::Values(TapCase{100.0, Stage::inputDiffuser1, {134, 362, 299, 565, 154, 513, 12, 447}},
                    TapCase{100.0, Stage::inputDiffuser2, {3457, 1278, 1841, 612, 4176, 0, 3088, 2216}},
                    TapCase{100.0, Stage::outputDiffuser1, {450, 1790, 94, 1382, 781, 1223, 1943, 0}},
                    TapCase{100.0, Stage::outputDiffuser2, {0, 683, 910, 1064, 372, 82, 520, 236}},
                    TapCase{100.0, Stage::earlyDiffuser, {870, 1060, 0, 142, 216, 729, 539, 353}},
                    TapCase{100.0, Stage::feedback, {5012, 4596, 5466, 4215, 5960, 3865, 6500, 3544}},
                    TapCase{81.0, Stage::inputDiffuser1, {109, 293, 242, 457, 125, 416, 9, 362}},
                    TapCase{81.0, Stage::feedback, {4060, 3723, 4427, 3414, 4828, 3130, 5265, 2870}}));

TEST(ReverbCore, StagesAreSizedForTheLongestRoomAndTheModulation)
{
    VTorReverbCore core;
    core.config.sampleRate = 44100.0;
    ASSERT_TRUE(core.prepare());
    // 200 ms at 44.1 kHz is 8820 samples; the feedback delay holds 1.6 of them plus 2 ms of modulation.
    const auto& feedback = core.getStage(Stage::feedback);
    EXPECT_EQ(feedback.getStride(), static_cast<std::uint32_t>(std::ceil(1.6 * 8820 + 88.2)) + 1);
    EXPECT_EQ(feedback.getBufferSize(), 131072u);
    EXPECT_DOUBLE_EQ(core.getModulationDepthSamples(), 88.2);
}

TEST(ReverbCore, RoomChangeRampsToFreshTapsAndIgnoresChangesUntilTheRampEnds)
{
    constexpr int block = 240; // a 20 ms ramp at 48 kHz takes four of these
    PreparedCore prepared(rate48k, 100.0, block);
    auto& core = prepared.core;
    const std::vector<float> silence(block, 0.0f);

    core.setTarget(VTorReverbCore::Parameter::roomMs, 81.0);
    prepared.run(silence);
    EXPECT_EQ(core.getDelays(Stage::inputDiffuser1), (Delays{109, 293, 242, 457, 125, 416, 9, 362}));

    core.setTarget(VTorReverbCore::Parameter::roomMs, 100.0); // arrives mid-ramp: waits
    for (int i = 0; i < 3; ++i)
        prepared.run(silence);
    EXPECT_EQ(core.getDelays(Stage::inputDiffuser1)[6], 9);
    prepared.run(silence); // the next ramp starts here
    EXPECT_EQ(core.getDelays(Stage::inputDiffuser1)[6], 12);
}

TEST(ReverbCore, DryGainOnePassesTheInputBesideTheWetSignal)
{
    PreparedCore prepared(rate48k, 100.0);
    auto& core = prepared.core;
    core.setTarget(VTorReverbCore::Parameter::dryGain, 1.0);
    core.setTarget(VTorReverbCore::Parameter::wetGain, 0.0);
    core.reset();
    std::vector<float> ramp(64);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 64.0f;
    const auto out = prepared.run(ramp);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], ramp[i]);
}
} // namespace
