#pragma once
// A voice is a table of component values for the one reference amp circuit, plus the ranges the
// engine uses to feed its network: the signal input is the guitar times the gain that the knob
// selects over [gainMinDb, gainMaxDb], the knob input is knobMin + (knobMax - knobMin) * position.
// Adding a voice means adding a table to voice_tables.cpp, never new circuit code.

#include "overdrive_pedal.h"
#include "power_stage.h"
#include "tone_stack.h"
#include "triode.h"

#include <optional>
#include <string>
#include <vector>

namespace voices
{

struct GainPotValues
{
    double floor = 0.012; // smallest wiper fraction, so the lowest setting is not silent
    double taper = 2.2;   // wiper fraction = floor + (1 - floor) * knob^taper
    double ohms = 1e6;
    double brightFarads = 120e-12; // across the upper half of the pot; 0 for none
};

struct VoiceTable
{
    std::string role; // file stem of its networks, e.g. "kelvor_nopedal"
    double gainMinDb = 0.0;
    double gainMaxDb = 0.0;
    double knobMin = 0.0;
    double knobMax = 1.0;

    double inputVolts = 1.0; // volts at the amp's input for a signal value of 1
    std::optional<PedalValues> pedal;
    std::vector<TriodeValues> stages;
    std::vector<double> stageInputScale; // divider in front of each stage (1 for none)
    size_t gainPotAfterStage = 0;
    GainPotValues gainPot;
    size_t toneStackAfterStage = 0;
    ToneStackValues toneStack;
    double masterVolume = 1.0; // 1 for an amp with no master volume
    PowerValues power;
    double outputLevel = 0.5; // network output for the power stage's full swing
};

const std::vector<VoiceTable>& allVoices();

// The voice with this role, or nullptr.
const VoiceTable* findVoice(const std::string& role);

} // namespace voices
