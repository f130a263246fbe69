/*
 * Sets up and clears the line; until prepare has sized the buckets, popSample returns 0 and
 * pushSample does nothing.
 */
#include "kit/signal/bbd/bbd_line.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit::signal
{

void BbdLine::prepare(double sampleRate)
{
    sampleRate_ = sampleRate;
    buckets_.assign(static_cast<std::size_t>(heldSamples), 0.0f);
    setFilterCutoffs(defaultInputCutoffHz, defaultOutputCutoffHz);
    // Zero means no delay has been set, since setDelaySamples stores at least 2; one chosen before
    // prepare is kept.
    if (delaySamples_ == 0.0)
        setDelaySamples(static_cast<double>(heldSamples));
    reset();
}

void BbdLine::setFilterCutoffs(double inputCutoffHz, double outputCutoffHz) noexcept
{
    inputFilter_.design(inputCutoffHz, sampleRate_);
    outputFilter_.design(outputCutoffHz, sampleRate_);
}

void BbdLine::reset() noexcept
{
    std::fill(buckets_.begin(), buckets_.end(), 0.0f);
    nextBucket_ = 0;
    readBucket_ = 0;
    clockPhase_ = 0.0;
    pending_ = {};
    // Equal counts make the next push take the ticks of the next pop.
    poppedPeriods_ = pushedPeriods_ = 0;
    heldOutput_ = 0.0f;
    lastFiltered_ = 0.0f;
    inputFilter_.reset();
    outputFilter_.reset();
}

} // namespace kit::signal
