/*
 * Takes a recording from the record button to a saved or deleted file. Presses and popup answers
 * arrive through the callbacks that addTo wires; they drive the Recorder, while the
 * TemporaryRecording looks after the take's file and the claim on it. The stop button and the
 * timer both end a take through stopRecording, which opens the save popup, and a save or a
 * confirmed discard leaves through closeSavePopup. The record button stays disabled from the end
 * of a take until then, because starting a new one would delete the file.
 */
#include "tools/recorder/RecorderControls.h"

RecorderControls::RecorderControls(const tonedial::ProductInfo& productInfo, Recorder* recorder)
    : startRecordingButton(productInfo, "StartRecording", "rec_svg", "rec_hover_svg"),
      stopRecordingButton(productInfo, "StopRecording", "rec_hover_svg", "rec_hover_svg"),
      recordingFolderButton(productInfo, "RecordingFolderButton", "folder_svg", "folder_hover_svg"),
      recordingIndicator(productInfo, "RecRedCircleIndicator", "rec_circle_svg"),
      recordingPopup(productInfo),
      confirmDeletePopup(productInfo),
      temporaryRecording(productInfo)
{
    // Only the pointer is kept, so the recorder must outlive this object. It may be null, which is
    // why the methods below test it before use.
    temporaryRecording.recorder = recorder;
}

RecorderControls::~RecorderControls()
{
    // The Timer base is destroyed after the members, so the ticks end here, while everything
    // timerCallback touches still exists.
    stopTimer();
}

void RecorderControls::addTo(juce::Component& editor)
{
    auto names = getSharedTWComponentNames();
    names->startRecording.applyTo(startRecordingButton);
    names->stopRecording.applyTo(stopRecordingButton);
    names->openRecordingsFolder.applyTo(recordingFolderButton);

    editor.addAndMakeVisible(startRecordingButton);
    // Shares the record button's bounds, so it is added hidden; startRecording and stopRecording
    // swap the two.
    editor.addChildComponent(stopRecordingButton);
    editor.addAndMakeVisible(recordingFolderButton);
    // Added after both buttons so that the dot is painted on top of them.
    editor.addAndMakeVisible(recordingIndicator);
    stopRecordingButton.setEnabled(false);

    startRecordingButton.onClick = [this] { startRecording(); };
    stopRecordingButton.onClick = [this] { stopRecording(); };
    recordingFolderButton.onClick = [this] { openRecordingsFolder(); };

    editor.addChildComponent(recordingPopup);
    editor.addChildComponent(confirmDeletePopup);
    // Called by openSavePopup. The name field asks for the keyboard last, so typing goes there.
    // setDefaultFileName also clears the error line, so a message for the popup has to be set
    // after it has opened.
    recordingPopup.onOpen = [this]
    {
        onSavePopupOpened();
        recordingPopup.setDefaultFileName();
        recordingPopup.grabKeyboardFocus();
        recordingPopup.getFileNameEditor().grabKeyboardFocus();
    };
    recordingPopup.onClose = [this] { onSavePopupClosed(); };
    recordingPopup.onSave = [this](const juce::String& name) { saveRecording(name); };
    // Only asks: the take is not touched until onConfirm, and the save popup stays open beneath
    // the question.
    recordingPopup.onDontSave = [this]
    {
        confirmDeletePopup.setVisible(true);
        confirmDeletePopup.toFront(false);
        confirmDeletePopup.onShown();
    };
    // Veils the save popup while the question is open, and leaves the keyboard with Cancel rather
    // than with the button that deletes.
    confirmDeletePopup.onShown = [this]
    {
        recordingPopup.getPanelVeil().setVisible(true);
        confirmDeletePopup.grabKeyboardFocus();
        confirmDeletePopup.getCancelButton().grabKeyboardFocus();
    };
    confirmDeletePopup.onHidden = [this] { recordingPopup.getPanelVeil().setVisible(false); };
    confirmDeletePopup.onCancel = [this]
    {
        confirmDeletePopup.setVisible(false);
        confirmDeletePopup.onHidden();
    };
    confirmDeletePopup.onConfirm = [this] { discardRecording(); };
    // A take left from before is claimed and offered before any press can reach the record button,
    // since starting a take deletes the old one. The editor may not be on screen yet, so the first
    // tick brings the offer to the front and gives it the keyboard.
    offerPending = offerUnsavedTake();
    startTimerHz(takeCheckHz);
}

