/*
 * Carries each sample through inverter, valve pair and transformer filters, with the output fed
 * back to the inverter. The last output and the filters' states link one call to the next. Samples
 * must therefore arrive in order, one signal to an instance.
 */
#include "power_stage.h"

#include <cmath>

namespace voices
{

PowerStage::PowerStage(const PowerValues& values, double fineRate)
    : v(values),
      idleCurrent(0.0),
      blocking(values.blockingHz, fineRate),
      sag(values.sagHz, fineRate),
      transformerLow(values.transformerLowHz, fineRate),
      transformerHigh(values.transformerHighHz, fineRate),
      presenceLowPass(values.presenceHz, fineRate),
      depthLowPass(values.depthHz, fineRate)
{
    idleCurrent = valveCurrent(0.0, 1.0);
}

double PowerStage::valveCurrent(double gridVolts, double supply) const
{
    // Three-halves law from cut-off, limited to the supply's swing.
    const double drive = softRectify(gridVolts + v.cutoffVolts, v.kneeVolts) / v.saturationVolts;
    // Dividing by supply inside the limit and multiplying outside lowers the ceiling but not the
    // small-drive slope; supply must stay above zero.
    return supply * softLimit(drive * std::sqrt(drive) / supply);
}

double PowerStage::process(double inVolts)
{
    // Feedback from the previous output sample: one fine sample of loop delay is far above the band.
    const double presenceShare = v.presence * (lastOutput - presenceLowPass.process(lastOutput));
    const double depthShare = v.depth * depthLowPass.process(lastOutput);
    const double feedbackVolts = v.feedback * v.inverterHeadroomVolts * (lastOutput - presenceShare - depthShare);

    const double inverter =
        v.inverterHeadroomVolts * softLimit(v.inverterGain * (inVolts - feedbackVolts) / v.inverterHeadroomVolts);
    const double shift = v.blockingDepth * blocking.process(softRectify(std::abs(inverter) - v.blockingVolts, 2.0));
    // Sag still holds earlier samples' currents, since this sample's need supply first. With the
    // defaults, an averaged draw of 1.0 against 0.373 at idle leaves about 0.84.
    const double supply = 1.0 - v.sagDepth * std::max(0.0, sag.value() - 2.0 * idleCurrent);

    const double upper = valveCurrent(inverter - shift, supply);
    const double lower = valveCurrent(-inverter - shift, supply);
    sag.process(upper + lower);

    // Equal valve currents cancel, so the idle current does not reach the output.
    const double primary = upper - lower;
    const double banded = transformerHigh.process(primary - transformerLow.process(primary));
    lastOutput = banded;
    return banded;
}

} // namespace voices
