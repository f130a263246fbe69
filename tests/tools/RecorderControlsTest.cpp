#include "tools/recorder/RecorderControls.h"
#include "../ui/TestProduct.h"
#include "RecordingTestSupport.h"
#include "core/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace
{
struct Fixture
{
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
        controls.onMessage = [this](const juce::String& text) { messages.add(text); };
    }

    void recordABlock()
    {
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
    f.recorder.setSampleRate(recordingtest::sampleRate);
    f.recorder.setNumChannels(2);
    f.controls.startRecording();
    ASSERT_TRUE(f.recorder.isRecording());
    f.recordABlock();
    f.controls.stopRecording();
    ASSERT_TRUE(f.controls.isNaming());

    auto& store = *SettingsManager::getInstance(f.product);
    const auto scratch = juce::File::createTempFile("recorder-controls");
    scratch.replaceWithText("a file, not a folder");
    store.setString(TemporaryRecording::folderKey, scratch.getChildFile("takes").getFullPathName());
    f.controls.saveRecording("riff");
    EXPECT_TRUE(f.controls.isNaming());
    EXPECT_FALSE(f.controls.recordingPopup.getError().isEmpty());
    EXPECT_TRUE(f.controls.temporaryRecording.getFile().existsAsFile());
    EXPECT_FALSE(f.controls.startRecordingButton.isEnabled());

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
