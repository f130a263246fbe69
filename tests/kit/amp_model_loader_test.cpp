/*
 * Checks that a model's JSON text becomes the right LSTM weights, that bad text yields an error
 * instead of an exception, and that loaded weights are shared. A reference model supplies both the
 * text and the tensors to compare with, and broken texts are made by changing its state dictionary
 * before writing it out. parseAmpModel is tested on its own first; the cache tests then go through
 * loadAmpModel, whose results depend on where the text lies in memory.
 */
#include "kit/neural/amp_model_loader.h"

#include "reference_lstm.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace kit::neural
{
namespace
{

constexpr int smallHidden = 2;

// Two units keep every index readable: row = gate * 2 + unit.
test::TorchLstm smallModel()
{
    return test::TorchLstm::random(smallHidden, 11);
}

TEST(AmpModelLoader, TransposesPyTorchTensorsAndSumsTheBiases)
{
    const test::TorchLstm torch = smallModel();
    const LoadResult<LstmWeights> loaded = parseAmpModel(torch.modelText(), smallHidden);
    ASSERT_TRUE(loaded) << loaded.error;
    const LstmWeights& w = *loaded.weights;
    // Four gates of two units each: 8 rows.
    constexpr int rows = 4 * smallHidden;

    EXPECT_EQ(w.hiddenSize, smallHidden);
    for (int row = 0; row < rows; ++row)
    {
        for (int input = 0; input < 2; ++input)
            EXPECT_FLOAT_EQ(w.inputWeights[input * rows + row], torch.weightIh[row][input]);
        for (int from = 0; from < smallHidden; ++from)
            EXPECT_FLOAT_EQ(w.recurrentWeights[from * rows + row], torch.weightHh[row][from]);
        // PyTorch stores two biases per row, which the LSTM equations just add, so one summed
        // vector carries the same information.
        EXPECT_FLOAT_EQ(w.bias[row], torch.biasIh[row] + torch.biasHh[row]);
    }
    for (int unit = 0; unit < smallHidden; ++unit)
        EXPECT_FLOAT_EQ(w.denseWeights[unit], torch.linWeight[unit]);
    EXPECT_FLOAT_EQ(w.denseBias, torch.linBias);
}

struct BrokenModel
{
    const char* name;
    // A function, so the text is built while the case's trace is active and a failure there is
    // reported under its name.
    std::function<std::string()> text;
    // Part of the message is enough; the test searches for it.
    const char* errorMentions;
};

std::string withStateDict(const std::function<void(nlohmann::json&)>& change)
{
    nlohmann::json root = {{"state_dict", smallModel().stateDict()}};
    // The change sees the dictionary itself, so cases name tensors directly without the enclosing
    // root.
    change(root["state_dict"]);
    return root.dump();
}

// The first input weight written as `literal`, which the JSON library would not write itself.
std::string withFirstInputWeight(const std::string& literal)
{
    const std::string sentinel = "4242.5";
    // 4242.5 is exact in binary, so dump writes these same characters and the search finds them.
    std::string text = withStateDict([](nlohmann::json& dict) { dict["rec.weight_ih_l0"][0][0] = 4242.5; });
    return text.replace(text.find(sentinel), sentinel.size(), literal);
}

TEST(AmpModelLoader, ReportsWhatIsWrongWithoutThrowing)
{
    // The sizes in the messages follow from two units: 4 * 2 = 8 rows, 7 after one is erased. 1e39
    // fits a double but exceeds a float's limit of about 3.4e38, so it parses and the conversion
    // must catch it; -1e999 is beyond a double, and the JSON library itself refuses it.
    const BrokenModel cases[] = {
        {"not JSON", [] { return std::string(R"({"state_dict": {"lin.bias": [0.1)"); }, "not JSON"},
        {"not an object", [] { return std::string("[1, 2]"); }, "JSON object"},
        {"missing key", [] { return withStateDict([](nlohmann::json& d) { d.erase("rec.bias_hh_l0"); }); },
         "/state_dict/rec.bias_hh_l0 is missing"},
        {"state_dict not an object", [] { return std::string(R"({"state_dict": [1]})"); },
         "/state_dict/rec.weight_ih_l0 is missing"},
        {"too few rows", [] { return withStateDict([](nlohmann::json& d) { d["rec.weight_hh_l0"].erase(0); }); },
         "/state_dict/rec.weight_hh_l0 has 7 rows, expected 8"},
        {"short row", [] { return withStateDict([](nlohmann::json& d) { d["rec.weight_ih_l0"][3].erase(1); }); },
         "/state_dict/rec.weight_ih_l0 row 3 holds 1 values, expected 2"},
        {"bias too long", [] { return withStateDict([](nlohmann::json& d) { d["lin.bias"].push_back(0.0); }); },
         "/state_dict/lin.bias holds 2 values"},
        {"matrix given as a vector",
         [] {
             // A flat list of two numbers counts as two rows, so the row count is reported before
             // the type of the elements.
             return withStateDict([](nlohmann::json& d) { d["lin.weight"] = {0.1, 0.2}; });
         },
         "/state_dict/lin.weight has 2 rows, expected 1"},
        {"text in place of a number",
         [] { return withStateDict([](nlohmann::json& d) { d["rec.bias_ih_l0"][5] = "0.5"; }); },
         "/state_dict/rec.bias_ih_l0 element 5 is not a number"},
        {"overflows single precision", [] { return withFirstInputWeight("1e39"); },
         "/state_dict/rec.weight_ih_l0 row 0 element 0 is not a finite"},
        {"overflows double precision", [] { return withFirstInputWeight("-1e999"); }, "-1e999"},
    };
    for (const BrokenModel& broken : cases)
    {
        SCOPED_TRACE(broken.name);
        const LoadResult<LstmWeights> loaded = parseAmpModel(broken.text(), smallHidden);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.weights, nullptr);
        EXPECT_NE(loaded.error.find(broken.errorMentions), std::string::npos) << loaded.error;
    }
}

TEST(AmpModelLoader, RefusesAModelOfAnotherSize)
{
    // Three units need 4 * 3 = 12 rows, but the two-unit model has 8.
    const LoadResult<LstmWeights> loaded = parseAmpModel(smallModel().modelText(), 3);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("rec.weight_ih_l0 has 8 rows, expected 12"), std::string::npos) << loaded.error;
}

