/*
 * Converts a trained network between its in-memory export and the JSON text the plug-ins embed.
 * Writing builds the text by hand, one append helper on top of another, while reading goes through
 * the JSON library and fills the same export structure. Both directions swap the indices: the file
 * has one row per gate, memory has one column per gate. A change to the layout in one direction
 * needs the matching change in the other.
 */
#include "model_json.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace voices
{

namespace
{
constexpr int engineSampleRate = 96000;

void appendNumber(std::string& out, double value)
{
    // Seven significant digits with sign, point and exponent, such as -1.234567e-05, fit well
    // within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    out += text;
}

template <typename Row>
void appendRow(std::string& out, const Row& row)
{
    out += '[';
    for (Eigen::Index i = 0; i < row.size(); ++i)
    {
        if (i)
            out += ',';
        appendNumber(out, row(i));
    }
    out += ']';
}

// Rows of a matrix given by a callback (row index, column index) -> value.
template <typename At>
void appendMatrix(std::string& out, int rows, int columns, At at)
{
    out += '[';
    for (int r = 0; r < rows; ++r)
    {
        if (r)
            out += ',';
        out += '[';
        for (int c = 0; c < columns; ++c)
        {
            if (c)
                out += ',';
            appendNumber(out, at(r, c));
        }
        out += ']';
    }
    out += ']';
}
} // namespace

std::string modelJson(const Lstm<float>::Exported& e, int units)
{
    // Each unit has four gate blocks, so 48 units give 192 rows in both weight matrices and 192
    // biases.
    const int gates = 4 * units;
    std::string out = "{\"model_data\":{\"model\":\"SimpleRNN\",\"input_size\":2,\"skip\":0,\"output_size\":1,"
                      "\"unit_type\":\"LSTM\",\"num_layers\":1,\"hidden_size\":" +
                      std::to_string(units) + ",\"bias_fl\":true,\"sample_rate\":" + std::to_string(engineSampleRate) +
                      ",\"parameters\":[\"gain\"]},\"state_dict\":{";
    out += "\"rec.weight_ih_l0\":";
    appendMatrix(out, gates, 2, [&](int r, int c) { return e.inputWeights(c, r); });
    out += ",\"rec.weight_hh_l0\":";
    appendMatrix(out, gates, units, [&](int r, int c) { return e.recurrentWeights(c, r); });
    // The engine adds the two biases; all of it goes in the first.
    out += ",\"rec.bias_ih_l0\":";
    appendRow(out, e.bias);
    out += ",\"rec.bias_hh_l0\":";
    appendRow(out, RowVector<double>::Zero(gates));
    // The extra bracket makes the output weights a matrix of one row, which the parser reads back
    // with at(0).
    out += ",\"lin.weight\":[";
    appendRow(out, e.output);
    out += "],\"lin.bias\":[";
    appendNumber(out, e.outputBias);
    out += "]}}\n";
    return out;
}

Lstm<float>::Exported parseModelJson(const std::string& text, int& units)
{
    const nlohmann::json json = nlohmann::json::parse(text);
    const auto& state = json.at("state_dict");
    const auto& ih = state.at("rec.weight_ih_l0");
    const auto& hh = state.at("rec.weight_hh_l0");
    const int gates = static_cast<int>(ih.size());
    units = gates / 4;
    // The division rounds down, so 10 rows give 2 units and fail because 4 * 2 is not 10. Fewer
    // than 4 rows give 0 units and fail too.
    if (gates != 4 * units || units == 0 || static_cast<int>(hh.size()) != gates ||
        static_cast<int>(state.at("lin.weight").at(0).size()) != units)
        throw std::runtime_error("model file: shapes do not agree");
    Lstm<float>::Exported e;
    e.inputWeights.resize(2, gates);
    e.recurrentWeights.resize(units, gates);
    e.bias.resize(gates);
    e.output.resize(units);
    for (int r = 0; r < gates; ++r)
    {
        for (int c = 0; c < 2; ++c)
            e.inputWeights(c, r) = ih.at(static_cast<size_t>(r)).at(static_cast<size_t>(c)).get<double>();
        for (int c = 0; c < units; ++c)
            e.recurrentWeights(c, r) = hh.at(static_cast<size_t>(r)).at(static_cast<size_t>(c)).get<double>();
        // Adding both vectors restores the single bias that was written beside zeros, and also
        // accepts a file that splits the bias between the two.
        e.bias(r) = state.at("rec.bias_ih_l0").at(static_cast<size_t>(r)).get<double>() +
                    state.at("rec.bias_hh_l0").at(static_cast<size_t>(r)).get<double>();
    }
    for (int c = 0; c < units; ++c)
        e.output(c) = state.at("lin.weight").at(0).at(static_cast<size_t>(c)).get<double>();
    e.outputBias = state.at("lin.bias").at(0).get<double>();
    return e;
}

} // namespace voices
