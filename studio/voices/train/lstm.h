#pragma once
// The network the engine runs (one LSTM layer of H units, two inputs, a dense output), in the form
// the trainer optimises, with exact back-propagation through time over a window.
//
// Training form: the unit's input row is z = [h(t-1), inputScale * x, 2 * knob - 1, 1] and one
// matrix `weights` (H + 3 rows, 4H columns, gate blocks input, forget, cell, output) maps it to the
// gate pre-activations. Scaling the signal up and centring the knob keep the optimiser's steps even;
// `exported()` folds both back so the file takes the engine's raw inputs.
//
//   Lstm<float> net(48);                       // zero weights; initialise() for a fresh start
//   LstmWindow<float> window(net, streams, 1024);
//   window.forward(net, signal, knob, startState);   // [t * streams + s] layout
//   window.backward(net, outputGradient, gradient);  // accumulates into gradient
//
// Not thread-safe: one window object per thread; several threads may read one Lstm.

#include "row_product.h"

#include <Eigen/Dense>

#include <cmath>
#include <random>
#include <vector>

namespace voices
{

template <typename Scalar>
using RowMatrix = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
template <typename Scalar>
using RowVector = Eigen::Matrix<Scalar, 1, Eigen::Dynamic>;

constexpr double signalInputScale = 8.0;

template <typename Scalar>
struct Lstm
{
    explicit Lstm(int unitCount)
        : units(unitCount),
          weights(RowMatrix<Scalar>::Zero(unitCount + 3, 4 * unitCount)),
          output(RowVector<Scalar>::Zero(unitCount)),
          outputBias(0)
    {
    }

    int units;
    RowMatrix<Scalar> weights; // rows: recurrent h (units), signal, knob, bias
    RowVector<Scalar> output;
    Scalar outputBias;

    int signalRow() const { return units; }
    int knobRow() const { return units + 1; }
    int biasRow() const { return units + 2; }

    // Uniform weights of scale 1/sqrt(H); on a third of the units the forget bias is spread over
    // 0..ln(1000) (memories from one sample to about a thousand) and the input bias set to its negative.
    void initialise(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        const double scale = 1.0 / std::sqrt(static_cast<double>(units));
        for (Eigen::Index r = 0; r < weights.rows(); ++r)
            for (Eigen::Index c = 0; c < weights.cols(); ++c)
                weights(r, c) = static_cast<Scalar>(uniform(random) * scale);
        for (Eigen::Index c = 0; c < output.cols(); ++c)
            output(c) = static_cast<Scalar>(uniform(random) * scale);
        const int spread = units / 3;
        for (int j = 0; j < spread; ++j)
        {
            const double bias = std::log(1000.0) * (j + 1) / spread;
            weights(biasRow(), units + j) = static_cast<Scalar>(bias);
            weights(biasRow(), j) = static_cast<Scalar>(-bias);
        }
    }

    // Holds the cell-input gate's bias and knob weights at zero: with no signal and a zero state
    // every cell input is then zero, so the zero state is where the network rests at any knob.
    void restAtZero()
    {
        weights.row(biasRow()).segment(2 * units, units).setZero();
        weights.row(knobRow()).segment(2 * units, units).setZero();
    }

    // The same network for raw inputs (signal, knob), in the engine's terms: per gate column,
    // input weights for signal and knob, and one bias.
    struct Exported
    {
        RowMatrix<double> inputWeights;     // 2 x 4H
        RowMatrix<double> recurrentWeights; // H x 4H
        RowVector<double> bias;             // 4H
        RowVector<double> output;           // H
        double outputBias;
    };

    Exported exported() const
    {
        Exported e;
        const RowMatrix<double> w = weights.template cast<double>();
        e.inputWeights.resize(2, 4 * units);
        e.inputWeights.row(0) = w.row(signalRow()) * signalInputScale;
        e.inputWeights.row(1) = w.row(knobRow()) * 2.0;
        e.bias = w.row(biasRow()) - w.row(knobRow());
        e.recurrentWeights = w.topRows(units);
        e.output = output.template cast<double>();
        e.outputBias = static_cast<double>(outputBias);
        return e;
    }

    void import(const Exported& e)
    {
        weights.topRows(units) = e.recurrentWeights.template cast<Scalar>();
        weights.row(signalRow()) = (e.inputWeights.row(0) / signalInputScale).template cast<Scalar>();
        weights.row(knobRow()) = (e.inputWeights.row(1) / 2.0).template cast<Scalar>();
        weights.row(biasRow()) = (e.bias + e.inputWeights.row(1) / 2.0).template cast<Scalar>();
        output = e.output.template cast<Scalar>();
        outputBias = static_cast<Scalar>(e.outputBias);
    }
};

template <typename Scalar>
struct LstmGradient
{
    explicit LstmGradient(int units)
        : weights(RowMatrix<Scalar>::Zero(units + 3, 4 * units)), output(RowVector<Scalar>::Zero(units)), outputBias(0)
    {
    }
    void setZero()
    {
        weights.setZero();
        output.setZero();
        outputBias = 0;
    }
    RowMatrix<Scalar> weights;
    RowVector<Scalar> output;
    Scalar outputBias;
};

// Hidden and cell state of a batch of streams, one row each.
template <typename Scalar>
struct LstmState
{
    LstmState(int streams, int units)
        : hidden(RowMatrix<Scalar>::Zero(streams, units)), cell(RowMatrix<Scalar>::Zero(streams, units))
    {
    }
    RowMatrix<Scalar> hidden, cell;
};

template <typename Scalar>
class LstmWindow
{
public:
    LstmWindow(int units, int streams, int windowSteps)
        : h(units),
          b(streams),
          steps(windowSteps),
          inputs(windowSteps * streams, units + 3),
          gates(windowSteps * streams, 4 * units),
          cells(windowSteps * streams, units),
          cellTanh(windowSteps * streams, units),
          previousCell(streams, units),
          outputs(static_cast<size_t>(windowSteps * streams))
    {
    }

