#pragma once

// AntiAliasingFilter: the fourth-order Butterworth low-pass that guards each end of a bucket-brigade
// line, as two second-order sections (Q = 1 / (2 cos(pi/8)) and 1 / (2 cos(3 pi/8))) designed by the
// prewarped bilinear transform, so the response is exactly -3 dB at the cutoff and never rises
// above 0 dB. Each section runs in transposed direct form II.
//
//   design(cutoff Hz, rate Hz)  keeps the state; the cutoff is limited as firstOrderLowPass limits it.
//   processSample(x), reset()
//
// Any thread; allocates nothing.

#include "kit/signal/bbd/first_order_filter.h"

#include <array>

namespace kit::signal
{

class AntiAliasingFilter
{
public:
    void design(double cutoffHz, double sampleRate) noexcept
    {
        const double k = prewarpedTangent(cutoffHz, sampleRate);
        for (std::size_t s = 0; s < sections_.size(); ++s)
            sections_[s].design(k, sectionQ[s]);
    }

    float processSample(float x) noexcept
    {
        for (auto& section : sections_)
            x = section.processSample(x);
        return x;
    }

    void reset() noexcept
    {
        for (auto& section : sections_)
            section.reset();
    }

private:
    static constexpr std::array<double, 2> sectionQ{0.54119610014619698, 1.3065629648763766};

    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;

        // k = tan(wc / (2 rate)): the bilinear image of wc^2 / (s^2 + s wc / q + wc^2).
        void design(double k, double q) noexcept
        {
            const double k2 = k * k;
            const double norm = 1.0 / (1.0 + k / q + k2);
            b0 = static_cast<float>(k2 * norm);
            b1 = 2.0f * b0;
            b2 = b0;
            a1 = static_cast<float>(2.0 * (k2 - 1.0) * norm);
            a2 = static_cast<float>((1.0 - k / q + k2) * norm);
        }

        float processSample(float x) noexcept
        {
            const float y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }

        void reset() noexcept { z1 = z2 = 0.0f; }
    };

    std::array<Section, 2> sections_;
};

} // namespace kit::signal
