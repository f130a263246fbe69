#pragma once
// Passive three-knob tone stack (treble, bass, middle) with a slope resistor, as a third-order
// filter discretised by the bilinear transform at the fine rate. Its analog transfer function is
// exposed so that the circuit check can compare it with a circuit simulator.
//
//   ToneStack stack(values, fineRate);
//   double out = stack.process(in);     // volts in, volts out (the stack only loses level)

#include <array>

namespace voices
{

struct ToneStackValues
{
    double treblePotOhms = 250e3;
    double bassPotOhms = 1e6;
    double midPotOhms = 25e3;
    double slopeOhms = 47e3;
    double trebleFarads = 470e-12;
    double bassFarads = 22e-9;
    double midFarads = 22e-9;
    // Knob settings as fractions of each pot's resistance (0..1).
    double treble = 0.6;
    double bass = 0.5;
    double mid = 0.5;
};

// H(s) = (b1 s + b2 s^2 + b3 s^3) / (1 + a1 s + a2 s^2 + a3 s^3), s in radians per second.
struct AnalogThirdOrder
{
    std::array<double, 4> numerator;   // b0 (always 0), b1, b2, b3
    std::array<double, 4> denominator; // 1, a1, a2, a3
};

AnalogThirdOrder toneStackResponse(const ToneStackValues& values);

class ToneStack
{
public:
    ToneStack(const ToneStackValues& values, double fineRate);

    double process(double x);

    // Magnitude in dB of the discrete filter at a frequency in Hz (for the circuit check).
    double magnitudeDb(double hz) const;

private:
    std::array<double, 4> b{}, a{}; // normalised so that a[0] = 1
    std::array<double, 3> state{};
    double fineRate;
};

} // namespace voices
