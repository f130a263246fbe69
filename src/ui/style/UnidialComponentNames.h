#pragma once
// The accessible texts of the controls that every product of the family has, in one plain record of
// (name, description, help text) triples. A product's own record derives from it, replaces a few
// triples in its constructor and adds its own controls. One instance of a record exists per process
// while anything holds it (getSharedUnidialComponentNames and each product's getter); the texts are
// fixed once the record is built. Any thread may ask for a record; the components are named on the
// message thread.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

struct ComponentTexts
{
    juce::String name;
    juce::String description;
    juce::String helpText;

    // setName, setDescription and setHelpText on the component.
    void applyTo(juce::Component& component) const;
    // The same, and the name as the accessibility title.
    void applyWithTitleTo(juce::Component& component) const;
};

// A control whose accessibility title differs from its component name.
struct TitledComponentTexts
{
    juce::String name;
    juce::String title;
    juce::String description;
    juce::String helpText;

    // setName, setTitle, setDescription and setHelpText on the component.
    void applyTo(juce::Component& component) const;
};

struct UnidialComponentNames
{
    ComponentTexts close{"Close", "Close Window", "Press to close the current window."};
    ComponentTexts websiteLink{"Tarnwell Digital website", "Open the Tarnwell Digital website",
                               "Open the website to see the latest releases."};
    ComponentTexts inputOutputTab{"Input / Output", "Open input output tab",
                                  "Press to open the input and output settings."};
    ComponentTexts settingsTab{"Settings", "Open settings tab", "Press to open the plugin settings."};
    ComponentTexts tunerMute{"Mute", "Mutes audio", "Mutes the audio while tuning the instrument"};
    ComponentTexts tunerPitch{"Tuner Pitch", "Tuner Pitch value", "Set referefence pitch for the tuner."};
    ComponentTexts gateThreshold{"Gate Threshold", "Gate Threshold value",
                                 "Set at which point the gate is activated. Left is more relaxed, right is more "
                                 "aggressive."};
    ComponentTexts gateReset{"Gate Reset", "Reset gate to default", "Resets the gate threshold to factory setting."};
    ComponentTexts mono{"Mono", "Mono mode", "Output audio as a mono signal."};
    ComponentTexts stereo{"Stereo", "Stereo mode",
                          "Output audio as a stereo signal. Useful when input is two different DI signals in "
                          "stereo."};
    ComponentTexts highQuality{"High", "High Quality", "Use highest quality audio processing"};
    ComponentTexts normalQuality{"Normal (low CPU)", "Normal Quality",
                                 "Use normal quality for processing and lower the CPU use"};
    ComponentTexts ogg{"ogg", "Save as ogg", "Save recordings in ogg format"};
    ComponentTexts wav{"wav", "Save as wav", "Save recordings in wav format"};
    ComponentTexts recordingFolder{"Recording folder", "Pick recording folder", "Choose where to save recordings"};
    ComponentTexts gateOn{"Gate On", "Enable gate", "Switches the input gate on"};
    ComponentTexts gateOff{"Gate off", "Disable gate", "Switches the input gate off"};
    ComponentTexts mute{"Mute", "Mute output", "Mutes output to prevent feedback loop if I/O is not set up properly."};
    ComponentTexts inputOutput{"Input / Output", "Adjust input, output settings",
                               "Adjust input and output settings, sampling rate, and buffer size"};
    ComponentTexts settings{"Settings", "Adjust general settings", "Adjust general audio settings"};
    ComponentTexts gateSettings{"Gate Settings", "Adjust gate settings", "Set up input gate threshold"};
    ComponentTexts products{"See our products", "Check the latest releases from Tarnwell Digital",
                            "Open the Tarnwell Digital website in a new browser window."};
    ComponentTexts about{"About", "About window", "Genereal plugin information"};
    // The built-in cabinets: the help text is the same for all three.
    ComponentTexts cab1{"Cab 1", "Use the first cab", cabHelpText};
    ComponentTexts cab2{"Cab 2", "Use the second cab", cabHelpText};
    ComponentTexts cab3{"Cab 3", "Use the third cab", cabHelpText};
    ComponentTexts noCab{"No Cab", "No cab ir", "Don't use cab ir"};
    ComponentTexts customCab{"Load Custom IR", "Load a custom cab ir", "Load custom ir file from disk"};
    ComponentTexts inputLevel{"Input Level", "Input Level setting", "Set the level of your input signal."};
    ComponentTexts outputLevel{"Output Level", "Output Level setting", "Set the level of your output signal."};
    ComponentTexts gain{"Gain", "Set the amount of amp gain", "Settgs the amount of amp gain and distortion."};
    ComponentTexts power{"Power", "Toggle amp power switch", "Turns the amp on or off."};
    ComponentTexts menu{"Menu", "Menu button", "Menu button with various options."};
    ComponentTexts channelSwitch{"Pedal", "Pedal On/Off", "Switch the pedal on or off."};
    ComponentTexts fxSwitch{"Pedal", "Pedal On/Off", "Switch the pedal on or off."};
    ComponentTexts tuner{"Tuner", "Open tuner window", "Opens a floating tuner window."};
    ComponentTexts cabMenu{"Cab Menu", "Open cab menu", "Open cab menu to pick from stock cab, no cab, or custom IR."};

private:
    static constexpr const char* cabHelpText = "Cabinet impulse response matched to the amp by the Tarnwell Digital "
                                               "sound team.";
};

std::shared_ptr<const UnidialComponentNames> getSharedUnidialComponentNames();