// Runs four times a second. std::exchange clears offerPending on the first tick even if the popup
// has been closed by then, so the offer is brought forward once at most. The second test catches a
// take that ended by itself, up to about 250 ms after it did.
void RecorderControls::timerCallback()
{
    if (std::exchange(offerPending, false) && isNaming())
    {
        recordingPopup.toFront(false);
        recordingPopup.getFileNameEditor().grabKeyboardFocus();
    }
    if (auto* recorder = temporaryRecording.recorder; recorder != nullptr && recorder->hasTakeEnded())
        stopRecording();
}

bool RecorderControls::offerUnsavedTake()
{
    if (temporaryRecording.recorder == nullptr || temporaryRecording.recorder->isRecording() || isNaming())
        return false;
    // The order matters: the claim is tried only when a take is marked unsaved, so a window with
    // nothing to offer does not hold it.
    if (!temporaryRecording.isMarkedUnsaved() || !temporaryRecording.claim())
        return false; // none, or another window of this amp has it
    const auto seconds = temporaryRecording.recoverUnsavedTake();
    if (seconds <= 0.0)
    {
        // Nothing usable was recovered, so the claim made above is given back.
        temporaryRecording.release();
        return false;
    }
    startRecordingButton.setEnabled(false);
    openSavePopup();
    // Comes after openSavePopup, whose onOpen would wipe the text.
    recordingPopup.setError("A take of " + juce::String(seconds, 1) +
                            " s from before was not saved. Save it now, or discard it.");
    return true;
}

juce::String RecorderControls::describeTake(const Recorder::TakeReport& report)
{
    if (!report.recorded)
        return {};
    const auto kept = juce::String(report.secondsKept(), 1) + " s";
    const auto played = juce::String(report.secondsPlayed(), 1) + " s";
    // The reason for the ending is chosen first; gaps and missing frames are looked at only for a
    // take that was simply stopped. The failed-write text compares the rounded strings: at 48000
    // Hz, 480000 frames kept of 480960 played are 10.0 s and 10.02 s, both shown as "10.0 s", so
    // the "only ... of" wording is left out.
    switch (report.ending)
    {
    case Recorder::Ending::writeFailed:
        // What the audio thread handed over but never reached the disk shows as "of" the whole.
        return "This take was cut short (" + report.writeProblem +
               "): " + (played != kept ? "only " + kept + " of " + played : kept) + " kept, which can be saved.";
    case Recorder::Ending::sampleRateChanged:
        return "The take ended when the sample rate changed: " + kept + " recorded at " +
               juce::String(juce::roundToInt(report.sampleRate)) + " Hz.";
    case Recorder::Ending::channelsChanged:
        return "The take ended when the channel configuration changed: " + kept + " recorded.";
    case Recorder::Ending::deviceChanged:
        return "The take ended when the audio device stopped or changed: " + kept + " recorded.";
    case Recorder::Ending::running:
    case Recorder::Ending::stopped:
        break;
    }
    // Tested before the frame counts, so a take with both problems is described by its gaps.
    if (report.droppedBlocks > 0)
        return "This take has gaps: " + juce::String(report.droppedBlocks) +
               " audio blocks could not be written in time.";
    if (report.framesKept < report.framesPlayed)
        return "Only " + kept + " of this " + played + " take could be read back from the disk.";
    return {};
}

void RecorderControls::startRecording()
{
    auto* recorder = temporaryRecording.recorder;
    // The claim comes before start, because start deletes the old file and another window may
    // still be recording to it or waiting to save it.
    if (recorder != nullptr && !temporaryRecording.claim())
    {
        // Switches the button back off without a notification, so its handlers do not run again.
        startRecordingButton.setToggleState(false, juce::dontSendNotification);
        showMessage("Another window of this amp is recording or has a take to save; finish there first.");
        return;
    }
    if (recorder == nullptr || !recorder->start(temporaryRecording.getFile()))
    {
        temporaryRecording.release();
        startRecordingButton.setToggleState(false, juce::dontSendNotification);
        showMessage("Recording could not start: no audio is running, or the file \"" +
                    temporaryRecording.getFile().getFullPathName() + "\" cannot be written.");
        return;
    }
    // Set only once the recorder has really started. If the program dies from here on, the mark
    // lets offerUnsavedTake find the take in a later run.
    temporaryRecording.markUnsaved();
    startRecordingButton.setEnabled(false);
    startRecordingButton.setVisible(false);
    stopRecordingButton.setEnabled(true);
    stopRecordingButton.setVisible(true);
    recordingIndicator.startBlinking(dotBlinkHz);
}

