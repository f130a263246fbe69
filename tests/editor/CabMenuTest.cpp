// The cab menu as the editor opens: the project's impulse response is not read again from disk, so a
// file moved or edited since the project was saved changes nothing until the user picks a file.
#include "EditorFixture.h"
#include "editor/cab/CabPopup.h"

// The project's impulse response is set on the fixture's processor while no editor exists, and an
// editor is then built over it, so the checks see what opening does with a path already chosen.
// The processor outlives each editor and carries the state from one to the next. Files live in a
// temporary folder of an unused name, and the view is reset before that folder is deleted. The log
// test sets no path beforehand: it installs LogCapture before the editor is built and loads a file
// through the open menu.
TEST_F(EditorFixture, OpeningTheEditorLeavesTheProjectsImpulseResponseAsItWas)
{
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("cab-menu-open", "", false);
    folder.createDirectory();
    const auto ir = writeImpulseResponse(folder.getChildFile("room.wav"), 0.05);
    view.reset();
    ASSERT_TRUE(processor.setCustomIRPath(ir.getFullPathName()));
    juce::MemoryBlock before, after;
    // Taken while no editor exists; both passes below compare against this one block, so a change
    // made by either opening shows.
    processor.getStateInformation(before);

    // The order matters little to the file: the first pass deletes it, the second writes it anew
    // at the same path with 16 seconds of sound.
    for (bool moved : {true, false})
    {
        SCOPED_TRACE(moved ? "moved away" : "too long now");
        if (moved)
            ir.deleteFile();
        else
            writeImpulseResponse(ir, 16.0); // past the processor's limit: a reload would refuse it
        view = std::make_unique<first::TonedialEditor>(processor);
        // Called by hand, since this test pumps no messages that would let the timer fire.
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
    // A reference into the editor, so it must not be used once the view is reset below.
    auto& box = editor().getCabMenu().irComboBox;
    ASSERT_NE(box.getListWindow(), nullptr);
    auto* folderEntry = dynamic_cast<juce::Button*>(box.getListWindow()->getFolderEntry());
    ASSERT_NE(folderEntry, nullptr);
    folderEntry->triggerClick();
    // triggerClick only posts the click; the files window exists once the message has been
    // handled.
    pumpMessages(50);
    ASSERT_NE(box.getFilesWindow(), nullptr);
    EXPECT_EQ(box.getFilesWindow()->getNumItems(), 2);
    // The editor goes while the list and its files window are both open. Nothing is checked
    // afterwards: the test passes if the destruction runs through.
    view.reset();
    folder.deleteRecursively();
}

// The folder's list holds what "*.wav" matches as the system compares file names (ignoring case only
// where names ignore it), files only, links followed, sorted ignoring case with ids from 4.
TEST_F(EditorFixture, TheFolderListsItsWavFilesAsTheSystemComparesNames)
{
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("cab-menu-case", "", false);
    // Beside the listed folder, not in it, so "far.wav" can appear only through its link.
    const auto elsewhere = folder.getSiblingFile(folder.getFileName() + "-elsewhere");
    folder.createDirectory();
    elsewhere.createDirectory();
    for (auto name : {"a.wav", "B.wav", "c.WAV", "d.Wav"})
        writeImpulseResponse(folder.getChildFile(name), 0.01);
    folder.getChildFile("notes.txt").replaceWithText("not an impulse response");
    // A directory whose name matches the pattern, to show that the name alone is not enough.
    folder.getChildFile("e.wav").createDirectory();
    // True only if the system made both links; "gone.wav" is never written.
    const bool linked = writeImpulseResponse(elsewhere.getChildFile("far.wav"), 0.01)
                            .createSymbolicLink(folder.getChildFile("f.wav"), true) &&
                        elsewhere.getChildFile("gone.wav").createSymbolicLink(folder.getChildFile("g.wav"), true);
    view.reset();
    ASSERT_TRUE(processor.setCustomIRPath(folder.getChildFile("a.wav").getFullPathName()));
    view = std::make_unique<first::TonedialEditor>(processor);

    juce::StringArray expected{"a.wav", "B.wav"};
    if (!juce::File::areFileNamesCaseSensitive())
        expected.addArray(juce::StringArray{"c.WAV", "d.Wav"});
    if (linked)
        expected.add("f.wav"); // a link to a file; "g.wav" links to nothing
    // Ignoring case puts "a.wav" before "B.wav"; a plain sort would put the capital first.
    expected.sort(true);
    auto& menu = editor().getCabMenu();
    EXPECT_EQ(menu.getCustomIrFiles().joinIntoString(", "), expected.joinIntoString(", "));

    juce::StringArray listed;
    std::vector<int> ids;
    // Without recursion the outer iterator stays on the root's own items, so files are gathered
    // only from a submenu, by the inner one.
    for (juce::PopupMenu::MenuItemIterator it(*menu.irComboBox.getRootMenu(), false); it.next();)
        if (auto* files = it.getItem().subMenu.get())
        {
            EXPECT_EQ(it.getItem().text, folder.getFileName());
            for (juce::PopupMenu::MenuItemIterator file(*files, false); file.next();)
                listed.add(file.getItem().text), ids.push_back(file.getItem().itemID);
        }
    // Stops here on a missing submenu or a wrong count, as the loop indexes `ids` and `listed` by
    // the expected size.
    ASSERT_EQ(listed.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        // With "a.wav", "B.wav" and "f.wav" the ids are 4, 5 and 6, and the first text is
        // "a.wav*".
        EXPECT_EQ(ids[static_cast<size_t>(i)], 4 + i);
        EXPECT_EQ(listed[i], expected[i] + (i == 0 ? "*" : "")) << "the current file is marked";
    }
    view.reset();
    folder.deleteRecursively();
    elsewhere.deleteRecursively();
}

namespace
{
// Keeps every log text written while it lives.
struct LogCapture : juce::Logger
{
    // The old logger is read before this one replaces it. JUCE does not own the current logger, so
    // the destructor has to put the old one back or JUCE would keep a pointer to a dead object.
    LogCapture() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger(previous); }
    void logMessage(const juce::String& message) override { lines.add(message); }
    juce::Logger* previous;
    juce::StringArray lines;
};
} // namespace

TEST_F(EditorFixture, TheCabMenuLogsWhatItIsAskedToDo)
{
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("cab-menu-log", "", false);
    folder.createDirectory();
    const auto ir = writeImpulseResponse(folder.getChildFile("room.wav"), 0.01);
    view.reset();
    // Installed before the editor is built, or the constructor's text would be missed.
    LogCapture log;
    view = std::make_unique<first::TonedialEditor>(processor);
    auto& menu = editor().getCabMenu();
    menu.cabDropDownMenu.noCabButton.triggerClick();
    pumpMessages(50);
    menu.loadExternalIR(ir.getFullPathName(), false);
    // Each text must equal a whole logged line; their order and any further lines are not checked.
    for (auto text : {"CabIRDropDownMenu constructor", "Updating IR button icon", "Cab IR value: 0",
                      "Setting cabIrValue to 1", "Setting cabIrValue to 2"})
        EXPECT_TRUE(log.lines.contains(text)) << text;
    EXPECT_TRUE(log.lines.contains("Loading external IR (base editor): " + ir.getFullPathName()));
    view.reset();
    folder.deleteRecursively();
}
