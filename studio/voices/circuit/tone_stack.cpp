/*
 * Turns pot and capacitor values into a third-order digital filter and runs it. The constructor
 * takes the analog response from toneStackResponse, maps it to the fine rate and normalises it;
 * process and magnitudeDb then share those coefficients, and only process changes the state. Knob
 * settings are fixed at construction, so a new setting needs a new ToneStack.
 */
#include "tone_stack.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace voices
{

AnalogThirdOrder toneStackResponse(const ToneStackValues& v)
{
    const double C1 = v.trebleFarads, C2 = v.bassFarads, C3 = v.midFarads;
    const double R1 = v.treblePotOhms, R2 = v.bassPotOhms, R3 = v.midPotOhms, R4 = v.slopeOhms;
    const double t = v.treble, l = v.bass, m = v.mid;

    // Nodal analysis of the stack driven by an ideal source and loaded by nothing.
    const double b1 = t * C1 * R1 + m * C3 * R3 + l * (C1 + C2) * R2 + (C1 + C2) * R3;
    // Here and in b3, a2 and a3, the R3 * R3 terms in m and m * m pair up as m (1 - m): zero at
    // both ends of the middle pot, largest at 0.5.
    const double b2 = t * (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4) - m * m * (C1 * C3 * R3 * R3 + C2 * C3 * R3 * R3) +
                      m * (C1 * C3 * R1 * R3 + C1 * C3 * R3 * R3 + C2 * C3 * R3 * R3) +
                      l * (C1 * C2 * R1 * R2 + C1 * C2 * R2 * R4 + C1 * C3 * R2 * R4) +
                      l * m * (C1 * C3 * R2 * R3 + C2 * C3 * R2 * R3) +
                      (C1 * C2 * R1 * R3 + C1 * C2 * R3 * R4 + C1 * C3 * R3 * R4);
    // With t = 1 this equals a3, so the highest frequencies pass at full level.
    const double b3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                      m * m * (C1 * C2 * C3 * R1 * R3 * R3 + C1 * C2 * C3 * R3 * R3 * R4) +
                      m * (C1 * C2 * C3 * R1 * R3 * R3 + C1 * C2 * C3 * R3 * R3 * R4) +
                      t * C1 * C2 * C3 * R1 * R3 * R4 - t * m * C1 * C2 * C3 * R1 * R3 * R4 +
                      t * l * C1 * C2 * C3 * R1 * R2 * R4;
    // t appears in none of the a terms: the treble knob moves the zeros of the response but never
    // its poles.
    const double a1 = (C1 * R1 + C1 * R3 + C2 * R3 + C2 * R4 + C3 * R4) + m * C3 * R3 + l * (C1 * R2 + C2 * R2);
    const double a2 = m * (C1 * C3 * R1 * R3 - C2 * C3 * R3 * R4 + C1 * C3 * R3 * R3 + C2 * C3 * R3 * R3) +
                      l * m * (C1 * C3 * R2 * R3 + C2 * C3 * R2 * R3) -
                      m * m * (C1 * C3 * R3 * R3 + C2 * C3 * R3 * R3) +
                      l * (C1 * C2 * R2 * R4 + C1 * C2 * R1 * R2 + C1 * C3 * R2 * R4 + C2 * C3 * R2 * R4) +
                      (C1 * C2 * R1 * R4 + C1 * C3 * R1 * R4 + C1 * C2 * R3 * R4 + C1 * C2 * R1 * R3 +
                       C1 * C3 * R3 * R4 + C2 * C3 * R3 * R4);
    const double a3 = l * m * (C1 * C2 * C3 * R1 * R2 * R3 + C1 * C2 * C3 * R2 * R3 * R4) -
                      m * m * (C1 * C2 * C3 * R1 * R3 * R3 + C1 * C2 * C3 * R3 * R3 * R4) +
                      m * (C1 * C2 * C3 * R3 * R3 * R4 + C1 * C2 * C3 * R1 * R3 * R3 - C1 * C2 * C3 * R1 * R3 * R4) +
                      l * C1 * C2 * C3 * R1 * R2 * R4 + C1 * C2 * C3 * R1 * R3 * R4;
    return {{0.0, b1, b2, b3}, {1.0, a1, a2, a3}};
}

ToneStack::ToneStack(const ToneStackValues& values, double rate) : fineRate(rate)
{
    // c has no prewarping, so frequencies shift down slightly: at 768 kHz, the analog response at
    // 20 kHz lands about 45 Hz lower.
    const AnalogThirdOrder h = toneStackResponse(values);
    // Bilinear transform s = c (1 - z^-1) / (1 + z^-1) for a third-order section.
    const double c = 2.0 * fineRate;
    auto transform = [c](const std::array<double, 4>& k)
    {
        const double k0 = k[0], k1 = k[1] * c, k2 = k[2] * c * c, k3 = k[3] * c * c * c;
        // Each row collects one power of z^-1 after multiplying through by (1 + z^-1)^3, a factor
        // that cancels between numerator and denominator. With k[0] = 0 the four results sum to
        // zero, which blocks DC.
        return std::array<double, 4>{k0 + k1 + k2 + k3, 3 * k0 + k1 - k2 - 3 * k3, 3 * k0 - k1 - k2 + 3 * k3,
                                     k0 - k1 + k2 - k3};
    };
    b = transform(h.numerator);
    a = transform(h.denominator);
    // Copied first, because the loop's first pass turns a[0] into 1.
    const double norm = a[0];
    for (int i = 0; i < 4; ++i)
    {
        a[static_cast<size_t>(i)] /= norm;
        b[static_cast<size_t>(i)] /= norm;
    }
}

double ToneStack::process(double x)
{
    // Transposed direct form II.
    const double y = b[0] * x + state[0];
    // Each line reads the next state before it is overwritten, so these updates must stay in this
    // order.
    state[0] = b[1] * x - a[1] * y + state[1];
    state[1] = b[2] * x - a[2] * y + state[2];
    state[2] = b[3] * x - a[3] * y;
    return y;
}

double ToneStack::magnitudeDb(double hz) const
{
    // Evaluates the filter on the unit circle, with power stepping through 1, z^-1, z^-2 and z^-3.
    // At 0 Hz the numerator vanishes apart from rounding, so the result is hugely negative or
    // minus infinity.
    const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / fineRate);
    std::complex<double> num = 0.0, den = 0.0, power = 1.0;
    for (size_t i = 0; i < 4; ++i)
    {
        num += b[i] * power;
        den += a[i] * power;
        power *= zInv;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

} // namespace voices
