#pragma once
// The products' processing latency in samples at the common sample rates (the amplifier's rate
// conversion to 96 kHz and back); 0 at any other rate.
namespace tonedial
{
int amplifierLatencyForRate(double sampleRate) noexcept;
} // namespace tonedial
