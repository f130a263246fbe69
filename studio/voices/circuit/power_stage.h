#pragma once
// Push-pull power stage at the fine rate: a long-tailed phase inverter, two output valves biased
// class AB that saturate and cut off, grid blocking (their bias shifts with heavy drive), supply sag
// (the swing shrinks while the valves draw current), an output transformer band-pass, and global
// negative feedback whose presence and depth controls take feedback away at high and low
// frequencies.
//
//   PowerStage power(values, fineRate);
//   double out = power.process(inVolts);   // out: about +-1 at full swing, before the output level

#include "filters.h"

namespace voices
{

struct PowerValues
{
    double inverterGain = 20.0;
    double inverterHeadroomVolts = 40.0;
    double cutoffVolts = 12.0;     // grid swing from idle to cut-off
    double saturationVolts = 40.0; // grid swing that drives a valve to full current
    double kneeVolts = 8.0;
    double blockingVolts = 30.0; // grid swing above which the bias starts to shift
    double blockingHz = 8.0;
    double blockingDepth = 0.8;
    double sagDepth = 0.25;
    double sagHz = 4.0;
    double feedback = 0.3;
    double presence = 0.5;
    double presenceHz = 3500.0;
    double depth = 0.5;
    double depthHz = 100.0;
    double transformerLowHz = 35.0;
    double transformerHighHz = 14e3;
};

class PowerStage
{
public:
    PowerStage(const PowerValues& values, double fineRate);

    double process(double inVolts);

private:
    double valveCurrent(double gridVolts, double supply) const;

    PowerValues v;
    double idleCurrent;
    OnePoleLowPass blocking, sag, transformerLow, transformerHigh, presenceLowPass, depthLowPass;
    double lastOutput = 0.0;
};

} // namespace voices
