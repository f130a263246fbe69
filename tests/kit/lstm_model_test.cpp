#include "kit/neural/amp_model_loader.h"
#include "kit/neural/lstm_model.h"

#include "record_error.h"
#include "reference_lstm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace kit::neural
{
namespace
{

constexpr int sampleCount = 4096;
constexpr double referenceTolerance = 1e-4;

// A guitar-like test signal that swings well past +-1, and a knob sweeping its whole range.
struct Inputs
{
    std::vector<float> signal, knob;
};

Inputs makeInputs(unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    Inputs inputs;
    for (int t = 0; t < sampleCount; ++t)
    {
        const double phase = 2.0 * std::numbers::pi * t;
        const double envelope = 3.0 * std::exp(-t / 1500.0);
        inputs.signal.push_back(static_cast<float>(envelope * (std::sin(phase / 97.0) + 0.5 * std::sin(phase / 13.0))) +
                                noise(generator));
        inputs.knob.push_back(static_cast<float>(t) / sampleCount);
    }
    return inputs;
}

template <int H>
LstmModel<H> loadedModel(const test::TorchLstm& torch, InstructionSet set)
{
    const LoadResult<LstmWeights> loaded = parseAmpModel(torch.modelText(), H);
    EXPECT_TRUE(loaded) << loaded.error;
    LstmModel<H> model(set);
    model.setWeights(*loaded.weights);
    return model;
}

// From model text to output, against PyTorch's equations in double precision, for every kernel.
template <int H>
void expectMatchesReference(unsigned seed)
{
    const test::TorchLstm torch = test::TorchLstm::random(H, seed);
    const Inputs inputs = makeInputs(seed);
    for (InstructionSet set : supportedInstructionSets())
    {
        SCOPED_TRACE(std::string(instructionSetName(set)) + ", " + std::to_string(H) + " units");
        LstmModel<H> model = loadedModel<H>(torch, set);
        test::ReferenceLstm reference(torch);
        std::vector<float> out(sampleCount);
        model.process(inputs.signal.data(), inputs.knob.data(), out.data(), sampleCount);

        double worst = 0.0;
        for (int t = 0; t < sampleCount; ++t)
            worst = std::max(worst, std::abs(out[t] - reference.step(inputs.signal[t], inputs.knob[t])));
        EXPECT_LT(worst, referenceTolerance);
        test::recordWorstError(std::string(instructionSetName(set)) + "_" + std::to_string(H), worst);
    }
}

TEST(LstmModel, MatchesDoublePrecisionReferenceOnEveryInstructionSet)
{
    expectMatchesReference<48>(1);
    expectMatchesReference<32>(2);
}

TEST(LstmModel, StepsBlocksInPlaceAndResetGiveTheSameSamples)
{
    const test::TorchLstm torch = test::TorchLstm::random(48, 3);
    const Inputs inputs = makeInputs(3);
    for (InstructionSet set : supportedInstructionSets())
    {
        SCOPED_TRACE(instructionSetName(set));
        LstmModel<48> model = loadedModel<48>(torch, set);
        std::vector<float> whole(sampleCount);
        model.process(inputs.signal.data(), inputs.knob.data(), whole.data(), sampleCount);

        model.reset();
        std::vector<float> pieces = inputs.signal; // in place, in uneven blocks
        for (int start = 0, length = 1; start < sampleCount; start += length, length = length * 3 % 127 + 1)
        {
            const int n = std::min(length, sampleCount - start);
            model.process(pieces.data() + start, inputs.knob.data() + start, pieces.data() + start, n);
        }
        EXPECT_EQ(pieces, whole);

        model.reset();
        for (int t = 0; t < sampleCount; ++t)
            ASSERT_EQ(model.step(inputs.signal[t], inputs.knob[t]), whole[t]) << "sample " << t;
    }
}

TEST(LstmModel, NonFiniteInputDoesNotPoisonTheState)
{
    const test::TorchLstm torch = test::TorchLstm::random(32, 4);
    for (InstructionSet set : supportedInstructionSets())
    {
        SCOPED_TRACE(instructionSetName(set));
        LstmModel<32> model = loadedModel<32>(torch, set);
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f})
            EXPECT_TRUE(std::isfinite(model.step(bad, 0.5f)));
        for (int t = 0; t < 100; ++t)
            ASSERT_TRUE(std::isfinite(model.step(0.1f, 0.5f)));
    }
}

TEST(LstmModel, RefusesWeightsOfAnotherSize)
{
    const LoadResult<LstmWeights> loaded = parseAmpModel(test::TorchLstm::random(32, 5).modelText(), 32);
    ASSERT_TRUE(loaded) << loaded.error;
    LstmModel<48> model;
    EXPECT_THROW(model.setWeights(*loaded.weights), std::invalid_argument);

    LstmWeights truncated = *loaded.weights;
    truncated.bias.pop_back();
    LstmModel<32> smaller;
    EXPECT_THROW(smaller.setWeights(truncated), std::invalid_argument);
}

} // namespace
} // namespace kit::neural
