#pragma once
// Small measurements shared by the delay's tests.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace delay_test
{
// Index of the largest magnitude in [begin, end).
inline std::size_t peakIndex(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    std::size_t best = begin;
    for (std::size_t i = begin; i < end && i < x.size(); ++i)
        if (std::abs(x[i]) > std::abs(x[best]))
            best = i;
    return best;
}

inline double peakIn(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    return std::abs(static_cast<double>(x[peakIndex(x, begin, end)]));
}

// First moment of [begin, end): the group delay at low frequencies of a response that does not
// change sign much.
inline double centroid(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double sum = 0.0, moment = 0.0;
    for (std::size_t i = begin; i < end && i < x.size(); ++i)
    {
        sum += x[i];
        moment += x[i] * static_cast<double>(i);
    }
    return moment / sum;
}

// Frequency from the rising zero crossings in [begin, end), interpolated between samples.
inline double crossingFrequency(const std::vector<float>& x, std::size_t begin, std::size_t end, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int count = 0;
    for (std::size_t i = begin + 1; i < end && i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double at = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++count;
        }
    }
    return count > 1 ? (count - 1) * sampleRate / (last - first) : 0.0;
}

inline double rms(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

inline double largestStep(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double step = 0.0;
    for (std::size_t i = begin + 1; i < end; ++i)
        step = std::max(step, std::abs(static_cast<double>(x[i]) - x[i - 1]));
    return step;
}

inline float sine(double hz, double sampleRate, std::size_t i, float amplitude = 0.5f)
{
    return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate));
}
} // namespace delay_test
