/*
 * Computes the filter coefficients and runs two eight-channel banks in series. Each design
 * function limits the frequency, works out its terms in double and passes them to set(), which
 * divides by a0 and stores floats without touching the filter's past samples. The series run
 * copies the banks' states into local vectors, filters row by row, and writes the states back at
 * the end.
 */
#include "dsp/reverb/ReverbBiquad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tw
{
namespace
{
// Kept clear of 0 and of half the sample rate, where the designs divide by zero.
constexpr double lowestNormalisedFrequency = 1.0e-6;
constexpr double highestNormalisedFrequency = 0.4999;

double angularFrequency(double normalisedFrequency) noexcept
{
    // std::clamp hands a NaN back, as both of its comparisons are false, so NaN is caught
    // afterwards and takes the lowest frequency. 1 kHz at 48 kHz gives f = 0.0208 and about 0.131
    // radians a sample.
    const auto f = std::clamp(normalisedFrequency, lowestNormalisedFrequency, highestNormalisedFrequency);
    return 2.0 * std::numbers::pi * (std::isnan(f) ? lowestNormalisedFrequency : f);
}

// The shelves' alpha factor for bandwidth constant k at the angular frequency w (radians a sample).
double shelfFactor(double w, double bandwidthConstant) noexcept
{
    const auto f = w / (2.0 * std::numbers::pi);
    // (1 + cos w) / sin w equals 1 / tan(w / 2), so t is tan(pi f k) / tan(pi f), close to k at
    // low frequencies. With k = 0.5 the result there is about 1 - 0.25 = 0.75. It is positive for
    // k between 0 and 1 and falls to 0 at k = 1, which would leave the shelf no damping.
    const auto t = std::tan(std::numbers::pi * f * bandwidthConstant) * (1.0 + std::cos(w)) / std::sin(w);
    return 0.5 / t - t / 2.0;
}
} // namespace

namespace
{
// Eight lanes as two vectors of four, so that a bank's state stays in registers across samples. The
// arithmetic is lane-wise, in the order of ReverbBiquad::process, so each lane's result is the same to
// the bit.
typedef float FourLanes __attribute__((vector_size(16)));
// Two vectors for eight lanes. The lane count must stay a multiple of four, or the division would
// drop the remainder.
constexpr std::size_t halves = ReverbBiquadBank::lanes / 4;

struct EightLanes
{
    FourLanes half[halves];

    static EightLanes from(const ReverbBiquadBank::Lanes& lanes) noexcept
    {
        EightLanes v;
        // memcpy because an array of floats need not have the 16-byte alignment that a vector
        // access expects.
        std::memcpy(v.half, lanes.data(), sizeof(v.half));
        return v;
    }
    void to(ReverbBiquadBank::Lanes& lanes) const noexcept { std::memcpy(lanes.data(), half, sizeof(half)); }
};

// Working copy of a bank's state for one run. The coefficients are read through a reference, but
// the bank's own state goes stale until storeTo() is called.
struct BankInRegisters
{
    const ReverbBiquad& d;
    EightLanes x1, x2, y1, y2;

    explicit BankInRegisters(const ReverbBiquadBank& bank) noexcept
        : d(bank.design),
          x1(EightLanes::from(bank.x1)),
          x2(EightLanes::from(bank.x2)),
          y1(EightLanes::from(bank.y1)),
          y2(EightLanes::from(bank.y2))
    {
    }

    void process(EightLanes& v) noexcept
    {
        for (std::size_t h = 0; h < halves; ++h)
        {
            const FourLanes x = v.half[h];
            const FourLanes y =
                d.b0 * x + d.b1 * x1.half[h] + d.b2 * x2.half[h] - d.a1 * y1.half[h] - d.a2 * y2.half[h];
            // The older sample moves on before the newer one replaces it; in the other order both
            // slots would hold the same input.
            x2.half[h] = x1.half[h];
            x1.half[h] = x;
            y2.half[h] = y1.half[h];
            y1.half[h] = y;
            v.half[h] = y;
        }
    }

    void storeTo(ReverbBiquadBank& bank) const noexcept
    {
        x1.to(bank.x1);
        x2.to(bank.x2);
        y1.to(bank.y1);
        y2.to(bank.y2);
    }
};
} // namespace

// The banks must be two different objects: each gets its own copy of the state, so with one bank
// passed twice the second store would overwrite the first. With n = 0 no row is touched and the
// states return unchanged.
void ReverbBiquadBank::processInSeries(ReverbBiquadBank& first, ReverbBiquadBank& second, Lanes* samples,
                                       std::size_t n) noexcept
{
    BankInRegisters a(first), b(second);
    for (std::size_t i = 0; i < n; ++i)
    {
        auto v = EightLanes::from(samples[i]);
        a.process(v);
        b.process(v);
        v.to(samples[i]);
    }
    a.storeTo(first);
    b.storeTo(second);
}

void ReverbBiquad::set(double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept
{
    // Divided in double and rounded once to float. na0 must not be 0.
    b0 = static_cast<float>(nb0 / na0);
    b1 = static_cast<float>(nb1 / na0);
    b2 = static_cast<float>(nb2 / na0);
    a1 = static_cast<float>(na1 / na0);
    a2 = static_cast<float>(na2 / na0);
}

void ReverbBiquad::designHighPass(double normalisedFrequency) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    // The cookbook's alpha is sin w / (2Q), which at Q 0.5 is just sin w. At f = 0.25 the stored b
    // values come to 0.25, -0.5 and 0.25: their sum is 0, so a constant input dies away, while
    // half the sample rate passes at gain 1.
    const auto alpha = std::sin(w);
    set((1.0 + cosW) / 2.0, -(1.0 + cosW), (1.0 + cosW) / 2.0, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
}

void ReverbBiquad::designLowPass(double normalisedFrequency) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    // Same poles as the high-pass. At f = 0.25 the b values are 0.25, 0.5 and 0.25, giving gain 1
    // for a constant input and 0 at half the sample rate.
    const auto alpha = std::sin(w);
    set((1.0 - cosW) / 2.0, 1.0 - cosW, (1.0 - cosW) / 2.0, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
}

void ReverbBiquad::designLowShelf(double normalisedFrequency, double a, double bandwidthConstant) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    const auto alpha = std::sin(w) * shelfFactor(w, bandwidthConstant);
    // a must not be negative, or the root is NaN. For a constant input the b terms sum to a
    // squared times the sum of the a terms, so a = 2 gives a gain of 4, about +12 dB; a = 1 makes
    // both sets equal and the signal passes unchanged.
    const auto twoRootAAlpha = 2.0 * std::sqrt(a) * alpha;
    set(a * ((a + 1.0) - (a - 1.0) * cosW + twoRootAAlpha), 2.0 * a * ((a - 1.0) - (a + 1.0) * cosW),
        a * ((a + 1.0) - (a - 1.0) * cosW - twoRootAAlpha), (a + 1.0) + (a - 1.0) * cosW + twoRootAAlpha,
        -2.0 * ((a - 1.0) + (a + 1.0) * cosW), (a + 1.0) + (a - 1.0) * cosW - twoRootAAlpha);
}

void ReverbBiquad::designHighShelf(double normalisedFrequency, double a, double bandwidthConstant) noexcept
{
    const auto w = angularFrequency(normalisedFrequency);
    const auto cosW = std::cos(w);
    const auto alpha = std::sin(w) * shelfFactor(w, bandwidthConstant);
    // The low shelf mirrored: cosW and the middle terms change sign, so the gain of a squared
    // applies at the top and a constant input keeps gain 1. With a = 0.5 the top falls to 0.25,
    // about -12 dB.
    const auto twoRootAAlpha = 2.0 * std::sqrt(a) * alpha;
    set(a * ((a + 1.0) + (a - 1.0) * cosW + twoRootAAlpha), -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW),
        a * ((a + 1.0) + (a - 1.0) * cosW - twoRootAAlpha), (a + 1.0) - (a - 1.0) * cosW + twoRootAAlpha,
        2.0 * ((a - 1.0) - (a + 1.0) * cosW), (a + 1.0) - (a - 1.0) * cosW - twoRootAAlpha);
}
} // namespace tw
