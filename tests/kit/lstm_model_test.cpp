#include "kit/neural/amp_model_loader.h"
#include "kit/neural/lstm_model.h"

#include "record_error.h"
#include "reference_lstm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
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

// Every kernel this CPU runs: each instruction set with each weight precision it has.
struct Kernel
{
    InstructionSet set;
    WeightPrecision precision;

    std::string name() const
    {
        return std::string(instructionSetName(set)) + (precision == WeightPrecision::half ? " half" : "");
    }
};

std::vector<Kernel> supportedKernels()
{
    std::vector<Kernel> kernels;
    for (InstructionSet set : supportedInstructionSets())
        for (WeightPrecision precision : {WeightPrecision::single, WeightPrecision::half})
            if (isSupported(set, precision))
                kernels.push_back({set, precision});
    return kernels;
}

template <int H>
LstmModel<H> loadedModel(const test::TorchLstm& torch, Kernel kernel)
{
    const LoadResult<LstmWeights> loaded = parseAmpModel(torch.modelText(), H);
    EXPECT_TRUE(loaded) << loaded.error;
    LstmModel<H> model(kernel.set, kernel.precision);
    model.setWeights(*loaded.weights);
    return model;
}

// The half-precision number nearest x (ties to even), from the format's definition: 11 significant
// bits down to 2^-14, and multiples of 2^-24 below it.
double nearestHalf(double x)
{
    if (x == 0.0)
        return 0.0;
    int exponent = 0;
    std::frexp(x, &exponent); // x = m 2^exponent, 0.5 <= |m| < 1
    const int step = std::max(exponent - 11, -24);
    return std::ldexp(std::nearbyint(std::ldexp(x, -step)), step);
}

// The weights a half-precision kernel holds: each recurrent weight as the model file gives it in
// single precision, rounded to the nearest half-precision number.
test::TorchLstm withHalfPrecisionRecurrentWeights(test::TorchLstm torch)
{
    for (std::vector<double>& row : torch.weightHh)
        for (double& weight : row)
            weight = nearestHalf(static_cast<float>(weight));
    return torch;
}

// The value of a half-precision number's bits.
double halfValue(std::uint16_t bits)
{
    const int exponent = (bits >> 10) & 0x1f, mantissa = bits & 0x3ff;
    const double magnitude = exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1024 + mantissa, exponent - 25);
    return (bits & 0x8000) != 0 ? -magnitude : magnitude;
}

TEST(LstmModel, RoundsWeightsToTheNearestHalfPrecisionNumber)
{
    const struct
    {
        float value;
        std::uint16_t bits;
    } cases[] = {
        {1.0f, 0x3c00},
        {-2.0f, 0xc000},
        {0.1f, 0x2e66},
        {1.0f + 0x1p-11f, 0x3c00},     // a tie rounds to the even neighbour
        {1.0f + 3 * 0x1p-11f, 0x3c02}, // and so here upwards
        {65504.0f, 0x7bff},            // the largest half
        {1.0e6f, 0x7bff},              // held there, not infinite
        {-1.0e6f, 0xfbff},
        {0x1p-14f, 0x0400},            // the smallest normal half
        {0x1p-24f, 0x0001},            // the smallest subnormal
        {0x1p-25f, 0x0000},            // a tie between 0 and it
        {3 * 0x1p-25f, 0x0002},        // a tie between its first two multiples
        {0x1p-14f - 0x1p-26f, 0x0400}, // rounds up into the normal range
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::toHalfPrecision(c.value), c.bits) << c.value;

    std::mt19937 generator(8);
    std::uniform_real_distribution<float> exponent(-27.0f, 15.99f); // up to the largest half
    for (int i = 0; i < 100000; ++i)
    {
        const float value = std::exp2(exponent(generator)) * (i % 2 == 0 ? 1.0f : -1.0f);
        ASSERT_EQ(halfValue(detail::toHalfPrecision(value)), nearestHalf(value)) << value;
    }
}

double worstDifference(const std::vector<float>& out, const test::TorchLstm& torch, const Inputs& inputs)
{
    test::ReferenceLstm reference(torch);
    double worst = 0.0;
    for (int t = 0; t < sampleCount; ++t)
        worst = std::max(worst, std::abs(out[t] - reference.step(inputs.signal[t], inputs.knob[t])));
    return worst;
}

// From model text to output, against PyTorch's equations in double precision, for every kernel; a
// kernel that holds its recurrent weights in half precision against the equations with those weights.
template <int H>
void expectMatchesReference(unsigned seed)
{
    const test::TorchLstm torch = test::TorchLstm::random(H, seed);
    const test::TorchLstm rounded = withHalfPrecisionRecurrentWeights(torch);
    const Inputs inputs = makeInputs(seed);
    for (Kernel kernel : supportedKernels())
    {
        const std::string name = kernel.name() + "_" + std::to_string(H);
        SCOPED_TRACE(name);
        LstmModel<H> model = loadedModel<H>(torch, kernel);
        std::vector<float> out(sampleCount);
        model.process(inputs.signal.data(), inputs.knob.data(), out.data(), sampleCount);

        const bool half = kernel.precision == WeightPrecision::half;
        const double worst = worstDifference(out, half ? rounded : torch, inputs);
        EXPECT_LT(worst, referenceTolerance);
        test::recordWorstError(name, worst);
        if (half) // what the rounding itself costs, for the report
            test::recordWorstError(name + "_against_unrounded", worstDifference(out, torch, inputs));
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
    for (Kernel kernel : supportedKernels())
    {
        SCOPED_TRACE(kernel.name());
        LstmModel<48> model = loadedModel<48>(torch, kernel);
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
    for (Kernel kernel : supportedKernels())
    {
        SCOPED_TRACE(kernel.name());
        LstmModel<32> model = loadedModel<32>(torch, kernel);
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f})
            EXPECT_TRUE(std::isfinite(model.step(bad, 0.5f)));
        for (int t = 0; t < 100; ++t)
            ASSERT_TRUE(std::isfinite(model.step(0.1f, 0.5f)));
    }
}

TEST(LstmModel, RefusesHalfPrecisionWithoutItsConversion)
{
    EXPECT_THROW(LstmModel<48>(InstructionSet::sse2, WeightPrecision::half), std::invalid_argument);
}

// A benchmark limits the widest set to time a product as a processor without AVX2 runs it; a
// model built meanwhile takes the baseline kernel, and lifting the limit gives the CPU's widest back.
TEST(LstmModel, ALimitOnTheWidestSetHoldsForModelsBuiltMeanwhile)
{
    const InstructionSet widest = supportedInstructionSets().back();
    limitBestInstructionSet(InstructionSet::sse2);
    EXPECT_EQ(bestInstructionSet(), InstructionSet::sse2);
    const LstmModel<48> limited;
    limitBestInstructionSet(InstructionSet::avx512);
    EXPECT_EQ(bestInstructionSet(), widest);
    EXPECT_EQ(limited.instructionSet(), InstructionSet::sse2);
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
