// The cab menu: built-in choices reach the processor, a custom folder's impulse responses are listed
// and tried one after another with the list open, and a refused file shows its message once.
#include "EditorFixture.h"

struct CabMenuTest : EditorFixture
{
    CabMenuTest()
    {
        // A folder of its own: test programs of several builds run at once.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("cab-menu-test", "", false);
        folder.createDirectory();
        for (auto name : {"b.wav", "a.wav", "C.WAV", "d.Wav"})
            writeImpulseResponse(folder.getChildFile(name), 0.05);
        folder.getChildFile("notes.txt").replaceWithText("not an impulse response");
    }
    ~CabMenuTest() override { folder.deleteRecursively(); }

    int rowOf(const juce::String& text)
    {
        auto& panel = editor().getCabPanel();
        for (int row = 0; row < panel.getNumRows(); ++row)
            if (panel.rowText(row) == text)
                return row;
        return -1;
    }
    void clickRow(int row)
    {
        auto& panel = editor().getCabPanel();
        click(panel, panel.rowArea(row).getCentre());
    }

    juce::File folder;
};

TEST_F(CabMenuTest, BuiltInChoicesReachTheProcessor)
{
    editor().openCabMenu();
    const std::pair<const char*, int> rows[] = {{"Vintage Cab", cabchoice::cab2},
                                                {"Lead Cab", cabchoice::cab3},
                                                {"No cab", cabchoice::noCab},
                                                {"Modern Cab", cabchoice::cab1}};
    for (auto [text, choice] : rows)
    {
        clickRow(rowOf(text));
        EXPECT_EQ(processor.getRequestedCabChoice(), choice) << text;
    }
    EXPECT_TRUE(editor().getCabPanel().isVisible());
}

TEST_F(CabMenuTest, TheFolderIsListedSortedAndTriedWithTheListOpen)
{
    editor().loadExternalIR(folder.getChildFile("b.wav"));
    EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::custom);
    editor().openCabMenu();
    auto& panel = editor().getCabPanel();
    ASSERT_EQ(panel.getListedFiles().size(), 4) << "\".wav\" in any letter case";
    EXPECT_EQ(panel.getListedFiles()[0].getFileName(), "a.wav");
    EXPECT_EQ(panel.getListedFiles()[2].getFileName(), "C.WAV");
    EXPECT_EQ(panel.getListedFiles()[3].getFileName(), "d.Wav");

    clickRow(rowOf("a"));
    EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile("a.wav").getFullPathName());
    EXPECT_TRUE(panel.isVisible());
    panel.keyPressed(juce::KeyPress(juce::KeyPress::upKey)); // from the first to the last
    EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile("d.Wav").getFullPathName());
    panel.keyPressed(juce::KeyPress(juce::KeyPress::downKey)); // and round to the first
    EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile("a.wav").getFullPathName());
    EXPECT_TRUE(panel.isVisible());
    panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(editor().getVeil().isVisible());
}

TEST_F(CabMenuTest, ARefusedFileKeepsTheChoiceAndShowsItsMessageOnce)
{
    editor().chooseCab(cabchoice::cab2);
    const auto tooLong = writeImpulseResponse(folder.getChildFile("long.wav"), 16.0);
    editor().loadExternalIR(tooLong);
    EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::cab2);
    editor().timerCallback();
    auto& popup = editor().getMessagePopup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.getMessage(), "File too long");
    popup.setVisible(false);
    popup.onClose();
    editor().timerCallback();
    EXPECT_FALSE(popup.isVisible()) << "each failure is shown once";

    editor().loadExternalIR(folder.getChildFile("notes.txt"));
    editor().timerCallback();
    EXPECT_TRUE(popup.getMessage().startsWith("Unable to load external IR: ") ||
                popup.getMessage() == "Couldn't read file")
        << popup.getMessage();
}

TEST_F(CabMenuTest, TheMessageNamesTheRefusedFileNotThePlayingOne)
{
    editor().loadExternalIR(folder.getChildFile("a.wav"));
    auto& popup = editor().getMessagePopup();
    editor().loadExternalIR(folder.getChildFile("gone.wav"));
    editor().timerCallback();
    EXPECT_EQ(popup.getMessage(), "Unable to load external IR: gone.wav");
    EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile("a.wav").getFullPathName());
}

TEST_F(CabMenuTest, AChosenFileThatNoFormatReadsIsAnUnsupportedType)
{
    editor().chooseCab(cabchoice::cab2);
    editor().loadChosenFile(folder.getChildFile("notes.txt"));
    EXPECT_TRUE(editor().getMessagePopup().isVisible());
    EXPECT_EQ(editor().getMessagePopup().getMessage(), "Unsupported file type");
    EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::cab2);
    EXPECT_TRUE(editor().getVeil().isVisible());
}
