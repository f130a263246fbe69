#pragma once
// First-order sections used throughout the circuit, at the fine rate. Impulse-invariant one-poles:
// cheap, unconditionally stable, and accurate far below the fine Nyquist frequency.

#include <cmath>
#include <numbers>

namespace voices
{

class OnePoleLowPass
{
public:
    OnePoleLowPass(double hz, double fineRate) : coefficient(1.0 - std::exp(-2.0 * std::numbers::pi * hz / fineRate)) {}
    double process(double x) { return state += coefficient * (x - state); }
    double value() const { return state; }

private:
    double coefficient;
    double state = 0.0;
};

class OnePoleHighPass
{
public:
    OnePoleHighPass(double hz, double fineRate) : lowPass(hz, fineRate) {}
    double process(double x) { return x - lowPass.process(x); }

private:
    OnePoleLowPass lowPass;
};

// x / sqrt(1 + x^2): a smooth limiter to +-1 with unit slope at 0.
inline double softLimit(double x)
{
    return x / std::sqrt(1.0 + x * x);
}

// Smooth max(x, 0) with a knee of the given width.
inline double softRectify(double x, double knee)
{
    return 0.5 * (x + std::sqrt(x * x + knee * knee));
}

} // namespace voices
