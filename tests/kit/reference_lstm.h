/*
 * Provides the slow but plain yardstick for an LSTM with two inputs, signal and knob, and one
 * output. TorchLstm draws the weights and turns them into model text, so a loader and the
 * reference can start from the same numbers. ReferenceLstm copies those weights and runs one
 * sample for each step() call, carrying the cell and hidden state over to the next. Samples must
 * therefore be fed in order, and a fresh run needs a new object.
 */
#pragma once

// A double-precision LSTM written straight from PyTorch's cell equations, with seeded random
// weights in PyTorch's tensor layout, and the amp model text those tensors make.

#include <nlohmann/json.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace kit::test
{

struct TorchLstm
{
    int hidden = 0;
    // Column 0 weighs the signal and column 1 the knob, the order in which step() reads them.
    std::vector<std::vector<double>> weightIh; // 4H x 2, gate blocks i, f, g, o
    std::vector<std::vector<double>> weightHh; // 4H x H
    std::vector<double> biasIh, biasHh;        // 4H
    std::vector<double> linWeight;             // H
    double linBias = 0.0;

    // Ranges wide enough to drive gates into saturation, recurrent weights as PyTorch initialises them.
    static TorchLstm random(int hidden, unsigned seed)
    {
        // All weights come from this one generator, so the order of the draws is part of the
        // result: moving or adding one changes every weight drawn after it for the same seed.
        std::mt19937 generator(seed);
        auto uniform = [&](double limit) { return std::uniform_real_distribution<double>(-limit, limit)(generator); };
        const double recurrentLimit = 1.0 / std::sqrt(static_cast<double>(hidden));
        TorchLstm lstm;
        lstm.hidden = hidden;
        for (int row = 0; row < 4 * hidden; ++row)
        {
            lstm.weightIh.push_back({uniform(2.0), uniform(2.0)});
            std::vector<double> recurrent;
            for (int k = 0; k < hidden; ++k)
                recurrent.push_back(uniform(recurrentLimit));
            lstm.weightHh.push_back(recurrent);
            lstm.biasIh.push_back(uniform(1.0));
            lstm.biasHh.push_back(uniform(1.0));
        }
        for (int k = 0; k < hidden; ++k)
            lstm.linWeight.push_back(uniform(0.5));
        lstm.linBias = uniform(0.5);
        return lstm;
    }

    nlohmann::json stateDict() const
    {
        // The inner braces around linWeight and linBias add a dimension: the output weights become
        // a 1 x H matrix and the bias an array of one number, the shapes of a PyTorch linear layer
        // with one output.
        return {{"rec.weight_ih_l0", weightIh}, {"rec.weight_hh_l0", weightHh}, {"rec.bias_ih_l0", biasIh},
                {"rec.bias_hh_l0", biasHh},     {"lin.weight", {linWeight}},    {"lin.bias", {linBias}}};
    }

    std::string modelText() const
    {
        return nlohmann::json{{"model_data", {{"unit_type", "LSTM"}, {"hidden_size", hidden}}},
                              {"state_dict", stateDict()}}
            .dump();
    }
};

class ReferenceLstm
{
public:
    // Both states start at zero. hidden_ takes its size from cell_, which works because cell_ is
    // declared first and so is initialised first.
    explicit ReferenceLstm(const TorchLstm& weights)
        : w_(weights), cell_(static_cast<std::size_t>(weights.hidden)), hidden_(cell_.size())
    {
    }

    double step(double signal, double knob)
    {
        const int units = w_.hidden;
        std::vector<double> gates(static_cast<std::size_t>(4 * units));
        // All gate sums are finished before any unit is updated, since they need the previous
        // sample's hidden_, which the loop further down overwrites.
        for (std::size_t row = 0; row < gates.size(); ++row)
        {
            double sum = w_.biasIh[row] + w_.biasHh[row] + w_.weightIh[row][0] * signal + w_.weightIh[row][1] * knob;
            for (std::size_t k = 0; k < hidden_.size(); ++k)
                sum += w_.weightHh[row][k] * hidden_[k];
            gates[row] = sum;
        }
        auto sigmoid = [](double x) { return 1.0 / (1.0 + std::exp(-x)); };
        double out = w_.linBias;
        for (std::size_t u = 0; u < hidden_.size(); ++u)
        {
            const std::size_t h = hidden_.size();
            // The four gates of unit u lie H rows apart: with H = 48, unit 5 reads rows 5, 53, 101
            // and 149.
            const double input = sigmoid(gates[u]), forget = sigmoid(gates[h + u]);
            const double candidate = std::tanh(gates[2 * h + u]), output = sigmoid(gates[3 * h + u]);
            // The cell comes first because the hidden value is taken from the new cell, and the
            // output in turn from the new hidden value.
            cell_[u] = forget * cell_[u] + input * candidate;
            hidden_[u] = output * std::tanh(cell_[u]);
            out += w_.linWeight[u] * hidden_[u];
        }
        return out;
    }

private:
    TorchLstm w_;
    std::vector<double> cell_, hidden_;
};

} // namespace kit::test