void RecorderControls::stopRecording()
{
    // Without a recorder the report keeps its defaults; recorded is then false and describeTake
    // returns an empty text.
    Recorder::TakeReport report;
    if (auto* recorder = temporaryRecording.recorder)
        report = recorder->stop();
    startRecordingButton.setEnabled(false);
    stopRecordingButton.setEnabled(false);
    openSavePopup();
    startRecordingButton.setVisible(true);
    stopRecordingButton.setVisible(false);
    recordingIndicator.stopBlinking();
    // Has to follow openSavePopup, which clears the error line. An empty text, as for a whole
    // take, keeps the line hidden.
    recordingPopup.setError(describeTake(report));
}

void RecorderControls::openSavePopup()
{
    recordingPopup.setVisible(true);
    recordingPopup.toFront(false);
    recordingPopup.onOpen();
}

// The one place that enables the record button again, so a path that finishes with a take must end
// here.
void RecorderControls::closeSavePopup()
{
    recordingPopup.setVisible(false);
    recordingPopup.onClose();
    startRecordingButton.setEnabled(true);
}

void RecorderControls::saveRecording(const juce::String& name)
{
    const auto result = temporaryRecording.saveAs(name);
    if (!result.saved)
    {
        // The popup and the take stay, so the user can fix the folder and try again.
        recordingPopup.setError(result.error);
        return;
    }
    closeSavePopup();
    recordingFolderButton.flash();
}

// Takes the question and its veil away first, then deletes the take, and only then lets the record
// button work again.
void RecorderControls::discardRecording()
{
    confirmDeletePopup.setVisible(false);
    confirmDeletePopup.onHidden();
    temporaryRecording.deleteTake();
    closeSavePopup();
}

void RecorderControls::openRecordingsFolder()
{
    // The folder the takes are saved in, also while the setting is still empty.
    const auto folder = temporaryRecording.recordingsFolder();
    if (folder.isDirectory())
        folder.startAsProcess();
}

void RecorderControls::showMessage(const juce::String& text)
{
    if (onMessage)
        onMessage(text);
    else
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Recorder", text);
}

// Everything is centred on a line slightly below toolbarY. With W = H = 1000, s is 34.2 and the
// record button about 92.6 wide around x = 690; the stop button gets the same rectangle. The dot,
// about 15.2 across, is centred in the square of side s at the button's left end.
void RecorderControls::placeButtons(float W, float H, float toolbarY)
{
    const float cy = toolbarY + 0.005f * H;
    const float s = 0.0342f * H, buttonWidth = 2.709f * s;
    const juce::Rectangle<float> record(0.69f * W - buttonWidth / 2, cy - s / 2, buttonWidth, s);
    startRecordingButton.setBoundsFloat(record);
    stopRecordingButton.setBoundsFloat(record);
    const float s2 = 0.0336f * H, folderWidth = 1.307f * s2;
    recordingFolderButton.setBoundsFloat(0.762f * W - folderWidth / 2, cy - s2 / 2, folderWidth, s2);
    const float d = 0.443f * s;
    recordingIndicator.setBoundsFloat(record.getX() + (s - d) / 2, cy - d / 2, d, d);
}

// Both popups are centred in the editor, the question at 85% of the save popup's size. For 1000 by
// 800 that gives 680 by 440 at (160, 180) and 578 by 374 at (211, 213).
void RecorderControls::placePopups(float W, float H)
{
    const float w = 0.68f * W, h = 0.55f * H;
    recordingPopup.setBoundsFloat(W / 2 - w / 2, H / 2 - h / 2, w, h);
    const float cw = 0.85f * w, ch = 0.85f * h;
    confirmDeletePopup.setBoundsFloat(W / 2 - cw / 2, H / 2 - ch / 2, cw, ch);
}
