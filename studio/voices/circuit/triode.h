#pragma once
// One common-cathode preamp triode stage, simulated at the fine (oversampled) rate.
//
//   TriodeStage stage(values, fineRate);
//   double plateSwing = stage.process(inputVolts);   // volts, relative to the idle plate voltage
//
// The input (an ideal source, volts) reaches the grid through a coupling capacitor with a grid-leak
// resistor; grid current flows through the grid stopper whenever the grid rises above the cathode,
// charging the coupling capacitor and so shifting the bias (blocking). A one-pole low-pass stands for
// the Miller capacitance. The plate current follows a 12AX7-like characteristic; the cathode is either
// bypassed (resistor and capacitor, a state) or unbypassed (resistor only, local feedback). The stage
// starts at its idle operating point, so silence in gives exactly zero out.

#include <memory>
#include <vector>

namespace voices
{

struct TriodeValues
{
    double supplyVolts = 300.0;
    double plateOhms = 100e3;
    double cathodeOhms = 1.5e3;
    double cathodeFarads = 1e-6; // 0: unbypassed
    double couplingFarads = 22e-9;
    double gridLeakOhms = 1e6;
    double gridStopperOhms = 68e3;
    double millerHz = 20e3;
};

// Plate current in amperes of the triode for grid-to-cathode and plate-to-cathode volts.
double triodePlateAmps(double gridCathodeVolts, double plateCathodeVolts);

// Grid current in amperes for grid-to-cathode volts: a soft diode with a contact offset.
double triodeGridAmps(double gridCathodeVolts);

class TriodeStage
{
public:
    TriodeStage(const TriodeValues& values, double fineRate);

    double process(double inputVolts);

    double idlePlateVolts() const { return idlePlate; }

private:
    double plateAmpsBypassed(double gridCathodeVolts, double cathodeVolts) const;
    double plateAmpsUnbypassed(double gridVolts) const;
    static std::shared_ptr<const std::vector<float>> sharedTable(const TriodeValues& values);

    TriodeValues v;
    double dt;
    double millerCoefficient;

    // States, volts: across the coupling capacitor, after the Miller low-pass, across the cathode.
    double couplingVolts = 0.0;
    double millerVolts = 0.0;
    double cathodeVolts = 0.0;
    double idlePlate = 0.0;

    // Plate current solved against the plate load, tabulated: over (grid-cathode, cathode) volts for a
    // bypassed cathode, over grid volts for an unbypassed one. Shared by stages of equal values.
    std::shared_ptr<const std::vector<float>> tablePointer;
    const float* table;
};

} // namespace voices
