/*
 * Looks the rate up in a short table; an unlisted rate, such as 22050 Hz, falls through to 0.
 */
#include "variants/common/AmplifierLatency.h"

#include <cmath>
#include <utility>

namespace tonedial
{
int amplifierLatencyForRate(double sampleRate) noexcept
{
    static constexpr double tolerance = 0.0001;
    static constexpr std::pair<double, int> table[] = {{44100.0, 3}, {48000.0, 3},   {88200.0, 0},
                                                       {96000.0, 0}, {176400.0, 13}, {192000.0, 13}};
    // The match allows 0.0001 Hz of rounding error, so 48000.00005 still gives 3.
    for (const auto& [listed, latency] : table)
        if (std::abs(sampleRate - listed) <= tolerance)
            return latency;
    return 0;
}
} // namespace tonedial
