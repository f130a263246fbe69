// The trainer's back-propagation against central finite differences of the same loss, in double
// precision, on a small network over a short window with a carried-in state.

#include "lstm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using voices::Lstm;
using voices::LstmGradient;
using voices::LstmState;
using voices::LstmWindow;

constexpr int units = 5;
constexpr int streams = 2;
constexpr int steps = 12;

struct Fixture
{
    Fixture() : net(units), start(streams, units)
    {
        net.initialise(3);
        std::mt19937 random(11);
        std::normal_distribution<double> normal(0.0, 0.3);
        for (int i = 0; i < steps * streams; ++i)
        {
            signal.push_back(normal(random));
            knob.push_back(0.5 + 0.4 * std::sin(i * 0.7));
            target.push_back(normal(random));
        }
        for (Eigen::Index i = 0; i < start.hidden.size(); ++i)
        {
            start.hidden.data()[i] = normal(random);
            start.cell.data()[i] = normal(random);
        }
    }

    // Sum of squared errors over the window from the fixed start state.
    double loss(const Lstm<double>& n) const
    {
        LstmWindow<double> window(units, streams, steps);
        LstmState<double> state = start;
        const std::vector<double>& y = window.forward(n, signal.data(), knob.data(), state);
        double sum = 0.0;
        for (size_t i = 0; i < y.size(); ++i)
            sum += (y[i] - target[i]) * (y[i] - target[i]);
        return sum;
    }

    Lstm<double> net;
    LstmState<double> start;
    std::vector<double> signal, knob, target;
};

TEST(LstmGradient, MatchesFiniteDifferencesForEveryParameter)
{
    Fixture f;
    LstmWindow<double> window(units, streams, steps);
    LstmState<double> state = f.start;
    const std::vector<double> y = window.forward(f.net, f.signal.data(), f.knob.data(), state);
    std::vector<double> dy(y.size());
    for (size_t i = 0; i < y.size(); ++i)
        dy[i] = 2.0 * (y[i] - f.target[i]);
    LstmGradient<double> gradient(units);
    window.backward(f.net, dy.data(), gradient);

    constexpr double step = 1e-6;
    auto numeric = [&](double& parameter)
    {
        const double kept = parameter;
        parameter = kept + step;
        const double up = f.loss(f.net);
        parameter = kept - step;
        const double down = f.loss(f.net);
        parameter = kept;
        return (up - down) / (2.0 * step);
    };
    for (Eigen::Index r = 0; r < f.net.weights.rows(); ++r)
        for (Eigen::Index c = 0; c < f.net.weights.cols(); ++c)
            EXPECT_NEAR(gradient.weights(r, c), numeric(f.net.weights(r, c)), 1e-6) << "weight " << r << "," << c;
    for (Eigen::Index c = 0; c < f.net.output.cols(); ++c)
        EXPECT_NEAR(gradient.output(c), numeric(f.net.output(c)), 1e-6) << "output " << c;
    EXPECT_NEAR(gradient.outputBias, numeric(f.net.outputBias), 1e-6);
}

TEST(LstmExport, RawInputsGiveTheSameOutputAsTheTrainingForm)
{
    // The exported network, fed the engine's raw signal and knob, must equal the training form fed
    // its scaled and centred inputs; and importing the export must give the training form back.
    Fixture f;
    const auto exported = f.net.exported();
    const double x = 0.037, k = 0.8;
    Eigen::VectorXd gatesRaw = exported.recurrentWeights.transpose() * Eigen::VectorXd::Zero(units);
    gatesRaw += x * exported.inputWeights.row(0).transpose() + k * exported.inputWeights.row(1).transpose() +
                exported.bias.transpose();
    const Eigen::VectorXd gatesTraining =
        (voices::signalInputScale * x * f.net.weights.row(f.net.signalRow()) +
         (2.0 * k - 1.0) * f.net.weights.row(f.net.knobRow()) + f.net.weights.row(f.net.biasRow()))
            .transpose();
    EXPECT_LT((gatesRaw - gatesTraining).cwiseAbs().maxCoeff(), 1e-12);

    Lstm<double> back(units);
    back.import(exported);
    EXPECT_LT((back.weights - f.net.weights).cwiseAbs().maxCoeff(), 1e-12);
}
} // namespace

// A network held to rest at zero stays exactly at its zero state on silence, whatever the knob,
// while the same network unheld drifts away from it.
TEST(LstmRestAtZero, ZeroStateStaysPutOnSilenceAtEveryKnob)
{
    Lstm<double> held(units), unheld(units);
    held.initialise(5);
    unheld.initialise(5);
    held.restAtZero();
    const std::vector<double> silence(steps * streams, 0.0);
    for (double k : {0.0, 0.5, 1.0})
    {
        const std::vector<double> knob(steps * streams, k);
        LstmWindow<double> window(units, streams, steps);
        LstmState<double> heldState(streams, units), unheldState(streams, units);
        window.forward(held, silence.data(), knob.data(), heldState);
        EXPECT_EQ(heldState.cell.cwiseAbs().maxCoeff(), 0.0) << "knob " << k;
        EXPECT_EQ(heldState.hidden.cwiseAbs().maxCoeff(), 0.0) << "knob " << k;
        window.forward(unheld, silence.data(), knob.data(), unheldState);
        EXPECT_GT(unheldState.cell.cwiseAbs().maxCoeff(), 1e-3) << "knob " << k;
    }
}
