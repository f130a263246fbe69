// Each committed network against its own circuit on a short plucked-string clip that no training set
// contains, at a low and a high knob. A network that has drifted ten times beyond its target error
// (0.005 for 48 units, 0.010 for 32) belongs to another voice, another circuit or a broken export.

#include "figures.h"
#include "kit/neural/lstm_model.h"
#include "network_runner.h"
#include "reference_amp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

namespace
{
using namespace voices;

constexpr float pickSmoothing = 0.12f; // one-pole coefficient at 96 kHz, a corner near 2 kHz

// Karplus-Strong plucks: a low chug, a fifth and a high note, each from silence.
std::vector<float> pluckClip()
{
    std::vector<float> clip(static_cast<size_t>(1.2 * engineRate), 0.0f);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const struct
    {
        double startSeconds, hz, peak;
    } notes[] = {{0.05, 82.4, 0.3}, {0.45, 123.5, 0.25}, {0.8, 329.6, 0.2}};
    for (const auto& note : notes)
    {
        const size_t period = static_cast<size_t>(engineRate / note.hz);
        // A pick, not a burst of white noise: the excitation is low-passed twice near 2 kHz.
        std::vector<float> line(period);
        float first = 0.0f, second = 0.0f;
        for (size_t i = 0; i < 4 * period; ++i)
        {
            first += pickSmoothing * (noise(random) - first);
            second += pickSmoothing * (first - second);
            line[i % period] = 4.0f * second;
        }
        const size_t start = static_cast<size_t>(note.startSeconds * engineRate);
        for (size_t i = 0; start + i < clip.size(); ++i)
        {
            const size_t at = i % period;
            const float out = line[at];
            line[at] = 0.497f * (line[at] + line[(at + 1) % period]);
            clip[start + i] += static_cast<float>(note.peak) * out;
        }
    }
    return clip;
}

// The kernel the plug-ins choose on this machine, and, where the processor has it and that choice is
// single precision, the half-precision kernel that processors with a smaller cache run: a network must
// play on both.
std::vector<std::optional<NetworkKernel>> kernelsToCheck(int units)
{
    using kit::neural::WeightPrecision;
    std::vector<std::optional<NetworkKernel>> kernels{std::nullopt};
    const kit::neural::InstructionSet set = kit::neural::bestInstructionSet();
    if (kit::neural::isSupported(set, WeightPrecision::half) &&
        kit::neural::fastestWeightPrecision(set, units) == WeightPrecision::single)
        kernels.push_back(NetworkKernel{set, WeightPrecision::half});
    return kernels;
}

std::string kernelName(const std::optional<NetworkKernel>& kernel)
{
    return kernel ? ", half precision" : "";
}

std::string modelPath(const VoiceTable& voice, int units)
{
    const std::string product = voice.role.substr(0, voice.role.find('_'));
    return std::string(TONEDIAL_RESOURCES) + "/" + product + "/models/" + voice.role + "_" + std::to_string(units) +
           ".json";
}

struct Case
{
    std::string role;
    int units;
    double bound;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.role << ", " << c.units << " units";
}

// The case's voice and the text of its committed network; a network not trained yet skips the test.
class CommittedNetwork : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        voice = findVoice(GetParam().role);
        ASSERT_NE(voice, nullptr);
        path = modelPath(*voice, GetParam().units);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "not trained yet: " << path;
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        network = text.str();
    }

    const VoiceTable* voice = nullptr;
    std::string path, network;
};

TEST_P(CommittedNetwork, FollowsItsCircuitOnAnUnheardClip)
{
    const Case& c = GetParam();
    EXPECT_LT(std::filesystem::file_size(path), 400u * 1024u);
    ASSERT_EQ(NetworkRunner(network).units(), c.units);

    const std::vector<float> clip = pluckClip();
    for (float position : {0.2f, 0.7f})
    {
        const FixedKnobInputs in = fixedKnobInputs(*voice, clip, position);
        const std::vector<float> target = ReferenceAmp(*voice).render(in.signal, in.knob);
        for (const auto& kernel : kernelsToCheck(c.units))
        {
            const std::vector<float> out =
                NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain);
            EXPECT_LT(errorToSignal(out, target), c.bound) << c.role << " at knob " << position << kernelName(kernel);
        }
    }
}

// Nothing played for 3 s after the engine's warm-up: the network must settle, not hum, ring or
// wander off a resting state that does not hold. The bound sits 10 dB above the -70 dBFS that a
// network must meet to be committed.
TEST_P(CommittedNetwork, StaysQuietWhenNothingIsPlayed)
{
    const Case& c = GetParam();
    constexpr double quietBoundDb = -60.0;
    for (float position : {0.2f, 1.0f})
    {
        const FixedKnobInputs in = fixedKnobInputs(
            *voice, std::vector<float>(static_cast<size_t>(3 * engineRate), engineWarmUpLevel), position);
        for (const auto& kernel : kernelsToCheck(c.units))
        {
            const std::vector<float> out =
                NetworkRunner(network, kernel).run(in.signal, in.knob, NetworkRunner::WarmUp::engine, in.gain);
            EXPECT_LT(peakAfterDcDb(out), quietBoundDb) << c.role << " at knob " << position << kernelName(kernel);
        }
    }
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const VoiceTable& voice : allVoices())
    {
        cases.push_back({voice.role, 48, 10 * 0.005});
        cases.push_back({voice.role, 32, 10 * 0.010});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Voices, CommittedNetwork, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& test)
                         { return test.param.role + "_" + std::to_string(test.param.units); });
} // namespace
