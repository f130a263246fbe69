// The cab menu as the editor opens: the project's impulse response is not read again from disk, so a
// file moved or edited since the project was saved changes nothing until the user picks a file.
#include "EditorFixture.h"
#include "editor/cab/CabPopup.h"

TEST_F(EditorFixture, OpeningTheEditorLeavesTheProjectsImpulseResponseAsItWas)
{
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("cab-menu-open", "", false);
    folder.createDirectory();
    const auto ir = writeImpulseResponse(folder.getChildFile("room.wav"), 0.05);
    view.reset();
    ASSERT_TRUE(processor.setCustomIRPath(ir.getFullPathName()));
    juce::MemoryBlock before, after;
    processor.getStateInformation(before);

    for (bool moved : {true, false})
    {
        SCOPED_TRACE(moved ? "moved away" : "too long now");
        if (moved)
            ir.deleteFile();
        else
            writeImpulseResponse(ir, 16.0); // past the processor's limit: a reload would refuse it
        view = std::make_unique<first::TonedialEditor>(processor);
        editor().timerCallback();
        EXPECT_FALSE(editor().getMessagePopup().isVisible()) << editor().getMessagePopup().getMessage();
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::custom);
        EXPECT_EQ(editor().getCabButton().choice, cabchoice::custom);
        processor.getStateInformation(after);
        EXPECT_EQ(before, after) << "the host sees no change";
        view.reset();
    }
    folder.deleteRecursively();
}

TEST_F(EditorFixture, AnEditorClosedWithTheCabMenuAndItsFilesOpenLeavesCleanly)
{
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("cab-menu-close", "", false);
    folder.createDirectory();
    for (auto name : {"a.wav", "b.wav"})
        writeImpulseResponse(folder.getChildFile(name), 0.01);
    view.reset();
    ASSERT_TRUE(processor.setCustomIRPath(folder.getChildFile("a.wav").getFullPathName()));
    view = std::make_unique<first::TonedialEditor>(processor);
    editor().openCabMenu();
    auto& box = editor().getCabMenu().irComboBox;
    ASSERT_NE(box.getListWindow(), nullptr);
    auto* folderEntry = dynamic_cast<juce::Button*>(box.getListWindow()->getFolderEntry());
    ASSERT_NE(folderEntry, nullptr);
    folderEntry->triggerClick();
    pumpMessages(50);
    ASSERT_NE(box.getFilesWindow(), nullptr);
    EXPECT_EQ(box.getFilesWindow()->getNumItems(), 2);
    view.reset();
    folder.deleteRecursively();
}
