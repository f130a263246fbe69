#pragma once
// The cab drive's shipped tuning, the same in every product: its drive and output boost in dB, and
// the share of the driven signal in the mix (held as the float the tuning was made with).
namespace tonedial::cabDriveTuning
{
inline constexpr double driveDb = 22.0;
inline constexpr double amount = static_cast<double>(0.32f);
inline constexpr double outBoostDb = 3.0;
} // namespace tonedial::cabDriveTuning
