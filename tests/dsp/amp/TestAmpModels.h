#pragma once
// Small genuine amp networks for tests: an LSTM of H units with seeded random weights, written in
// the amp-model file format. The texts live for the whole test run, as embedded model texts do
// (the loader caches its parse by the text's address).
#include "dsp/amp/AmpModelData.h"

#include <map>
#include <random>
#include <sstream>
#include <string>

namespace test_models
{
inline void writeMatrix(std::ostringstream& out, std::mt19937& random, int rows, int columns, float scale)
{
    std::uniform_real_distribution<float> weight(-scale, scale);
    out << '[';
    for (int r = 0; r < rows; ++r)
    {
        out << (r > 0 ? "," : "") << '[';
        for (int c = 0; c < columns; ++c)
            out << (c > 0 ? "," : "") << weight(random);
        out << ']';
    }
    out << ']';
}

inline void writeVector(std::ostringstream& out, std::mt19937& random, int size, float scale)
{
    std::uniform_real_distribution<float> weight(-scale, scale);
    out << '[';
    for (int i = 0; i < size; ++i)
        out << (i > 0 ? "," : "") << weight(random);
    out << ']';
}

inline std::string makeAmpModelText(int hidden, unsigned seed)
{
    std::mt19937 random(seed);
    const float scale = 1.0f / std::sqrt(static_cast<float>(hidden));
    std::ostringstream out;
    out.precision(9);
    out << R"({"model_data":{"model":"SimpleRNN","input_size":2,"unit_type":"LSTM","hidden_size":)" << hidden
        << R"(},"state_dict":{"rec.weight_ih_l0":)";
    writeMatrix(out, random, 4 * hidden, 2, 1.5f);
    out << R"(,"rec.weight_hh_l0":)";
    writeMatrix(out, random, 4 * hidden, hidden, scale);
    out << R"(,"rec.bias_ih_l0":)";
    writeVector(out, random, 4 * hidden, 0.2f);
    out << R"(,"rec.bias_hh_l0":)";
    writeVector(out, random, 4 * hidden, 0.2f);
    out << R"(,"lin.weight":)";
    writeMatrix(out, random, 1, hidden, 2.0f * scale);
    out << R"(,"lin.bias":[0.01]}})";
    return out.str();
}

// The text of one network, made once and kept at its address.
inline const std::string& ampModelText(int hidden, unsigned seed)
{
    static std::map<std::pair<int, unsigned>, std::string> texts;
    auto [it, added] = texts.try_emplace({hidden, seed});
    if (added)
        it->second = makeAmpModelText(hidden, seed);
    return it->second;
}

inline AmpModelData makeModel(unsigned seed,
                              TonedialEngineSettings engine = {-16.0f, 8.3f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f})
{
    return {ampModelText(48, seed), ampModelText(32, seed + 1000), engine, {}};
}
} // namespace test_models
