#include "triode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

namespace voices
{

namespace
{
// 12AX7-like characteristic: amplification factor, exponent and fitting constants.
constexpr double mu = 100.0;
constexpr double exponent = 1.4;
constexpr double kG1 = 1060.0;
constexpr double kP = 600.0;
constexpr double kVB = 300.0;

// Grid diode: contact offset and width of its quadratic knee in volts, forward resistance in ohms.
// Exactly zero below the offset, so the idle point has no grid current.
constexpr double gridOffsetVolts = 0.2;
constexpr double gridKneeVolts = 0.3;
constexpr double gridForwardOhms = 2e3;

// Table grid: grid-cathode volts over [gridMin, gridMax], cathode volts over [0, cathodeMax].
constexpr double gridMin = -20.0;
constexpr double gridMax = 4.0;
constexpr int gridPoints = 2049;
constexpr double cathodeMax = 24.0;
constexpr int cathodePoints = 25;
constexpr double gridStep = (gridMax - gridMin) / (gridPoints - 1);
constexpr double cathodeStep = cathodeMax / (cathodePoints - 1);

// Diode voltage-to-current shape times the forward resistance: 0, then a quadratic knee, then linear.
double diodeShape(double x)
{
    if (x <= 0.0)
        return 0.0;
    return x < gridKneeVolts ? x * x / (2.0 * gridKneeVolts) : x - 0.5 * gridKneeVolts;
}

// Solves y = diodeShape(u - ratio * y) for y >= 0: the grid current (times the forward resistance)
// when the diode sits behind a stopper of ratio times its forward resistance.
double solveGridDrop(double u, double ratio)
{
    if (u <= 0.0)
        return 0.0;
    const double linear = (u - 0.5 * gridKneeVolts) / (1.0 + ratio);
    if (u - ratio * linear >= gridKneeVolts)
        return linear;
    if (ratio < 1e-9)
        return u * u / (2.0 * gridKneeVolts);
    const double k = gridKneeVolts;
    return ((u * ratio + k) - std::sqrt(k * k + 2.0 * u * ratio * k)) / (ratio * ratio);
}

// Largest plate current i in [0, hi] with i <= triodePlateAmps(grid(i), plate(i)), by bisection;
// both sides are monotone in i, so the root is unique.
template <typename Grid, typename Plate>
double solvePlateAmps(double hi, Grid grid, Plate plate)
{
    double lo = 0.0;
    for (int k = 0; k < 36; ++k)
    {
        const double mid = 0.5 * (lo + hi);
        (triodePlateAmps(grid(mid), plate(mid)) > mid ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}
} // namespace

double triodePlateAmps(double gridCathodeVolts, double plateCathodeVolts)
{
    if (plateCathodeVolts <= 0.0)
        return 0.0;
    const double a = kP * (1.0 / mu + gridCathodeVolts / std::sqrt(kVB + plateCathodeVolts * plateCathodeVolts));
    const double e1 = plateCathodeVolts / kP * (a > 30.0 ? a : std::log1p(std::exp(a)));
    return e1 > 0.0 ? 2.0 * std::pow(e1, exponent) / kG1 : 0.0;
}

double triodeGridAmps(double gridCathodeVolts)
{
    return diodeShape(gridCathodeVolts - gridOffsetVolts) / gridForwardOhms;
}

TriodeStage::TriodeStage(const TriodeValues& values, double fineRate)
    : v(values),
      dt(1.0 / fineRate),
      millerCoefficient(1.0 - std::exp(-2.0 * std::numbers::pi * values.millerHz / fineRate))
{
    tablePointer = sharedTable(values);
    table = tablePointer->data();
    // Idle point, no grid current and the grid at 0 V, solved with the same tabulated characteristic
    // that processing uses: silence in then gives exactly zero out, with no settling at start-up.
    if (v.cathodeFarads > 0.0)
    {
        double lo = 0.0, hi = v.supplyVolts * v.cathodeOhms / (v.plateOhms + v.cathodeOhms);
        for (int k = 0; k < 60; ++k)
        {
            const double mid = 0.5 * (lo + hi);
            (plateAmpsBypassed(-mid, mid) * v.cathodeOhms > mid ? lo : hi) = mid;
        }
        cathodeVolts = 0.5 * (lo + hi);
        idlePlate = v.supplyVolts - plateAmpsBypassed(-cathodeVolts, cathodeVolts) * v.plateOhms;
    }
    else
    {
        idlePlate = v.supplyVolts - plateAmpsUnbypassed(0.0) * v.plateOhms;
    }
}

std::shared_ptr<const std::vector<float>> TriodeStage::sharedTable(const TriodeValues& v)
{
    // Building a table costs a fraction of a second; every render of a voice reuses it.
    using Key = std::tuple<double, double, double, bool>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const std::vector<float>>> cache;
    const bool bypassed = v.cathodeFarads > 0.0;
    const Key key{v.supplyVolts, v.plateOhms, v.cathodeOhms, bypassed};
    const std::lock_guard lock(mutex);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;

    auto table = std::make_shared<std::vector<float>>();
    const double maxAmps = v.supplyVolts / v.plateOhms;
    if (bypassed)
    {
        table->resize(static_cast<size_t>(gridPoints * cathodePoints));
        for (int c = 0; c < cathodePoints; ++c)
            for (int g = 0; g < gridPoints; ++g)
            {
                const double vgk = gridMin + g * gridStep, vk = c * cathodeStep;
                (*table)[static_cast<size_t>(c * gridPoints + g)] = static_cast<float>(solvePlateAmps(
                    maxAmps, [&](double) { return vgk; },
                    [&](double i) { return v.supplyVolts - i * v.plateOhms - vk; }));
            }
    }
    else
    {
        table->resize(gridPoints);
        for (int g = 0; g < gridPoints; ++g)
        {
            const double vg = gridMin + g * gridStep;
            (*table)[static_cast<size_t>(g)] = static_cast<float>(solvePlateAmps(
                maxAmps, [&](double i) { return vg - i * v.cathodeOhms; },
                [&](double i) { return v.supplyVolts - i * (v.plateOhms + v.cathodeOhms); }));
        }
    }
    cache.emplace(key, table);
    return table;
}

double TriodeStage::plateAmpsBypassed(double gridCathodeVolts, double cathode) const
{
    const double gu = std::clamp((gridCathodeVolts - gridMin) / gridStep, 0.0, gridPoints - 1.0001);
    const double cu = std::clamp(cathode / cathodeStep, 0.0, cathodePoints - 1.0001);
    const int gi = static_cast<int>(gu), ci = static_cast<int>(cu);
    const double gf = gu - gi, cf = cu - ci;
    const float* row = table + ci * gridPoints + gi;
    const double lower = row[0] + gf * (row[1] - row[0]);
    const double upper = row[gridPoints] + gf * (row[gridPoints + 1] - row[gridPoints]);
    return lower + cf * (upper - lower);
}

double TriodeStage::plateAmpsUnbypassed(double gridVolts) const
{
    const double gu = std::clamp((gridVolts - gridMin) / gridStep, 0.0, gridPoints - 1.0001);
    const int gi = static_cast<int>(gu);
    const double gf = gu - gi;
    return table[gi] + gf * (table[gi + 1] - table[gi]);
}

double TriodeStage::process(double inputVolts)
{
    // Grid-leak node behind the coupling capacitor, then grid current through the stopper, solved
    // exactly for this sample.
    const double leakNode = inputVolts - couplingVolts;
    const double gridAmps =
        solveGridDrop(leakNode - cathodeVolts - gridOffsetVolts, v.gridStopperOhms / gridForwardOhms) / gridForwardOhms;
    const double gridVolts = leakNode - gridAmps * v.gridStopperOhms;
    couplingVolts += dt / v.couplingFarads * (leakNode / v.gridLeakOhms + gridAmps);

    millerVolts += millerCoefficient * (gridVolts - millerVolts);

    double plateAmps = 0.0;
    if (v.cathodeFarads > 0.0)
    {
        plateAmps = plateAmpsBypassed(millerVolts - cathodeVolts, cathodeVolts);
        cathodeVolts += dt / v.cathodeFarads * (plateAmps + gridAmps - cathodeVolts / v.cathodeOhms);
    }
    else
    {
        plateAmps = plateAmpsUnbypassed(millerVolts);
        cathodeVolts = plateAmps * v.cathodeOhms;
    }
    return v.supplyVolts - plateAmps * v.plateOhms - idlePlate;
}

} // namespace voices
