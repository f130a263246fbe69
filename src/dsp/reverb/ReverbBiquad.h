#pragma once
// ReverbBiquad: the reverb core's second-order filter, direct form I, coefficients already divided by
// a0. A new biquad passes its input unchanged.
//
//   process(x)                 one sample through the filter.
//   clear()                    forgets the filter's past samples; keeps the coefficients.
//   designHighPass(f)          cookbook high-pass at the normalised frequency f (Hz / sample rate), Q 0.5.
//   designLowPass(f)           cookbook low-pass, Q 0.5.
//   designLowShelf(f, A, k)    cookbook low shelf with amplitude A (the shelf's gain is A squared) and
//                              bandwidth constant k.
//   designHighShelf(f, A, k)   the same for the high shelf.
//
// Designs compute in double and store floats; they leave the state as it is, so a filter can be
// redesigned every block under a running signal. Audio thread; allocates nothing.
//
// ReverbBiquadBank: eight channels through one design, their states side by side, so that one
// sample of all eight is one pass of plain lane-wise arithmetic (each lane as ReverbBiquad computes).
//   processInSeries(first, second, samples, n)   n samples of all eight channels (one row a sample)
//                              through one bank and then the other, in place, the states held in
//                              registers over the run; each lane as two calls of process a sample.
#include <array>
#include <cstddef>
namespace tw
{
struct ReverbBiquad
{
    float a1 = 0.0f, a2 = 0.0f, b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

    float process(float x) noexcept
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void clear() noexcept { x1 = x2 = y1 = y2 = 0.0f; }

    void designHighPass(double normalisedFrequency) noexcept;
    void designLowPass(double normalisedFrequency) noexcept;
    void designLowShelf(double normalisedFrequency, double amplitude, double bandwidthConstant) noexcept;
    void designHighShelf(double normalisedFrequency, double amplitude, double bandwidthConstant) noexcept;

private:
    void set(double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept;
};

struct ReverbBiquadBank
{
    static constexpr std::size_t lanes = 8;
    using Lanes = std::array<float, lanes>;

    ReverbBiquad design; // the coefficients; its own state is not used
    Lanes x1{}, x2{}, y1{}, y2{};

    void process(Lanes& x) noexcept
    {
        for (std::size_t k = 0; k < lanes; ++k)
        {
            const float y =
                design.b0 * x[k] + design.b1 * x1[k] + design.b2 * x2[k] - design.a1 * y1[k] - design.a2 * y2[k];
            x2[k] = x1[k];
            x1[k] = x[k];
            y2[k] = y1[k];
            y1[k] = y;
            x[k] = y;
        }
    }
    void clear() noexcept { x1 = x2 = y1 = y2 = Lanes{}; }

    static void processInSeries(ReverbBiquadBank& first, ReverbBiquadBank& second, Lanes* samples,
                                std::size_t n) noexcept;
};
} // namespace tw
