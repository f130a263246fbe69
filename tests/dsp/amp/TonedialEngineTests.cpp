/*
 * Compares the engine's output, sample by sample, with the same networks run directly through the
 * kit, then checks the knob mapping and what plays when one or both texts do not load. Both sides
 * read the same model texts, and kitReference applies the gain and the warm-up itself, so a
 * mismatch points to how the engine drives its networks. The order is load, snap the knob,
 * prepare, process.
 */
#include "TestAmpModels.h"

#include "kit/neural/amp_model_loader.h"

#include <gtest/gtest.h>

namespace
{
constexpr double engineRate = 96000.0;
constexpr int block = 512;
constexpr unsigned seed = 7;

// At 96 kHz this is a 199 Hz tone decaying with a time constant of 2500 samples (26 ms) under a
// steady 3.2 kHz one; the peak stays below 0.5.
std::vector<float> guitarLikeSignal(int n)
{
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = 0.4f * std::sin(0.013f * i) * std::exp(-0.0004f * i) + 0.1f * std::sin(0.21f * i);
    return x;
}

// The kit's network after the documented warm-up: 0.1 s at 96 kHz of 1e-6 times the gain, in whole
// blocks.
template <int H>
std::vector<float> kitReference(const std::string& text, const std::vector<float>& x, float gain, float knob)
{
    kit::neural::LstmModel<H> model;
    model.setWeights(*kit::neural::parseAmpModel(text, H).weights);
    std::vector<float> warm(block, 1.0e-6f * gain), warmKnob(block, knob);
    // 9600 samples do not divide by 512, so the loop rounds up to 19 blocks, 9728 samples.
    for (int done = 0; done < static_cast<int>(engineRate * 0.1); done += block)
    {
        // process writes its output into `warm`, so the input has to be put back before each
        // block.
        std::fill(warm.begin(), warm.end(), 1.0e-6f * gain);
        model.process(warm.data(), warmKnob.data(), warm.data(), block);
    }
    std::vector<float> signal(x.size()), knobs(x.size(), knob), out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        signal[i] = x[i] * gain;
    // One call takes the whole signal, while the engine gets 512 samples at a time, so a match
    // also shows that state carries across blocks.
    model.process(signal.data(), knobs.data(), out.data(), static_cast<int>(x.size()));
    return out;
}
} // namespace

TEST(TonedialEngine, MatchesTheKitsWarmedUpNetworksAndResetReturnsThere)
{
    constexpr float knob = 0.3f;
    constexpr float dcOffset = 0.01f;
    constexpr float outputDb = 0.23f;
    const auto model = test_models::makeModel(seed, {-16.0f, 8.3f, 0.0f, 1.0f, 0.0f, outputDb, dcOffset});
    TonedialEngine<48, 32, 2> engine(model.engine);
    ASSERT_TRUE(engine.loadModels(model.largeNetworkJson, model.smallNetworkJson, engineRate));
    // Snapped before prepare, so the warm-up already runs at this knob and gain, as in
    // kitReference.
    engine.setKnob(knob, true);
    engine.prepare(engineRate, block);

    // The knob moves the gain evenly in dB: -16 + 24.3 x 0.3 = -8.71 dB, about 0.367.
    const float gain = std::pow(10.0f, (-16.0f + (8.3f + 16.0f) * knob) / 20.0f);
    const float outputGain = std::pow(10.0f, outputDb / 20.0f);
    const auto x = guitarLikeSignal(4 * block);
    // Twice each: reset must bring back the warmed-up state, not a zero one (which pops).
    for (const bool small : {false, true, false, true})
    {
        engine.setUseSmallModel(small);
        auto y = x;
        for (int start = 0; start < static_cast<int>(y.size()); start += block)
            engine.process(y.data() + start, block);
        const auto reference = small ? kitReference<32>(std::string(model.smallNetworkJson), x, gain, knob)
                                     : kitReference<48>(std::string(model.largeNetworkJson), x, gain, knob);
        // The offset comes off before the output gain, so the gain scales the corrected signal.
        for (size_t i = 0; i < y.size(); ++i)
            ASSERT_NEAR(y[i], (reference[i] - dcOffset) * outputGain, 1e-4f) << (small ? "32" : "48") << " at " << i;
        // By the end of a small pass both networks have run, and the next two passes need both
        // back in their warmed-up state.
        if (small)
            engine.reset();
    }
}

