/*
 * Checks a recurrent neural cabinet model and the stereo module around it against arithmetic
 * worked out independently. TestNetwork draws random weights once and offers them twice, as JSON
 * text for the model to load and as a plain double-precision forward pass, so a test can replay
 * the recurrence and compare sample by sample. Other tests compare the model with itself: a pair
 * of channels against each one alone, a disturbed module against an undisturbed one, and each
 * instruction set against single-sample evaluation. Models are loaded and configured first, then
 * prepared for a rate, and only then process audio in place, carrying their state from call to
 * call.
 */
#include "dsp/cab_drive/Keltro1Processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace
{
// The JSON literals below spell this width out as 16, so the two must change together.
constexpr int hidden = 16;

// A small genuine cab-drive network with seeded weights, and the same weights for a reference.
struct TestNetwork
{
    std::vector<std::vector<double>> kernel1, kernel2; // [input][output]
    std::vector<double> bias1, bias2, kernel3;
    double bias3 = 0.0;
    std::string text;

    explicit TestNetwork(unsigned seed)
    {
        // The standard fixes the generator's sequence but not the distribution's, so weights may
        // differ between standard libraries. The tests still hold, because the text and the
        // reference use the same drawn values.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> weight(-0.4f, 0.4f);
        auto matrix = [&](int rows, int columns)
        {
            std::vector<std::vector<double>> m(static_cast<size_t>(rows),
                                               std::vector<double>(static_cast<size_t>(columns)));
            for (auto& row : m)
                for (auto& v : row)
                    v = weight(random);
            return m;
        };
        auto vector = [&](int size)
        {
            std::vector<double> v(static_cast<size_t>(size));
            for (auto& x : v)
                x = weight(random);
            return v;
        };
        // The two input rows are the audio sample and the fed-back state, in the order forward
        // uses them.
        kernel1 = matrix(2, hidden);
        bias1 = vector(hidden);
        kernel2 = matrix(hidden, hidden);
        bias2 = vector(hidden);
        kernel3 = vector(hidden);
        bias3 = 0.01;

        std::ostringstream out;
        // Nine significant digits are enough for a float to survive the trip through text
        // unchanged, and the weights are drawn as floats, so the loaded network matches the
        // doubles kept here.
        out.precision(9);
        auto writeMatrix = [&](const std::vector<std::vector<double>>& m)
        {
            out << '[';
            for (size_t r = 0; r < m.size(); ++r)
            {
                out << (r ? "," : "") << '[';
                for (size_t c = 0; c < m[r].size(); ++c)
                    out << (c ? "," : "") << static_cast<float>(m[r][c]);
                out << ']';
            }
            out << ']';
        };
        auto writeVector = [&](const std::vector<double>& v)
        {
            out << '[';
            for (size_t i = 0; i < v.size(); ++i)
                out << (i ? "," : "") << static_cast<float>(v[i]);
            out << ']';
        };
        out << R"({"in_shape":[null,2],"layers":[{"type":"dense","activation":"tanh","shape":[null,16],"weights":[)";
        writeMatrix(kernel1);
        out << ',';
        writeVector(bias1);
        out << R"(]},{"type":"dense","activation":"tanh","shape":[null,16],"weights":[)";
        writeMatrix(kernel2);
        out << ',';
        writeVector(bias2);
        out << R"(]},{"type":"dense","activation":"","shape":[null,1],"weights":[)";
        std::vector<std::vector<double>> column;
        // The output layer has one unit, so its kernel is written as 16 rows of one value, keeping
        // the [input][output] layout of the other layers.
        for (const double v : kernel3)
            column.push_back({v});
        writeMatrix(column);
        out << ",[" << bias3 << "]]}]}";
        text = out.str();
    }

    // Evaluates the network for one sample x and the previous state s: two tanh layers, then a
    // linear sum. It keeps nothing between calls; the caller carries the state.
    double forward(double x, double s) const
    {
        std::vector<double> h1(hidden), h2(hidden);
        for (int o = 0; o < hidden; ++o)
            h1[static_cast<size_t>(o)] =
                std::tanh(bias1[static_cast<size_t>(o)] + kernel1[0][static_cast<size_t>(o)] * x +
                          kernel1[1][static_cast<size_t>(o)] * s);
        for (int o = 0; o < hidden; ++o)
        {
            double sum = bias2[static_cast<size_t>(o)];
            for (int i = 0; i < hidden; ++i)
                sum += kernel2[static_cast<size_t>(i)][static_cast<size_t>(o)] * h1[static_cast<size_t>(i)];
            h2[static_cast<size_t>(o)] = std::tanh(sum);
        }
        double y = bias3;
        for (int i = 0; i < hidden; ++i)
            y += kernel3[static_cast<size_t>(i)] * h2[static_cast<size_t>(i)];
        return y;
    }
};

std::vector<float> sine(int n, double rate, float amplitude = 0.5f)
{
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 330.0 * i / rate));
    return x;
}

