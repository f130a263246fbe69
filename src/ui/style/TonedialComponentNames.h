#pragma once
// Each product's names record: the family's common texts with the product's replacements, plus the
// texts of the product's own controls. Every product names its record TonedialComponentNames in its
// own namespace; its editor and cab menu hold the one instance that getSharedTonedialComponentNames
// shares per process. Fixed once built; the editor applies the texts on the message thread.
#include "ui/style/UnidialComponentNames.h"

namespace first
{
// Kelvor: named cabinets, the effects switch, and the front's pan knob and flip button and the back
// panel's delay and reverb.
struct TonedialComponentNames : UnidialComponentNames
{
    TonedialComponentNames();

    TitledComponentTexts fxPanelButton{"FX Panel Button", "FX Panel Button", "FX Panel Button", "Show the FX panel"};
    TitledComponentTexts panKnob{"Stereo pan", "Pan Knob", "Sets the dry signal pan",
                                 "Pan the dry signal left or right while keeping the stereo effects balanced."};
    TitledComponentTexts reverbLabel{"Reverb Label", "Reverb Switch", "Reverb Switch", "Toggle Reverb On/Off"};
    TitledComponentTexts reverbSwitch{"Reverb Label", "Reverb On/Off Switch", "Reverb Switch", "Toggle Reverb On/Off"};
    TitledComponentTexts reverbSizeKnob{"Reverb Size Knob", "Reverb Size Knob", "Set the size of the reverb",
                                        "Reverb Size Knob"};
    TitledComponentTexts reverbLevelKnob{"Reverb Level Knob", "Reverb Level Knob",
                                         "Set the amount of reverb level (volume)", "Reverb Level Knob"};
    TitledComponentTexts delayTimeMs{"Delay time", "Delay time knob (milliseconds)", "Set delay time in milliseconds.",
                                     "Sets the interval between repeats. Use the sync switch to display note values."};
    TitledComponentTexts delayTimeNotes{
        "Delay time", "Delay time knob (note values)", "Set delay time in note values.",
        "Sets the interval between repeats. Use the sync switch to display millisecond values."};
    TitledComponentTexts delayFeedback{"Delay feedback", "Delay feedback knob",
                                       "Determines how many delay repeats you will hear.",
                                       "Determines how many delay repeats you will hear."};
    TitledComponentTexts delayLevel{"Delay level", "Delay level",
                                    "Sets how much of the wet Delay effect will be blended with the dry signal.",
                                    "Sets how much of the wet Delay effect will be blended with the dry signal."};
    TitledComponentTexts delaySync{"Delay sync", "Delay sync toggle",
                                   "Choose between milliseconds or note values to control the repeat interval length.",
                                   "Choose between milliseconds or note values to control the repeat interval length."};
    TitledComponentTexts delayPingPong{
        "Delay ping-ping", "Delay ping-pong On/Off",
        "Make the signal bounce between left and right speaker. Available only when the output is stereo.",
        "Make the signal bounce between left and right speaker. Available only when the output is stereo."};
    TitledComponentTexts delayLabel{"Delay Label", "Delay toggle switch", "Toggle Delay On/Off", "Toggle Delay On/Off"};
    TitledComponentTexts delaySwitch{"Delay Label", "Delay toggle switch", "Toggle Delay On/Off",
                                     "Toggle Delay On/Off"};
};

std::shared_ptr<const TonedialComponentNames> getSharedTonedialComponentNames();
} // namespace first

// The later faces (QLX, Ostrel): two named cabinets and the small reverb knob.
struct ReverbFaceComponentNames : UnidialComponentNames
{
    ReverbFaceComponentNames();

    ComponentTexts reverbKnob{"Reverb", "Reverb knob", "Adjust the amount of reverb effect applied to the sound."};
};

namespace second
{
// QLX: the effects switch's place holds the mode switch.
struct TonedialComponentNames : ReverbFaceComponentNames
{
    TonedialComponentNames();
};

std::shared_ptr<const TonedialComponentNames> getSharedTonedialComponentNames();
} // namespace second

namespace third
{
// Ostrel: the channel switch picks the regular or the jumped channels.
struct TonedialComponentNames : ReverbFaceComponentNames
{
    TonedialComponentNames();
};

std::shared_ptr<const TonedialComponentNames> getSharedTonedialComponentNames();
} // namespace third
