#include "dsp/reverb/VTorReverbCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

TEST(ReverbCore, WithoutDampingTheTailFallsTwentyDecibelsInRt20)
{
    // Flat shelves (damp rate 0) leave the loop gain alone: g = 10^(-RT20-room / 20) a round trip.
    // The feedback channels average 1.014 room lengths (2^(+-k/16), k = 1, 3, 5, 7), so the tail
    // takes that much longer.
    constexpr double rt20 = 0.8;
    PreparedCore prepared(rate48k, 100.0, 480);
    auto& core = prepared.core;
    core.setTarget(VTorReverbCore::Parameter::rt20Seconds, rt20);
    core.setTarget(VTorReverbCore::Parameter::lowDampRate, 0.0);
    core.setTarget(VTorReverbCore::Parameter::highDampRate, 0.0);
    core.setTarget(VTorReverbCore::Parameter::lowCutHz, 20.0);
    core.setTarget(VTorReverbCore::Parameter::highCutHz, 20000.0);
    core.reset();

    std::vector<float> response;
    auto block = std::vector<float>(480, 0.0f);
    block[0] = 1.0f;
    for (int b = 0; b < 500; ++b)
    {
        const auto out = prepared.run(block);
        response.insert(response.end(), out.begin(), out.end());
        block[0] = 0.0f;
    }
    // Energy decay of 10 ms windows between 0.5 s and 2 s, by least squares.
    std::vector<double> t, db;
    for (std::size_t start = 24000; start + 480 <= 96000; start += 480)
    {
        double energy = 0.0;
        for (std::size_t i = start; i < start + 480; ++i)
            energy += double(response[i]) * response[i];
        t.push_back(double(start) / rate48k);
        db.push_back(10.0 * std::log10(energy));
    }
    const auto n = double(t.size());
    double st = 0, sd = 0, stt = 0, std_ = 0;
    for (std::size_t i = 0; i < t.size(); ++i)
        st += t[i], sd += db[i], stt += t[i] * t[i], std_ += t[i] * db[i];
    const double slope = (n * std_ - st * sd) / (n * stt - st * st); // dB per second
    const double expectedMeanLength =
        (std::exp2(1.0 / 16) + std::exp2(-1.0 / 16) + std::exp2(3.0 / 16) + std::exp2(-3.0 / 16) + std::exp2(5.0 / 16) +
         std::exp2(-5.0 / 16) + std::exp2(7.0 / 16) + std::exp2(-7.0 / 16)) /
        8.0;
    EXPECT_NEAR(-20.0 / slope, rt20 * expectedMeanLength, 0.03 * rt20);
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
// The core works a block in pieces, stage by stage; that must give what one sample at a time gives,
// also where the pieces are cut short: a room so short that the feedback delays are shorter than a
// piece, and the longest room, whose diffuser taps come near their stages' ends.
TEST(ReverbCore, ABlockGivesWhatItsSamplesOneAtATimeGive)
{
    constexpr int length = 4096;
    constexpr int blockSize = 512;
    for (const double roomMs : {0.5, 80.0, VTorReverbCore::defaultMaximumRoomMs})
    {
        PreparedCore whole(rate48k, roomMs, blockSize);
        PreparedCore single(rate48k, roomMs, blockSize);
        std::vector<float> input(length);
        std::uint32_t state = 12345u;
        for (auto& x : input)
        {
            state = state * 1664525u + 1013904223u;
            x = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        }
        std::vector<float> wholeOut, singleOut;
        for (int start = 0; start < length; start += blockSize)
        {
            const auto out = whole.run({input.begin() + start, input.begin() + start + blockSize});
            wholeOut.insert(wholeOut.end(), out.begin(), out.end());
        }
        for (const float x : input)
            singleOut.push_back(single.run({x})[0]);
        EXPECT_EQ(wholeOut, singleOut) << "room " << roomMs << " ms";
    }
}

} // namespace
