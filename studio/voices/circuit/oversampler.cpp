#include "oversampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace voices
{

namespace
{
constexpr double passbandFraction = 0.8; // cutoff as a fraction of the base Nyquist frequency
constexpr double kaiserBeta = 9.0;
} // namespace

Oversampler::Oversampler()
{
    const int length = 2 * halfTaps * factor;
    kernel.resize(static_cast<size_t>(length));
    const double besselNorm = std::cyl_bessel_i(0.0, kaiserBeta);
    for (int i = 0; i < length; ++i)
    {
        const double t = (i - length / 2.0) / factor; // in base-rate samples
        const double w = t / halfTaps;
        const double sinc =
            t == 0.0 ? passbandFraction : std::sin(std::numbers::pi * passbandFraction * t) / (std::numbers::pi * t);
        const double window = std::cyl_bessel_i(0.0, kaiserBeta * std::sqrt(std::max(0.0, 1.0 - w * w))) / besselNorm;
        kernel[static_cast<size_t>(i)] = sinc * window;
    }
}

void Oversampler::process(const std::vector<float>& input, std::vector<float>& output, const FineProcess& fine) const
{
    const long n = static_cast<long>(input.size());
    const long length = static_cast<long>(kernel.size());
    // The interpolator reads halfTaps base samples ahead, so neither filter adds delay; the
    // circuit runs that far past the end so that the last outputs see their full kernel.
    const long fineCount = (n + halfTaps) * factor;
    std::vector<double> fineOut(static_cast<size_t>(fineCount));

    auto inputAt = [&](long i) { return (i >= 0 && i < n) ? static_cast<double>(input[static_cast<size_t>(i)]) : 0.0; };
    for (long m = 0; m < fineCount; ++m)
    {
        // Zero-stuffed interpolation: fine sample m sits at base time m / factor.
        const long phase = m % factor;
        const long base = m / factor;
        double up = 0.0;
        for (long j = phase; j < length; j += factor)
            up += kernel[static_cast<size_t>(j)] * inputAt(base - (j - phase) / factor + halfTaps);
        const long controlIndex = std::clamp(base, 0L, n - 1);
        fineOut[static_cast<size_t>(m)] = fine(static_cast<size_t>(controlIndex), up);
    }

    output.assign(static_cast<size_t>(n), 0.0f);
    for (long i = 0; i < n; ++i)
    {
        const long centre = i * factor;
        double y = 0.0;
        for (long j = 0; j < length; ++j)
        {
            const long k = centre + length / 2 - j;
            if (k >= 0 && k < fineCount)
                y += kernel[static_cast<size_t>(j)] * fineOut[static_cast<size_t>(k)];
        }
        output[static_cast<size_t>(i)] = static_cast<float>(y / factor);
    }
}

} // namespace voices