// Gives every model of the module the same network. The fatal assertion returns from the enclosing
// function, which therefore has to return void.
void loadTestNetwork(Keltro1Processor& module, const TestNetwork& network)
{
    for (int c = 0; c < Keltro1Processor::numModels; ++c)
        ASSERT_TRUE(module.getModel(c).loadModelText(network.text)) << module.getModel(c).getLoadError();
}
} // namespace

TEST(NeuralCabModel, LoadsTheEmbeddedNetworkByName)
{
    const auto model = NeuralCabModel::create();
    // Only a missing resource skips the test; a network that is present but does not load fails
    // below.
    if (!model->isLoaded() && model->getLoadError().starts_with("no resource"))
        GTEST_SKIP() << "the trained network is not in the tree yet";
    EXPECT_TRUE(model->isLoaded()) << model->getLoadError();
    EXPECT_EQ(model->getMix(), 0.4f);
    EXPECT_FALSE(NeuralCabModel().loadModel("Cab1960Vintage_best_data_2x16"));
}

TEST(Keltro1Processor, DriveAndBoostSetTheInputAndMakeUpGains)
{
    Keltro1Processor module;
    // The defaults are a drive of 20 dB, a gain of 10, and a boost of 3 dB. The make-up takes the
    // drive off again: 3 - 20 = -17 dB, which is 0.141254.
    EXPECT_NEAR(module.getInputGain(), 10.0f, 1e-5f);
    EXPECT_NEAR(module.getOutputGain(), 0.141254f, 1e-6f);

    struct Case
    {
        float drive, boost, inputGain, outputGain;
    };
    // The output gain in decibels is boost minus drive, and -100 dB counts as silence. A drive of
    // -100 mutes the input yet still enters the difference: -99 + 100 = 1 dB. A boost of -70 with
    // a drive of 30 gives -100 dB, so the output is expected to be 0.
    for (const auto& c : {Case{10.0f, 3.0f, std::pow(10.0f, 0.5f), std::pow(10.0f, -7.0f / 20.0f)},
                          Case{-100.0f, -99.0f, 0.0f, std::pow(10.0f, 1.0f / 20.0f)}, Case{0.0f, -100.0f, 1.0f, 0.0f},
                          Case{30.0f, -70.0f, std::pow(10.0f, 1.5f), 0.0f}})
    {
        module.setTrimDB(c.drive, c.boost);
        EXPECT_NEAR(module.getInputGain(), c.inputGain, 1e-4f * std::max(1.0f, c.inputGain)) << c.drive;
        EXPECT_NEAR(module.getOutputGain(), c.outputGain, 1e-5f) << c.drive << " " << c.boost;
        EXPECT_EQ(static_cast<float>(module.getState()["keltroDrive"]), c.drive);
    }

    // The boost alone: both gains from the stored drive.
    module.getState().setProperty("keltroDrive", 12.0f, nullptr);
    // With 12 dB of drive the output should be 2 - 12 = -10 dB. The state is written directly, so
    // both getters must follow it without a call to setTrimDB.
    module.getState().setProperty("keltroOutBoost", 2.0f, nullptr);
    EXPECT_NEAR(module.getInputGain(), std::pow(10.0f, 12.0f / 20.0f), 1e-4f);
    EXPECT_NEAR(module.getOutputGain(), std::pow(10.0f, -10.0f / 20.0f), 1e-6f);
}