    // Runs `steps` samples from `state`, which it advances. signal[t * streams + s] and knob likewise.
    // Returns the outputs in the same layout.
    const std::vector<Scalar>& forward(const Lstm<Scalar>& net, const Scalar* signal, const Scalar* knob,
                                       LstmState<Scalar>& state)
    {
        previousCell = state.cell;
        for (int t = 0; t < steps; ++t)
        {
            auto z = inputs.middleRows(t * b, b);
            z.leftCols(h) = state.hidden;
            for (int s = 0; s < b; ++s)
            {
                z(s, h) = static_cast<Scalar>(signalInputScale) * signal[t * b + s];
                z(s, h + 1) = 2 * knob[t * b + s] - 1;
                z(s, h + 2) = 1;
            }
            auto g = gates.middleRows(t * b, b);
            multiplyRows(z.data(), net.weights.data(), g.data(), b, h + 3, 4 * h);
            // Sigmoids as 0.5 * tanh(0.5 x) + 0.5: one vectorised kernel for all four gates.
            g.leftCols(2 * h).array() = (g.leftCols(2 * h).array() * Scalar(0.5)).tanh() * Scalar(0.5) + Scalar(0.5);
            g.middleCols(2 * h, h).array() = g.middleCols(2 * h, h).array().tanh();
            g.rightCols(h).array() = (g.rightCols(h).array() * Scalar(0.5)).tanh() * Scalar(0.5) + Scalar(0.5);
            auto c = cells.middleRows(t * b, b);
            c = g.middleCols(h, h).cwiseProduct(state.cell) + g.leftCols(h).cwiseProduct(g.middleCols(2 * h, h));
            auto ct = cellTanh.middleRows(t * b, b);
            ct.array() = c.array().tanh();
            state.cell = c;
            state.hidden = g.rightCols(h).cwiseProduct(ct);
            const Eigen::Matrix<Scalar, Eigen::Dynamic, 1> y = state.hidden * net.output.transpose();
            for (int s = 0; s < b; ++s)
                outputs[static_cast<size_t>(t * b + s)] = y(s) + net.outputBias;
        }
        finalHidden = state.hidden;
        return outputs;
    }

    // Back-propagates dLoss/dOutput (same layout as the outputs) through the window just run, adding
    // the parameter gradient. The state entering the window is treated as a constant.
    void backward(const Lstm<Scalar>& net, const Scalar* outputGradient, LstmGradient<Scalar>& gradient)
    {
        RowMatrix<Scalar> dHidden = RowMatrix<Scalar>::Zero(b, h), dCell = RowMatrix<Scalar>::Zero(b, h);
        RowMatrix<Scalar> dGates(steps * b, 4 * h);
        recurrentTransposed = net.weights.topRows(h).transpose();
        const Eigen::Map<const Eigen::Matrix<Scalar, Eigen::Dynamic, 1>> dy(outputGradient, steps * b);
        for (int t = steps - 1; t >= 0; --t)
        {
            auto g = gates.middleRows(t * b, b);
            auto ct = cellTanh.middleRows(t * b, b);
            const auto hidden = g.rightCols(h).cwiseProduct(ct);
            const auto dyt = dy.segment(t * b, b);
            gradient.output.noalias() += dyt.transpose() * hidden;
            gradient.outputBias += dyt.sum();
            dHidden.noalias() += dyt * net.output;

            auto input = g.leftCols(h), forget = g.middleCols(h, h), candidate = g.middleCols(2 * h, h),
                 out = g.rightCols(h);
            const Eigen::Map<const RowMatrix<Scalar>> cellBefore(
                t > 0 ? cells.data() + (t - 1) * b * h : previousCell.data(), b, h);
            dCell.array() += dHidden.array() * out.array() * (1 - ct.array().square());
            auto d = dGates.middleRows(t * b, b);
            d.leftCols(h).array() = dCell.array() * candidate.array() * input.array() * (1 - input.array());
            d.middleCols(h, h).array() = dCell.array() * cellBefore.array() * forget.array() * (1 - forget.array());
            d.middleCols(2 * h, h).array() = dCell.array() * input.array() * (1 - candidate.array().square());
            d.rightCols(h).array() = dHidden.array() * ct.array() * out.array() * (1 - out.array());
            dCell.array() *= forget.array();
            multiplyRows(d.data(), recurrentTransposed.data(), dHidden.data(), b, 4 * h, h);
        }
        gradient.weights.noalias() += inputs.transpose() * dGates;
    }

private:
    static void multiplyRows(const Scalar* in, const Scalar* weights, Scalar* out, int rows, int inner, int columns)
    {
        RowProduct<Scalar>::multiply(in, weights, out, rows, inner, columns);
    }

    int h, b, steps;
    RowMatrix<Scalar> inputs, gates, cells, cellTanh, previousCell, finalHidden, recurrentTransposed;
    std::vector<Scalar> outputs;
};

} // namespace voices
