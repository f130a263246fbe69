#include "overdrive_pedal.h"

#include <cmath>

namespace voices
{

OverdrivePedal::OverdrivePedal(const PedalValues& values, double fineRate)
    : v(values),
      lowCut(values.lowCutHz, fineRate),
      feedbackCap(values.feedbackHz, fineRate),
      tone(values.toneHz, fineRate),
      outputCoupling(values.outputLowCutHz, fineRate)
{
}

double OverdrivePedal::process(double inVolts)
{
    const double boosted = feedbackCap.process(v.driveGain * lowCut.process(inVolts));
    // Diodes in the feedback path: the boosted part grows logarithmically once they conduct.
    const double limited = v.diodeVolts * std::asinh(boosted / v.diodeVolts);
    return outputCoupling.process(v.level * tone.process(inVolts + limited));
}

} // namespace voices