TEST(Keltro1Processor, AmountZeroIsAPlainGainOfTheBoost)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    const TestNetwork network(3);
    Keltro1Processor module;
    loadTestNetwork(module, network);
    module.getState().setProperty("keltroAmount", 0.0f, nullptr);
    module.prepareToPlay(rate, block);
    const auto x = sine(block, rate);
    juce::AudioBuffer<float> buffer(2, block);
    buffer.copyFrom(0, 0, x.data(), block);
    buffer.copyFrom(1, 0, x.data(), block);
    juce::MidiBuffer midi;
    module.processBlock(buffer, midi);
    // The default gains cancel down to the boost: 10 * 0.141254 = 1.41254, which is 3 dB. The
    // comparison starts at sample 0, so there is no allowance for a fade from another amount.
    const float boost = std::pow(10.0f, 3.0f / 20.0f);
    for (int i = 0; i < block; ++i)
        ASSERT_NEAR(buffer.getSample(1, i), x[static_cast<size_t>(i)] * boost, 1e-5f) << i;
}

TEST(NeuralCabModel, StepsItsStateAtTheRateAndSmoothsIt)
{
    // b0 = 1 / (1 + 1 / tan(0.42 pi)), a1 = (1 - 1 / tan(0.42 pi)) b0, whatever the rate.
    const double inverseTan = 1.0 / std::tan(0.42 * 3.141592653589793);
    // These come to about 0.796 and 0.591. The low-pass has two equal feed-forward terms, so its
    // gain at DC is 2 * 0.796 / (1 + 0.591) = 1 and smoothing does not shrink a steady state.
    const double b0 = 1.0 / (1.0 + inverseTan);
    const double a1 = (1.0 - inverseTan) * b0;
    for (const auto& [rate, ratio] :
         {std::pair{48000.0, 2.0f}, {96000.0, 1.0f}, {192000.0, 0.5f}, {44100.0, 96000.0f / 44100.0f}})
    {
        NeuralCabModel model;
        model.prepare(rate);
        // The step ratio is 96000 / rate, so a state updated half as often moves twice as far: 2
        // at 48000, 0.5 at 192000.
        EXPECT_FLOAT_EQ(model.getRateRatio(), ratio);
        EXPECT_NEAR(model.getLowPassFeedForward(), b0, 1e-5) << rate;
        EXPECT_NEAR(model.getLowPassFeedBack(), a1, 1e-5) << rate;
    }
}

TEST(NeuralCabModel, FollowsTheFedBackRecurrence)
{
    constexpr double rate = 48000.0;
    constexpr float mix = 0.7f;
    const TestNetwork network(5);
    NeuralCabModel model;
    ASSERT_TRUE(model.loadModelText(network.text)) << model.getLoadError();
    model.setMix(mix);
    model.prepare(rate);
    const auto x = sine(2000, rate, 0.8f);
    auto y = x;
    model.process(y.data(), static_cast<int>(y.size()));

    const double inverseTan = 1.0 / std::tan(0.42 * 3.141592653589793);
    const double b0 = 1.0 / (1.0 + inverseTan), a1 = (1.0 - inverseTan) * b0;
    // The reference starts from rest, as the model must after prepare. Here state is the smoothed
    // value fed back to the network and z is the low-pass filter's memory.
    double state = 0.0, z = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        // The network's output is an increment, not the new state. At 48000 it is doubled before
        // being added.
        const double u = state + network.forward(x[i], state) * 96000.0 / rate;
        const double w = b0 * u + z;
        // The memory needs this sample's w, so it is updated after w and before the next sample.
        // It is the transposed form of a first-order filter whose two feed-forward coefficients
        // are both b0.
        z = b0 * u - a1 * w;
        state = w;
        // The mix blends the dry sample with the smoothed state: at 0.7 the output is 0.7 w + 0.3
        // x. Only w is fed back, so the mix never affects the recurrence.
        ASSERT_NEAR(y[i], (w - x[i]) * mix + x[i], 1e-4) << i;
    }

    // A network without layers must be refused, and with a message, since callers print
    // getLoadError.
    NeuralCabModel broken;
    EXPECT_FALSE(broken.loadModelText(R"({"layers":[]})"));
    EXPECT_FALSE(broken.getLoadError().empty());
}

