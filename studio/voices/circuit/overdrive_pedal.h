#pragma once
// Mid-pushing diode overdrive in front of the amp, at the fine rate. An op-amp stage amplifies only
// what lies above its low cut (the lows pass at unity gain, which keeps palm mutes tight), a
// feedback capacitor rounds off the highs of the boosted part, and a diode pair in the feedback
// path limits it softly; a tone low-pass, a level and an output coupling follow.
//
//   OverdrivePedal pedal(values, fineRate);
//   double out = pedal.process(inVolts);

#include "filters.h"

namespace voices
{

struct PedalValues
{
    double driveGain = 25.0; // op-amp gain above the low cut
    double lowCutHz = 720.0;
    double feedbackHz = 6000.0; // corner of the feedback capacitor
    double diodeVolts = 0.11;   // scale of the diode pair's soft limit
    double toneHz = 1800.0;
    double level = 1.2;
    double outputLowCutHz = 20.0;
};

class OverdrivePedal
{
public:
    OverdrivePedal(const PedalValues& values, double fineRate);

    double process(double inVolts);

private:
    PedalValues v;
    OnePoleHighPass lowCut;
    OnePoleLowPass feedbackCap, tone;
    OnePoleHighPass outputCoupling;
};

} // namespace voices
