/*
 * Estimates the pitch of one window by comparing it with itself at growing lags. getPitch runs the
 * steps in a fixed order: computeNsdf fills nsdf, findKeyMaxima collects candidate lags from it,
 * and refinePeriod sharpens the chosen one. keyMaxima, periods and heights are filled by
 * appending, so they must be emptied before each window. The work grows with the square of the
 * window's length.
 */
#include "tools/tuner/PitchDetector.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float acceptedHeight = 0.5f; // key maxima below this are not periods
constexpr float chosenShareOfHighest = 0.93f;
constexpr float multipleTolerance = 0.2f; // of a period: how far a multiple's peak may lie from m * period
constexpr float multipleMinHeight = 0.8f; // of the highest: a weaker multiple is noise, not the period
constexpr float refineLagShare = 0.5f;    // multiples up to half the window keep enough overlap
} // namespace

float PitchDetector::getPitch(const float* window, int length, float windowRate)
{
    keyMaxima.clear();
    periods.clear();
    heights.clear();
    computeNsdf(window, length);
    findKeyMaxima(length);

    float highest = std::numeric_limits<float>::lowest();
    for (int tau : keyMaxima)
    {
        const float b = nsdf[(size_t)tau];
        highest = std::max(highest, b);
        if (b <= acceptedHeight)
            continue;
        // Both neighbours exist, because findKeyMaxima yields lags from 1 to length - 2.
        const float a = nsdf[(size_t)tau - 1], c = nsdf[(size_t)tau + 1];
        const float bottom = c + a - 2.0f * b;
        float lag = static_cast<float>(tau), height = b;
        if (bottom != 0.0f)
        {
            // For a = 0.8, b = 0.9, c = 0.85, bottom is -0.15 and delta -0.05: the lag moves by
            // +0.17 and the height rises to about 0.902.
            const float delta = a - c;
            lag += delta / (2.0f * bottom);
            height = b - delta * delta / (8.0f * bottom);
        }
        periods.push_back(lag);
        heights.push_back(height);
        highest = std::max(highest, height);
    }
    if (periods.empty())
        return noPitch;

    const float cutoff = chosenShareOfHighest * highest;
    size_t chosen = 0;
    // The first peak that is high enough wins, not the highest, since multiples of the period peak
    // about as high. With 0.95 at lag 100 and 0.98 at lag 200 the cutoff is 0.911, and lag 100 is
    // chosen.
    for (size_t i = 0; i < heights.size(); ++i)
        if (heights[i] >= cutoff)
        {
            chosen = i;
            break;
        }
    const float frequency = windowRate / refinePeriod(periods[chosen], highest, length);
    return frequency > lowestPitchHz ? frequency : noPitch;
}

float PitchDetector::refinePeriod(float period, float highest, int length) const
{
    float refined = period;
    int bestMultiple = 1;
    for (size_t i = 0; i < periods.size(); ++i)
    {
        const float lag = periods[i];
        const int multiple = static_cast<int>(std::lround(lag / period));
        // The chosen peak itself has multiple 1 and is skipped here. Lags ascend, so a later
        // accepted multiple replaces an earlier one.
        if (multiple <= bestMultiple || lag > refineLagShare * static_cast<float>(length))
            continue;
        if (std::abs(lag - static_cast<float>(multiple) * period) > multipleTolerance * period ||
            heights[i] < multipleMinHeight * highest)
            continue;
        // With period 10.2 and a peak at 100.9, the multiple is 10, the distance from 102 is 1.1
        // (2.04 is allowed), and the period becomes 10.09.
        refined = lag / static_cast<float>(multiple);
        bestMultiple = multiple;
    }
    return refined;
}

void PitchDetector::computeNsdf(const float* x, int length)
{
    nsdf.assign((size_t)length, 0.0f);
    for (int tau = 0; tau < length; ++tau)
    {
        float acf = 0.0f, m = 0.0f;
        for (int i = 0; i < length - tau; ++i)
        {
            acf += x[i] * x[i + tau];
            m += x[i] * x[i] + x[i + tau] * x[i + tau];
        }
        // Both sums cover the same shrinking overlap, which keeps the value between -1 and 1 at
        // any lag; silence gives 0.
        nsdf[(size_t)tau] = m > 0.0f ? 2.0f * acf / m : 0.0f;
    }
}

// Within one positive lobe only its highest local maximum counts; a lobe open at the end counts too.
void PitchDetector::findKeyMaxima(int n)
{
    // The lobe around lag 0 is skipped, as a signal matches itself there without that being a
    // period.
    int pos = 0;
    while (pos < (n - 1) / 3 && nsdf[(size_t)pos] > 0.0f)
        ++pos;
    while (pos < n - 1 && nsdf[(size_t)pos] <= 0.0f)
        ++pos;
    pos = std::max(pos, 1);
    // Zero stands for no maximum yet; the search starts at 1, so it cannot be a real one.
    int current = 0;
    while (pos < n - 1)
    {
        const float v = nsdf[(size_t)pos];
        // Strict on the left and loose on the right, so a flat top of equal samples is taken at
        // its first one.
        if (v > nsdf[(size_t)pos - 1] && v >= nsdf[(size_t)pos + 1] && (current == 0 || v > nsdf[(size_t)current]))
            current = pos;
        ++pos;
        if (pos < n - 1 && nsdf[(size_t)pos] <= 0.0f)
        {
            if (current > 0)
                keyMaxima.push_back(current);
            current = 0;
            while (pos < n - 1 && nsdf[(size_t)pos] <= 0.0f)
                ++pos;
        }
    }
    if (current > 0)
        keyMaxima.push_back(current);
}
