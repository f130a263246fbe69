#include "tools/tuner/TunerEngine.h"

#include <cmath>

namespace
{
// Pass band up to 0.2 of the input rate, stop band from 0.25 (the decimated Nyquist frequency).
constexpr double cutoffOfRate = 0.225;
constexpr double pi = 3.14159265358979323846;
} // namespace

// A Blackman-windowed sinc, normalised to unit gain at DC.
TunerEngine::TunerEngine()
{
    constexpr int half = decimationTaps / 2;
    double sum = 0.0;
    for (int i = 0; i < decimationTaps; ++i)
    {
        const int n = i - half;
        const double sinc = n == 0 ? 2.0 * cutoffOfRate : std::sin(2.0 * pi * cutoffOfRate * n) / (pi * n);
        const double phase = 2.0 * pi * i / (decimationTaps - 1);
        const double blackman = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        lowPass[(size_t)i] = static_cast<float>(sinc * blackman);
        sum += sinc * blackman;
    }
    for (auto& tap : lowPass)
        tap = static_cast<float>(tap / sum);
}

// Near the FIFO's ends the taps that fall outside are left out and the rest rescaled to unit gain.
void TunerEngine::takeWindow() noexcept
{
    constexpr int half = decimationTaps / 2;
    for (int k = 0; k < windowSize; ++k)
    {
        const int centre = 2 * k;
        float acc = 0.0f, gain = 0.0f;
        for (int i = 0; i < decimationTaps; ++i)
        {
            const int index = centre + i - half;
            if (index < 0 || index >= fifoSize)
                continue;
            acc += lowPass[(size_t)i] * fifo[(size_t)index];
            gain += lowPass[(size_t)i];
        }
        window[(size_t)k] = acc / gain;
    }
}
