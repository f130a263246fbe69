/*
 * Drives the recorder's controls through a take's life without an audio device: the tests set the
 * recorder's rate, start a take, hand it silent blocks themselves, stop it, then save or discard.
 * Results are read from button states, popup state and the files on disk. Stopping leads to
 * naming, and the take stays on disk until a save succeeds or a discard is confirmed. The last
 * test uses two sets of controls one after the other on the same product and recorder, so the file
 * left by the first is what the second finds.
 */
#include "tools/recorder/RecorderControls.h"
#include "../ui/TestProduct.h"
#include "RecordingTestSupport.h"
#include "core/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace
{
struct Fixture
{
    // Order matters here: controls is built from product and a pointer to recorder, so both come
    // first. Members are destroyed in reverse, so recorder also outlives controls.
    const tonedial::ProductInfo& product = uitest::freshProduct();
    Recorder recorder;
    RecorderControls controls{product, &recorder};
    juce::Component editor;
    juce::StringArray messages;

    Fixture()
    {
        editor.setSize(1000, 716);
        controls.addTo(editor);
        controls.placePopups(1000.0f, 716.0f);
        // The callback holds this, so a Fixture has to stay where it was built.
        controls.onMessage = [this](const juce::String& text) { messages.add(text); };
    }

    void recordABlock()
    {
        // Ten milliseconds of stereo silence at 48000 Hz.
        juce::AudioBuffer<float> block(2, 480);
        block.clear();
        recorder.write(block.getArrayOfReadPointers(), 2, 480);
    }
};
} // namespace

TEST(RecorderControls, ATakeThatCannotStartIsReportedAndTheControlsStayIdle)
{
    Fixture f; // no sample rate: no audio has run
    f.controls.startRecording();
    EXPECT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.controls.startRecordingButton.isVisible());
    EXPECT_TRUE(f.controls.startRecordingButton.isEnabled());
    EXPECT_FALSE(f.controls.stopRecordingButton.isVisible());
    EXPECT_FALSE(f.recorder.isRecording());
}

TEST(RecorderControls, AFailedSaveKeepsThePopupAndTheTakeUntilASaveWorks)
{
    Fixture f;
    // Without a rate the take would be refused, as in the test above.
    f.recorder.setSampleRate(recordingtest::sampleRate);
    f.recorder.setNumChannels(2);
    f.controls.startRecording();
    ASSERT_TRUE(f.recorder.isRecording());
    f.recordABlock();
    f.controls.stopRecording();
    ASSERT_TRUE(f.controls.isNaming());

    auto& store = *SettingsManager::getInstance(f.product);
    const auto scratch = juce::File::createTempFile("recorder-controls");
    // A path below a regular file can never become a folder, so the save fails whatever the user's
    // permissions are.
    scratch.replaceWithText("a file, not a folder");
    store.setString(TemporaryRecording::folderKey, scratch.getChildFile("takes").getFullPathName());
    f.controls.saveRecording("riff");
    EXPECT_TRUE(f.controls.isNaming());
    EXPECT_FALSE(f.controls.recordingPopup.getError().isEmpty());
    EXPECT_TRUE(f.controls.temporaryRecording.getFile().existsAsFile());
    EXPECT_FALSE(f.controls.startRecordingButton.isEnabled());

    // createTempFile only picks an unused name, so the save has to create this folder itself.
    const auto folder = juce::File::createTempFile("recorder-controls-folder");
    store.setString(TemporaryRecording::folderKey, folder.getFullPathName());
    f.controls.saveRecording("riff");
    EXPECT_FALSE(f.controls.isNaming());
    EXPECT_TRUE(folder.getChildFile("riff.wav").existsAsFile());
    EXPECT_TRUE(f.controls.startRecordingButton.isEnabled());
    EXPECT_TRUE(f.controls.recordingFolderButton.isBlinkOn());
    scratch.deleteFile();
    folder.deleteRecursively();
}

TEST(RecorderControls, ConfirmedDiscardDeletesTheTake)
{
    Fixture f;
    f.recorder.setSampleRate(recordingtest::sampleRate);
    f.controls.startRecording();
    f.recordABlock();
    f.controls.stopRecording();
    // triggerClick only posts the click; the message loop has to run before its effect can be
    // checked.
    f.controls.recordingPopup.getDontSaveButton().triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(f.controls.confirmDeletePopup.isVisible());
    f.controls.confirmDeletePopup.getCancelButton().triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(f.controls.isNaming()) << "cancel returns to the save popup";
    EXPECT_TRUE(f.controls.temporaryRecording.getFile().existsAsFile());

    f.controls.recordingPopup.getDontSaveButton().triggerClick();
    uitest::runMessageLoopFor(50);
    f.controls.confirmDeletePopup.getConfirmButton().triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_FALSE(f.controls.isNaming());
    EXPECT_FALSE(f.controls.temporaryRecording.getFile().exists());
    EXPECT_TRUE(f.controls.startRecordingButton.isEnabled());
}

// Starting a take replaces the old one, so a take left unsaved by an earlier run is offered before any
// press can reach the record button: a click straight after the controls appear leaves it on disk.
TEST(RecorderControls, ATakeFromBeforeIsOfferedBeforeAPressCanDeleteIt)
{
    // A scratch folder of its own, apart from the other tests' takes.
    static const auto product = []
    {
        auto info = uitest::freshProduct();
        info.name = "Tonedial Recorder Take From Before";
        return info;
    }();
    // 20 blocks of 480 frames are written without a pause, 9600 frames or 0.2 s at 48000 Hz. The
    // length check at the end expects exactly these.
    constexpr int blocks = 20, blockFrames = 480; // well inside the recorder's buffer
    juce::AudioBuffer<float> block(2, blockFrames);
    block.clear();
    Recorder recorder;
    recorder.setSampleRate(recordingtest::sampleRate);
    recorder.setNumChannels(2);
    juce::File take;
    {
        RecorderControls earlier(product, &recorder); // a run that ends with its take unsaved
        juce::Component editor;
        earlier.addTo(editor);
        earlier.startRecording();
        for (int i = 0; i < blocks; ++i)
            recorder.write(block.getArrayOfReadPointers(), 2, blockFrames);
        earlier.stopRecording();
        ASSERT_TRUE(earlier.isNaming());
        // The path is copied out because the controls end with this scope, while the file stays.
        take = earlier.temporaryRecording.getFile();
    }

    RecorderControls controls(product, &recorder);
    juce::Component editor;
    editor.setSize(1000, 716);
    controls.addTo(editor);
    // The click is queued here and delivered once the loop runs, by which time the button has to
    // be disabled.
    controls.startRecordingButton.triggerClick();
    uitest::runMessageLoopFor(50);

    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(controls.startRecordingButton.isEnabled());
    EXPECT_TRUE(controls.isNaming());
    EXPECT_TRUE(controls.recordingPopup.getError().contains("from before")) << controls.recordingPopup.getError();
    juce::WavAudioFormat wav;
    // The reader takes over the released stream; true deletes it even if no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(take.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr) << "the take from before is gone";
    EXPECT_EQ(reader->lengthInSamples, blocks * blockFrames);
    // Closes the file first, since some platforms refuse to delete an open one.
    reader.reset();
    controls.discardRecording();
}