TEST(AmpModelCache, HandsEveryCallerTheSameParseOfOneText)
{
    // Static, so the text keeps its address until the program ends and no other text can take its
    // place under the same cache key. The threads can also use it without a capture.
    static const std::string text = test::TorchLstm::random(32, 12).modelText();
    constexpr int threadCount = 8;
    std::vector<std::shared_ptr<const LstmWeights>> seen(threadCount);
    {
        // The jthreads join at the closing brace, so `seen` is complete before it is read. Each
        // thread writes its own element and the vector never grows, so they need no lock.
        std::vector<std::jthread> threads;
        for (int i = 0; i < threadCount; ++i)
            threads.emplace_back([i, &seen] { seen[static_cast<std::size_t>(i)] = loadAmpModel(text, 32).weights; });
    }
    // Needed before the comparison: eight null pointers would be equal too.
    ASSERT_NE(seen[0], nullptr);
    for (const auto& weights : seen)
        EXPECT_EQ(weights, seen[0]);
    EXPECT_EQ(loadAmpModel(text, 32).weights, seen[0]);

    // The key is the text's place in memory: a copy elsewhere is parsed on its own.
    static const std::string copy = text;
    const auto fromCopy = loadAmpModel(copy, 32).weights;
    ASSERT_NE(fromCopy, nullptr);
    EXPECT_NE(fromCopy, seen[0]);
    // Different objects with equal contents, so the second parse gave the same numbers.
    EXPECT_EQ(fromCopy->recurrentWeights, seen[0]->recurrentWeights);
}

TEST(AmpModelCache, PassesErrorsOn)
{
    static const std::string broken = R"({"state_dict": {}})";
    const LoadResult<LstmWeights> loaded = loadAmpModel(broken, 32);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("is missing"), std::string::npos) << loaded.error;
}

} // namespace
} // namespace kit::neural
