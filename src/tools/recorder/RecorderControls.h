#pragma once
// The riff recorder's user side as one job for the editor: the record and stop buttons of the tool
// row, the blinking dot, the recordings-folder button, the save popup and the discard confirmation,
// wired to the processor's Recorder through a TemporaryRecording.
//
// States: idle (record shown) -> recording (stop shown, dot blinking) -> naming (save popup, bit 64)
// -> idle after a save or a confirmed discard. A take that cannot start is reported through
// onMessage and the controls stay idle. A take that ends by itself (a failed write, a change of rate,
// channels or device) is stopped within a quarter of a second as if the stop button had been pressed.
// The save popup says so whenever a take is not whole: how much of it was kept and why. A save that
// fails keeps the popup open with the reason and keeps the take. A take left unsaved by an earlier run
// (a crash, a kill, a quit while recording) is offered in the save popup as addTo returns, with the
// record button disabled, so no press can delete it first.
//
// The shell wires it: the hooks below first, then addTo(editor) once (standalone only), placeButtons / placePopups from
// its layout, onSavePopupOpened / onSavePopupClosed to set and clear popup bit 64 and the veil (and to give the editor
// the keyboard focus back), and optionally onMessage to its own message popup. Its background click must leave both
// popups alone.
//
// Message thread only.
#include "tools/recorder/RecorderWidgets.h"
#include "tools/recorder/TemporaryRecording.h"

class RecorderControls : private juce::Timer
{
public:
    // recorder: the processor's, or null (plug-in use: nothing records).
    RecorderControls(const tonedial::ProductInfo& product, Recorder* recorder);
    ~RecorderControls() override;

    std::function<void()> onSavePopupOpened = [] {};
    std::function<void()> onSavePopupClosed = [] {};
    // A notice for the user; by default an asynchronous message box.
    std::function<void(const juce::String& text)> onMessage;

    // Adds every component to the editor (popups hidden) and wires the buttons.
    void addTo(juce::Component& editor);
    // The tool row: W, H the editor's size, toolbarY the row's centre.
    void placeButtons(float W, float H, float toolbarY);
    void placePopups(float W, float H);

    bool isNaming() const { return recordingPopup.isVisible(); }

    SVGToggleButton startRecordingButton;
    SVGToggleButton stopRecordingButton;
    RecordingFolderButton recordingFolderButton;
    RecRedCircleIndicator recordingIndicator;
    RecordingPopupWindow recordingPopup;
    ConfirmDeleteRecordingPopupWindow confirmDeletePopup;
    TemporaryRecording temporaryRecording;

    void startRecording();
    void stopRecording();
    void saveRecording(const juce::String& name);
    void discardRecording();
    void openRecordingsFolder();
    // Opens the save popup for a take that an earlier run left unsaved; false when there is none.
    bool offerUnsavedTake();

    // What the save popup says about a finished take; empty for a whole one.
    static juce::String describeTake(const Recorder::TakeReport& report);

private:
    static constexpr int dotBlinkHz = 2;
    static constexpr int takeCheckHz = 4;

    void timerCallback() override;
    bool offerPending = false;

    void openSavePopup();
    void closeSavePopup();
    void showMessage(const juce::String& text);
};
