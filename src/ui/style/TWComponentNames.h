/*
 * Adds the shell's own entries to the texts inherited from the family record, so a widget reads
 * both kinds through one pointer. An entry holds three strings in a fixed order: the name, a short
 * description, and a longer help sentence. They are filled by position, so swapping two strings
 * compiles but puts the wrong text in each place. The record has no logic; several controls with
 * two states have one entry per state.
 */
#pragma once
// The accessible name, description and help text of every shared control: the family's common record
// and the shell's own popups, recorder and metronome, shared through getSharedTWComponentNames (one
// instance per process while any widget holds it).
#include "ui/style/UnidialComponentNames.h"

// Needs no constructor arguments, because sharedRecord builds it with a plain new Record(). The
// members are const, so one widget cannot change the texts that all the others read.
struct TWComponentNames : UnidialComponentNames
{
    // Describes the act of turning the popups on, not the state of their being on: the description
    // and help say "Enable", and those of valuePopupsOff say "Disable".
    const ComponentTexts valuePopupsOn{"Value Popups on", "Enable Value Popups",
                                       "Enable Value Popups for all controls"};
    const ComponentTexts valuePopupsOff{"Value Popups off", "Disable Value Popups",
                                        "Disable Value Popups for all controls"};
    const ComponentTexts userManual{"User Manual", "Open user manual",
                                    "Open the user manual in the default pdf reader."};

    const ComponentTexts startRecording{"Start recording", "Start recording audio",
                                        "Press the 'rec' button to start recording the plugin audio. Press again to "
                                        "turn recording."};
    // The help text tells the user that stopping leads to a choice between saving and deleting;
    // saveRecording and dontSaveRecording carry the texts for those two choices.
    const ComponentTexts stopRecording{"Stop recording", "Stop recording audio",
                                       "Stop recording the audio signal and save it to file or delete it."};
    const ComponentTexts openRecordingsFolder{"Open folder with recordings", "Open folder with recorded ideas",
                                              "Open recordings folder in file browser."};
    // The help text refers to the preferences, where the settings page has its "Save to:" folder
    // row. Keep the two in step if that row is moved or removed.
    const ComponentTexts saveRecording{"Save recording", "Save the recorded audio",
                                       "Save the recorded audio to a local file. The default path can be changed in "
                                       "application preferences."};
    const ComponentTexts dontSaveRecording{"Don't save recording", "Dob't save the recorded idea",
                                           "Discard the recorded idea and delete forever."};
    // The two answers to the delete question: this one backs out, confirmDelete goes ahead. The
    // names alone are generic, so the description and help have to say what is being cancelled or
    // confirmed.
    const ComponentTexts cancelDelete{"Cancel", "Cancel delete", "Cancel deleting recorded audio."};
    const ComponentTexts confirmDelete{"Confirm", "Confirm deletion of the recording",
                                       "Do not save this idea and delete the recorded audio forever."};
    const ComponentTexts fileName{"File name", "Input file name", "Choose a file name for the recording."};

    // This entry is about opening the window; playback has its own entries, start and stop.
    const ComponentTexts metronome{"Metronome", "Open metronome", "Open the metronome window."};
    const ComponentTexts bpm{"BPM", "Metronome BPM value",
                             "Metronome beats per minut (BPM) value. This sets the metronome tempo."};
    // One entry serves both states of the beat, so its text names both and need not change when
    // the beat is toggled.
    const ComponentTexts accent{"Accent", "Toggle accent beat", "Toggle between accented and normal beat"};
    const ComponentTexts increaseBpm{"Increase BPM", "Increase metronome BPM", "Increase metronome BPM value."};
    const ComponentTexts decreaseBpm{"Decrease BPM", "Decrease metronome BPM", "Decrease metronome BPM value."};
    const ComponentTexts tapTempo{"Tap tempo", "Metronome tap tempo", "Tap the tempo by clicking repeatedly."};
    // Unlike accent, playback has one entry per state, each naming the action that is available
    // then.
    const ComponentTexts start{"Start", "Start metronome", "Start metronome playback."};
    const ComponentTexts stop{"Stop", "Stop metronome", "Stop metronome playback."};
    const ComponentTexts increaseBeats{"Increase beats", "Increase the number of beats",
                                       "Add extra beats to construct a different rhythm pattern."};
    const ComponentTexts decreaseBeats{"Decrease BPM", "Decrease the number of beats",
                                       "Remove beats to construct a different rhythm pattern"};
    const ComponentTexts metronomeVolume{"Metronome volume", "Change the metronome volume",
                                         "Adjust the metronome playback volume relative to the plugin sound."};
    const ComponentTexts note{"Note", "Metronome note value",
                              "Select the note value for the metronome. This will determine how many clicks per beat "
                              "you hear."};
    const ComponentTexts speedTrainer{"Speed Trainer", "Metronome Speed Trainer", "Show the Speed Trainer window."};
    // The number of sounds is written into the help text, so adding or removing one means editing
    // this string as well.
    const ComponentTexts metronomeTone{"Metronome tone", "Change the metronome tone",
                                       "Choose between three different metronome sounds."};
    // Has the same name as metronomeVolume; the description and help tell the two apart, this one
    // showing the slider and the other changing the level.
    const ComponentTexts metronomeVolumeToggle{"Metronome volume", "Show the metronome volume slider",
                                               "Show the metronome volume slider to adjust how loud it plays back."};
    // Works together with speedTrainerInterval: this is the size of a step, the other how many
    // bars pass before it. As the texts describe it, an increase of 5 with an interval of 4 takes
    // 100 BPM to 105 after four bars and to 110 after eight.
    const ComponentTexts speedTrainerIncrease{"Speed Trainer BPM increase value",
                                              "Number of additional BPM to add with each increase",
                                              "Set the value of BPM increase every time the Speed Trainer speeds up."};
    const ComponentTexts speedTrainerInterval{"Speed Trainer Interval", "The number of bars to play before speeding up",
                                              "Set the number of bars that the metronome should play before the BPM "
                                              "gets increased."};
    const ComponentTexts speedTrainerEnabled{"Speed Trainer Enabled", "Enable or disabled the Speed Trainer",
                                             "Enable or disabled the Speed Trainer."};
};

// Keep the returned pointer as a member, as TWSettingsComponent does. References into the record
// are valid only while somebody holds it, and with no holder each call would build all the strings
// again.
std::shared_ptr<TWComponentNames> getSharedTWComponentNames();
