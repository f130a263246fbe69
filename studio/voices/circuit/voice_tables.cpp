#include "voice_table.h"

#include <cmath>
#include <utility>

namespace voices
{

namespace
{
// Preamp stages in the value order supply, plate, cathode, cathode capacitor, coupling capacitor,
// grid leak, grid stopper, Miller corner.
constexpr TriodeValues inputStage{300.0, 100e3, 1.5e3, 2.2e-6, 22e-9, 1e6, 34e3, 22e3};
constexpr TriodeValues warmInputStage{290.0, 100e3, 1.5e3, 25e-6, 22e-9, 1e6, 34e3, 20e3};
constexpr TriodeValues tightStage{300.0, 100e3, 2.7e3, 0.68e-6, 2.2e-9, 470e3, 470e3, 9e3};
constexpr TriodeValues fullStage{300.0, 100e3, 1.8e3, 1e-6, 10e-9, 470e3, 220e3, 11e3};
constexpr TriodeValues coldClipper{300.0, 100e3, 10e3, 0.0, 22e-9, 470e3, 220e3, 14e3};
constexpr TriodeValues lateStage{320.0, 100e3, 1.8e3, 1e-6, 10e-9, 470e3, 220e3, 10e3};
constexpr TriodeValues vintageSecond{300.0, 100e3, 820.0, 0.0, 22e-9, 1e6, 100e3, 12e3};

PowerValues modernPower()
{
    PowerValues p;
    p.inverterGain = 20.0;
    p.feedback = 0.15;
    p.presence = 0.55;
    p.depth = 0.6;
    p.sagDepth = 0.15;
    return p;
}

// No master volume and little feedback: the power valves do much of the work.
PowerValues vintagePower(double sag)
{
    PowerValues p;
    p.inverterGain = 12.0;
    p.feedback = 0.08;
    p.presence = 0.3;
    p.depth = 0.2;
    p.sagDepth = sag;
    p.sagHz = 6.0;
    p.blockingDepth = 1.2;
    return p;
}

PedalValues pedalFor(double drive, double tone, double level)
{
    PedalValues p;
    p.driveGain = drive;
    p.toneHz = tone;
    p.level = level;
    return p;
}

std::vector<VoiceTable> makeVoices()
{
    std::vector<VoiceTable> all;

    // Kelvor: thick, tight modern high gain. Four stages, a tight second stage, mids kept.
    VoiceTable kelvor;
    kelvor.role = "kelvor_nopedal";
    kelvor.gainMinDb = -16.0;
    kelvor.gainMaxDb = 8.3;
    kelvor.stages = {inputStage, tightStage, coldClipper, lateStage};
    kelvor.stageInputScale = {1.0, 1.0, 0.15, 0.2};
    kelvor.gainPotAfterStage = 0;
    kelvor.toneStackAfterStage = 3;
    kelvor.toneStack.treble = 0.6;
    kelvor.toneStack.bass = 0.4;
    kelvor.toneStack.mid = 0.5;
    kelvor.masterVolume = 0.08;
    kelvor.power = modernPower();
    kelvor.outputLevel = 0.5;
    all.push_back(kelvor);

    VoiceTable kelvorPedal = kelvor;
    kelvorPedal.role = "kelvor_pedal";
    kelvorPedal.gainMinDb = -22.5;
    kelvorPedal.gainMaxDb = 10.8;
    kelvorPedal.pedal = pedalFor(3.0, 2200.0, 1.0);
    all.push_back(kelvorPedal);

    // QLX: one amp with four modes, each without and with the pedal. Mode 1 sits at the edge of
    // break-up: clean when played softly, breaking up when dug in, and at the top of its knob still
    // less driven than mode 2. A divider in front of its second stage keeps that stage out of grid
    // blocking under hard strumming (its bias would shift and the note turn lopsided), and a modest
    // master keeps the power valves from being slammed. Its gain pot keeps a higher floor, so the
    // bottom of the knob is quiet, not near silent. Mode 3 shares its four stages with Kelvor but
    // drives the later two far less and scoops the mids: articulate chugs rather than Kelvor's
    // thick saturation, so the two never sound alike.
    struct QlxMode
    {
        const char* role;
        double gainMinDb, gainMaxDb, pedalMinDb, pedalMaxDb;
        std::vector<TriodeValues> stages;
        std::vector<double> scale;
        ToneStackValues toneStack;
        double master, level, potFloor;
        PedalValues pedal;
    };
    ToneStackValues glassy;
    glassy.treble = 0.7;
    glassy.bass = 0.5;
    glassy.mid = 0.4;
    ToneStackValues rounded;
    rounded.treble = 0.55;
    rounded.bass = 0.5;
    rounded.mid = 0.6;
    ToneStackValues tight;
    tight.treble = 0.75;
    tight.bass = 0.2;
    tight.mid = 0.25;
    ToneStackValues vocal;
    vocal.treble = 0.5;
    vocal.bass = 0.45;
    vocal.mid = 0.8;
    // clang-format off
    const std::vector<QlxMode> modes = {
        // role        gain dB       pedal dB     stages                                              dividers              stack    master level pot floor pedal: drive, tone Hz, level
        {"qlx_mode1", -18.7, -0.8, -15.2, 1.7, {warmInputStage, vintageSecond},                      {1.0, 0.3},           glassy,  0.3,  0.5, 0.1,   pedalFor(4.0, 2400.0, 1.2)},
        {"qlx_mode2", -4.6,  1.0,  -5.3,  3.4, {inputStage, fullStage, lateStage},                  {1.0, 1.0, 0.06},     rounded, 0.1,  0.5, 0.012, pedalFor(3.0, 2000.0, 1.1)},
        {"qlx_mode3", -17.5, 0.7,  -15.9, 2.7, {inputStage, tightStage, coldClipper, lateStage},    {1.0, 1.0, 0.1, 0.12}, tight,  0.08, 0.5, 0.05,  pedalFor(2.0, 2300.0, 1.0)},
        {"qlx_mode4", -21.7, -1.7, -19.0, 9.0, {warmInputStage, fullStage, coldClipper, lateStage}, {1.0, 1.0, 0.3, 0.4},  vocal,  0.1,  0.5, 0.012, pedalFor(2.5, 1700.0, 1.0)},
    };
    // clang-format on
    for (const QlxMode& mode : modes)
    {
        VoiceTable voice;
        voice.role = mode.role;
        voice.gainMinDb = mode.gainMinDb;
        voice.gainMaxDb = mode.gainMaxDb;
        voice.stages = mode.stages;
        voice.stageInputScale = mode.scale;
        voice.gainPotAfterStage = 0;
        voice.gainPot.floor = mode.potFloor;
        voice.toneStackAfterStage = mode.stages.size() - 1;
        voice.toneStack = mode.toneStack;
        voice.masterVolume = mode.master;
        voice.power = modernPower();
        voice.outputLevel = mode.level;
        all.push_back(voice);
        voice.role += "_pedal";
        voice.gainMinDb = mode.pedalMinDb;
        voice.gainMaxDb = mode.pedalMaxDb;
        voice.pedal = mode.pedal;
        all.push_back(voice);
    }

    // Ostrel: loud vintage amp with no master volume; the knob spans 0.3 to 1 of the pot.
    VoiceTable regular;
    regular.role = "ostrel_channel1";
    regular.gainMinDb = -7.0;
    regular.gainMaxDb = 1.0;
    regular.knobMin = 0.3;
    regular.knobMax = 1.0;
    regular.stages = {warmInputStage, vintageSecond};
    regular.stageInputScale = {1.0, 0.3};
    regular.gainPot.brightFarads = 0.0;
    regular.gainPot.taper = 1.6;
    regular.gainPotAfterStage = 0;
    regular.toneStackAfterStage = 1;
    regular.toneStack.treble = 0.6;
    regular.toneStack.bass = 0.5;
    regular.toneStack.mid = 0.6;
    regular.masterVolume = 1.0;
    regular.power = vintagePower(0.3);
    regular.outputLevel = 0.45;
    all.push_back(regular);

    // Channel 2 jumped to channel 1: both halves in parallel, fuller and hotter.
    VoiceTable jumped = regular;
    jumped.role = "ostrel_channel2";
    jumped.gainMinDb = -5.0;
    jumped.gainMaxDb = 4.0;
    jumped.gainPot.brightFarads = 100e-12;
    jumped.stageInputScale = {1.0, 0.45};
    jumped.toneStack.bass = 0.65;
    jumped.toneStack.mid = 0.7;
    jumped.power = vintagePower(0.4);
    all.push_back(jumped);

    // Output trims (dB): every voice of a product about as loud as its siblings, and the products
    // as loud as each other, in integrated loudness on several kinds of playing peaking at -9 dBFS
    // (measured by studio/cabs/levels/balance.py).
    const std::pair<const char*, double> outputTrimsDb[] = {
        {"kelvor_nopedal", -3.6},  {"kelvor_pedal", -5.4},    {"qlx_mode2", -6.5},  {"qlx_mode2_pedal", -10.2},
        {"qlx_mode3", -3.3},       {"qlx_mode3_pedal", -7.4}, {"qlx_mode4", -11.4}, {"qlx_mode4_pedal", -12.8},
        {"ostrel_channel1", -5.1}, {"ostrel_channel2", -7.2}, {"qlx_mode1", 8.0},   {"qlx_mode1_pedal", -3.1},
    };
    for (VoiceTable& voice : all)
        for (const auto& [role, db] : outputTrimsDb)
            if (voice.role == role)
                voice.outputLevel *= std::pow(10.0, db / 20.0);
    return all;
}
} // namespace

const std::vector<VoiceTable>& allVoices()
{
    static const std::vector<VoiceTable> voices = makeVoices();
    return voices;
}

const VoiceTable* findVoice(const std::string& role)
{
    for (const VoiceTable& voice : allVoices())
        if (voice.role == role)
            return &voice;
    return nullptr;
}

} // namespace voices