// Two channels run side by side must give exactly what each channel gives alone, with different
// networks, signals and mixes on the two sides.
TEST(NeuralCabModel, APairOfChannelsMatchesEachChannelAlone)
{
    constexpr double rate = 44100.0;
    const TestNetwork leftNetwork(11), rightNetwork(12);
    NeuralCabModel alone[2], paired[2];
    // Both arrays get identical setups, so a difference in the output can only come from running
    // the channels together.
    for (auto* models : {alone, paired})
    {
        ASSERT_TRUE(models[0].loadModelText(leftNetwork.text));
        ASSERT_TRUE(models[1].loadModelText(rightNetwork.text));
        models[0].setMix(0.4f);
        models[1].setMix(0.9f);
        for (int side = 0; side < 2; ++side)
            models[side].prepare(rate);
    }
    // Generating the right signal for 0.77 of the rate raises its pitch to 330 / 0.77, about 429
    // Hz when played at the real rate. A mix-up between the sides would therefore show.
    auto left = sine(3000, rate, 0.9f), right = sine(3000, rate * 0.77, 0.5f);
    auto leftPaired = left, rightPaired = right;
    alone[0].process(left.data(), static_cast<int>(left.size()));
    alone[1].process(right.data(), static_cast<int>(right.size()));
    NeuralCabModel::processPair(paired[0], paired[1], leftPaired.data(), rightPaired.data(),
                                static_cast<int>(left.size()));
    // The comparison is exact, with no tolerance: pairing may change the speed but not a single
    // sample.
    EXPECT_EQ(leftPaired, left);
    EXPECT_EQ(rightPaired, right);
}

TEST(Keltro1Processor, RecoversFromBadSamples)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    const TestNetwork network(9);
    Keltro1Processor clean, poisoned;
    // Two modules get the same network and the same tone, and only one receives bad samples, so
    // the other shows what the output should return to.
    for (auto* module : {&clean, &poisoned})
    {
        loadTestNetwork(*module, network);
        module->prepareToPlay(rate, block);
    }
    juce::MidiBuffer midi;
    const auto x = sine(block * 40, rate, 0.3f);
    for (int b = 0; b < 40; ++b)
    {
        juce::AudioBuffer<float> a(2, block), p(2, block);
        for (int c = 0; c < 2; ++c)
        {
            a.copyFrom(c, 0, x.data() + b * block, block);
            p.copyFrom(c, 0, x.data() + b * block, block);
        }
        if (b == 2)
        {
            p.setSample(0, 5, std::numeric_limits<float>::quiet_NaN());
            p.setSample(1, 9, -std::numeric_limits<float>::infinity());
            // This sample is finite, but the default drive gain of 10 takes it to 3e39, past the
            // largest float of about 3.4e38. The overflow thus arises inside the module.
            p.setSample(0, 50, 3.0e38f);
        }
        clean.processBlock(a, midi);
        poisoned.processBlock(p, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
            {
                ASSERT_TRUE(std::isfinite(p.getSample(c, i)));
                // Every block must be finite, but the outputs need to agree only from block 31 on.
                // That leaves the 28 blocks after the disturbed one, 0.28 s, for the state to
                // settle.
                if (b > 30)
                {
                    ASSERT_NEAR(p.getSample(c, i), a.getSample(c, i), 1e-3f) << "block " << b;
                }
            }
    }
}

