#pragma once
// The processor's own signal stages around the module graph, as the signal kit provides them: the
// input gate and the line that delays the off state's dry signal by the plug-in's latency.
// Audio thread, after prepare on the preparing thread.
#include "kit/signal/block_delay_line.h"
#include "kit/signal/noise_gate.h"

namespace tw
{
using InputGate = kit::signal::NoiseGate;
using LatencyLine = kit::signal::BlockDelayLine;
} // namespace tw
