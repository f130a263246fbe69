/*
 * Checks the cab drive network against a plain double-precision calculation made from the same
 * weights, and checks the errors its loader reports. LayerFile holds random weights and serves
 * both sides: json writes them as the loader's input, and forward computes the expected output.
 * The error cases start from such a file and spoil one part of it before parsing.
 */
#include "kit/neural/cab_drive_network.h"

#include "record_error.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kit::neural
{
namespace
{

constexpr int hidden = 16;
// The fast tanh's 1.5e-6, carried through 16 weights of up to 1 into each later sum.
constexpr double networkTolerance = 4e-5;

using Matrix = std::vector<std::vector<double>>;

// Weights in the file's orientation: kernel[input][output].
struct LayerFile
{
    Matrix kernel1, kernel2, kernel3;
    std::vector<double> bias1, bias2, bias3;

    // Kernels and biases with values from -1 to 1. The braces in the return evaluate from left to
    // right, so the tensors draw from the generator in a fixed order and a seed gives the same
    // file each time.
    static LayerFile random(unsigned seed)
    {
        std::mt19937 generator(seed);
        auto uniform = [&] { return std::uniform_real_distribution<double>(-1.0, 1.0)(generator); };
        auto matrix = [&](int inputs, int outputs)
        {
            Matrix m(static_cast<std::size_t>(inputs), std::vector<double>(static_cast<std::size_t>(outputs)));
            for (auto& row : m)
                for (double& value : row)
                    value = uniform();
            return m;
        };
        // A vector is the single row of a one-input matrix.
        auto vector = [&](int size) { return matrix(1, size)[0]; };
        return {matrix(2, hidden), matrix(hidden, hidden), matrix(hidden, 1),
                vector(hidden),    vector(hidden),         vector(1)};
    }

    nlohmann::json json() const
    {
        auto layer = [](const char* activation, int outputs, const Matrix& kernel, const std::vector<double>& bias)
        {
            // The JSON library makes an object of a braced list when every element is a pair
            // starting with a string. {nullptr, outputs} and {kernel, bias} are not such lists and
            // become arrays, so weights/0 is the kernel and weights/1 the bias.
            return nlohmann::json{{"type", "dense"},
                                  {"activation", activation},
                                  {"shape", {nullptr, outputs}},
                                  {"weights", {kernel, bias}}};
        };
        return {{"in_shape", {nullptr, 2}},
                {"layers",
                 {layer("tanh", hidden, kernel1, bias1), layer("tanh", hidden, kernel2, bias2),
                  layer("", 1, kernel3, bias3)}}};
    }

    // out[o] = bias[o] + sum_i in[i] kernel[i][o], then tanh where the layer has it.
    double forward(double input, double state) const
    {
        auto dense =
            [](const std::vector<double>& in, const Matrix& kernel, const std::vector<double>& bias, bool withTanh)
        {
            // Starting from the bias also sets the number of outputs, so the bias must be as long
            // as a kernel row.
            std::vector<double> out = bias;
            for (std::size_t o = 0; o < out.size(); ++o)
            {
                for (std::size_t i = 0; i < in.size(); ++i)
                    out[o] += in[i] * kernel[i][o];
                // Applied once the sum for this output is complete; inside the inner loop it would
                // bend the partial sums.
                if (withTanh)
                    out[o] = std::tanh(out[o]);
            }
            return out;
        };
        // The width goes from 2 (input and state) to 16, to 16 again and then to a single output,
        // which has no tanh.
        const auto first = dense({input, state}, kernel1, bias1, true);
        const auto second = dense(first, kernel2, bias2, true);
        return dense(second, kernel3, bias3, false)[0];
    }
};

TEST(CabDriveNetwork, MatchesTheLayerFileInDoublePrecision)
{
    const LayerFile file = LayerFile::random(21);
    const LoadResult<CabDriveWeights> loaded = parseCabDriveNetwork(file.json().dump());
    ASSERT_TRUE(loaded) << loaded.error;
    CabDriveNetwork network;
    network.setWeights(*loaded.weights);

    double worst = 0.0;
    // Steps of 0.125 and 0.25 are exact in binary, so both loops reach their upper ends: 49 inputs
    // by 13 states, 637 points.
    for (float input = -3.0f; input <= 3.0f; input += 0.125f)
        for (float state = -1.5f; state <= 1.5f; state += 0.25f)
            worst = std::max(worst, std::abs(network.forward(input, state) - file.forward(input, state)));
    EXPECT_LT(worst, networkTolerance);
    test::recordWorstError("worst_error", worst);
}

TEST(CabDriveNetwork, LoaderReportsWhatIsWrong)
{
    struct Broken
    {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(nlohmann::json&);
        const char* errorMentions;
    };
    // Paths and indices in the messages count from zero. The transposed kernel is 16 rows of 2
    // where the first layer needs 2 rows of 16, so its row count gives it away; erasing one bias
    // of 16 leaves the 15 that the message names.
    const Broken cases[] = {
        {"no layers", [](nlohmann::json& j) { j.erase("layers"); }, "/layers is missing"},
        {"two layers", [](nlohmann::json& j) { j["layers"].erase(2); }, "holds 2 layers, expected 3"},
        {"another layer type", [](nlohmann::json& j) { j["layers"][1]["type"] = "gru"; }, "/layers/1/type"},
        {"another activation", [](nlohmann::json& j) { j["layers"][0]["activation"] = "relu"; },
         "/layers/0/activation is not \"tanh\""},
        {"activation on the output", [](nlohmann::json& j) { j["layers"][2]["activation"] = "tanh"; },
         "/layers/2/activation is not \"\""},
        {"kernel stored [output][input]",
         [](nlohmann::json& j) { j["layers"][0]["weights"][0] = nlohmann::json(Matrix(16, std::vector<double>(2))); },
         "/layers/0/weights/0 has 16 rows, expected 2"},
        {"short bias", [](nlohmann::json& j) { j["layers"][1]["weights"][1].erase(0); },
         "/layers/1/weights/1 holds 15 values, expected 16"},
        {"no bias", [](nlohmann::json& j) { j["layers"][2]["weights"].erase(1); }, "/layers/2/weights/1 is missing"},
        {"null weight", [](nlohmann::json& j) { j["layers"][1]["weights"][0][4][9] = nullptr; },
         "/layers/1/weights/0 row 4 element 9 is not a number"},
    };
    for (const Broken& broken : cases)
    {
        SCOPED_TRACE(broken.name);
        // A new file for each case, so one change does not carry over into the next.
        nlohmann::json file = LayerFile::random(22).json();
        broken.change(file);
        const LoadResult<CabDriveWeights> loaded = parseCabDriveNetwork(file.dump());
        EXPECT_FALSE(loaded);
        // The fragment names the spoiled place, so a loader that failed for some other reason
        // would not pass.
        EXPECT_NE(loaded.error.find(broken.errorMentions), std::string::npos) << loaded.error;
    }

    // Apart from the table, because its cases change a parsed tree, and dumping a tree cannot give
    // text that breaks off like this.
    const LoadResult<CabDriveWeights> notJson = parseCabDriveNetwork("{\"layers\": [");
    EXPECT_FALSE(notJson);
    EXPECT_NE(notJson.error.find("not JSON"), std::string::npos) << notJson.error;
}

} // namespace
} // namespace kit::neural