// The block kernels reorder the network's arithmetic (partial sums, fused multiply-adds) for speed;
// with the embedded network, driven as the module drives it (20 dB) by decaying plucks, loud and
// quiet in turn, every instruction set stays within 1e-5 of the plain evaluation a sample at a time,
// relative to the loud and the quiet plucks' own peaks; and a pair of channels still gives exactly what
// each channel gives alone.
TEST(NeuralCabModel, EveryInstructionSetStaysWithTheSampleBySampleEvaluation)
{
    constexpr double rate = 48000.0;
    // 128 * 150 = 19200 samples hold exactly four plucks of 0.1 s: loud, quiet, loud, quiet.
    constexpr int block = 128, blocks = 150, pluck = 4800;
    constexpr float driveGain = 10.0f;
    const auto isQuiet = [](size_t i) { return (i / pluck) % 2 == 1; };
    std::vector<float> x(static_cast<size_t>(block * blocks));
    for (size_t i = 0; i < x.size(); ++i)
    {
        // Time restarts with each pluck, and the quiet ones are 100 times softer.
        const double t = static_cast<double>(i % pluck) / rate, level = isQuiet(i) ? 0.005 : 0.5;
        x[i] = driveGain * static_cast<float>(level * std::exp(-t * 30.0) *
                                              (std::sin(2.0 * 3.141592653589793 * 196.0 * t) +
                                               0.4 * std::sin(2.0 * 3.141592653589793 * 587.0 * t)));
    }
    // One reference serves every instruction set and all three models below, since they share the
    // embedded network, the input and the default mix.
    auto reference = NeuralCabModel::create();
    reference->prepare(rate);
    auto expected = x;
    for (auto& sample : expected)
        sample = reference->processSample(sample);
    double peak[2] = {}; // loud, quiet
    // The bool picks the slot, 0 for loud and 1 for quiet. With a single peak, an error in the
    // quiet plucks could hide behind the loud ones, 100 times larger.
    for (size_t i = 0; i < x.size(); ++i)
        peak[isQuiet(i)] = std::max(peak[isQuiet(i)], std::abs(static_cast<double>(expected[i])));

    for (auto set : kit::neural::supportedInstructionSets())
    {
        SCOPED_TRACE(std::string(kit::neural::instructionSetName(set)));
        // The first model runs alone and the other two as a pair. Each keeps its own state, so
        // none may be shared between the two runs.
        std::unique_ptr<NeuralCabModel> models[3] = {NeuralCabModel::create(), NeuralCabModel::create(),
                                                     NeuralCabModel::create()};
        for (auto& model : models)
        {
            model->setInstructionSet(set);
            model->prepare(rate);
        }
        auto alone = x, left = x, right = x;
        for (int b = 0; b < blocks; ++b)
        {
            // Working through the signal in blocks also checks that the state carries over from
            // one call to the next; the reference was run without any blocks.
            models[0]->process(alone.data() + b * block, block);
            NeuralCabModel::processPair(*models[1], *models[2], left.data() + b * block, right.data() + b * block,
                                        block);
        }
        double largest[2] = {};
        for (size_t i = 0; i < x.size(); ++i)
            largest[isQuiet(i)] = std::max(largest[isQuiet(i)], std::abs(static_cast<double>(alone[i]) - expected[i]));
        // The limit is relative: for a peak of 2, the largest error allowed is 0.00002.
        EXPECT_LE(largest[0] / peak[0], 1e-5) << "loud: " << largest[0] << " of a peak of " << peak[0];
        EXPECT_LE(largest[1] / peak[1], 1e-5) << "quiet: " << largest[1] << " of a peak of " << peak[1];
        // Rounding may differ from the reference, but not between paired and single processing
        // within one instruction set.
        EXPECT_EQ(left, alone);
        EXPECT_EQ(right, alone);
    }
}