TEST(TonedialEngine, MapsTheKnobToTheGainRangeAndClampsIt)
{
    TonedialEngine<48, 32, 2> engine({-16.0f, 8.3f, 0.2f, 0.9f, 0.0f, 0.0f, 0.0f});
    const std::tuple<float, float, float> cases[] = {{0.0f, std::pow(10.0f, -16.0f / 20.0f), 0.2f}, // 0.158...
                                                     {1.0f, std::pow(10.0f, 8.3f / 20.0f), 0.9f},
                                                     {-0.5f, std::pow(10.0f, -16.0f / 20.0f), 0.2f},
                                                     {1.5f, std::pow(10.0f, 8.3f / 20.0f), 0.9f},
                                                     {0.5f, std::pow(10.0f, -3.85f / 20.0f), 0.55f}};
    // The midpoint, -3.85 dB, is about 0.642; averaging the end gains 0.158 and 2.6 would give
    // 1.38. The targets hold without a loaded model and without waiting for a ramp.
    for (const auto& [position, gain, knobInput] : cases)
    {
        engine.setKnob(position, false);
        EXPECT_NEAR(engine.getGainTarget(), gain, 1e-5f) << position;
        EXPECT_NEAR(engine.getKnobTarget(), knobInput, 1e-6f) << position;
    }
}

TEST(TonedialEngine, AVoiceWithOneSizeMissingPlaysTheOtherInBothQualities)
{
    constexpr float knob = 0.5f;
    const auto model = test_models::makeModel(seed, {-16.0f, 8.3f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    const float gain = std::pow(10.0f, (-16.0f + (8.3f + 16.0f) * knob) / 20.0f);
    const auto x = guitarLikeSignal(2 * block);
    for (const bool largeMissing : {false, true})
    {
        TonedialEngine<48, 32, 2> engine(model.engine);
        // False reports the missing size, yet the network that did load has to stay usable.
        EXPECT_FALSE(engine.loadModels(largeMissing ? std::string_view() : model.largeNetworkJson,
                                       largeMissing ? model.smallNetworkJson : std::string_view(), engineRate));
        engine.setKnob(knob, true);
        engine.prepare(engineRate, block);
        const auto reference = largeMissing ? kitReference<32>(std::string(model.smallNetworkJson), x, gain, knob)
                                            : kitReference<48>(std::string(model.largeNetworkJson), x, gain, knob);
        for (const bool small : {false, true})
        {
            // Both passes play the same network, so without this the second would start from the
            // state the first one left.
            engine.reset();
            engine.setUseSmallModel(small);
            auto y = x;
            for (int start = 0; start < static_cast<int>(y.size()); start += block)
                engine.process(y.data() + start, block);
            for (size_t i = 0; i < y.size(); ++i)
                ASSERT_NEAR(y[i], reference[i], 1e-4f) << (largeMissing ? "48 missing" : "32 missing") << " at " << i;
        }
    }
}

TEST(TonedialEngine, ATextThatDoesNotLoadIsReportedAndLeavesSilence)
{
    // Static, so the text keeps its address for the loader, which caches by it.
    static const std::string broken = R"({"state_dict":{"rec.weight_ih_l0":[[1,2]]}})";
    TonedialEngine<48, 32, 2> engine({-16.0f, 8.3f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(engine.loadModels(broken, broken, engineRate));
    EXPECT_FALSE(engine.getLoadError().empty());
    engine.prepare(engineRate, block);
    // The input is not silent, so zeros coming out show that the engine mutes the block and does
    // not pass it through.
    auto y = guitarLikeSignal(block);
    engine.process(y.data(), block);
    for (const float v : y)
        ASSERT_EQ(v, 0.0f);
}
