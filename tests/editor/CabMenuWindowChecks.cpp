// The cab menu in a real window (Xvfb): found, read and pressed through the accessibility tree, and
// driven by key presses sent through the window as the system sends them, with folders of 0 to 2,000
// impulse responses, long and non-ASCII names and a folder that disappears while the list is open.
// Without a display the tests are skipped.
#include "EditorFixture.h"
#include "editor/cab/CabPopup.h"
#include "host/window/BareDisplay.h"
#include "variants/first/KelvorProduct.h"

namespace
{
using juce::AccessibilityHandler;

// The atoms a window manager would make, before JUCE first looks at the display (its initialisation in
// main); kept for the whole run.
const WindowManagerAtoms atoms;

void pump(int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

void collect(AccessibilityHandler& handler, std::vector<AccessibilityHandler*>& out)
{
    for (auto* child : handler.getChildren())
    {
        out.push_back(child);
        collect(*child, out);
    }
}

struct CabMenuWindow : ::testing::Test
{
    CabMenuWindow()
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("cab-menu-window", "", false);
        folder.createDirectory();
        processor.setPlayConfigDetails(2, 2, 48000.0, 256);
        processor.prepareToPlay(48000.0, 256);
    }
    ~CabMenuWindow() override
    {
        window.reset();
        editor.reset();
        processor.releaseResources();
        folder.deleteRecursively();
    }

    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";
    }

    // Files named `prefix` + index, or the given names.
    void makeFiles(const juce::StringArray& names)
    {
        for (const auto& name : names)
            writeImpulseResponse(folder.getChildFile(name), 0.005);
    }

    void open(const juce::String& currentFile = {})
    {
        if (currentFile.isNotEmpty())
        {
            ASSERT_TRUE(processor.setCustomIRPath(folder.getChildFile(currentFile).getFullPathName()));
        }
        editor.reset(static_cast<TonedialEditorBase*>(processor.createEditor()));
        window = std::make_unique<juce::DocumentWindow>("Cab menu", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(false);
        window->setTitleBarHeight(0);
        window->setContentNonOwned(editor.get(), true);
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);
        pump(200);
        window->toFront(true);
        pump(200);
        // A new window learns of the server's focus by an event that may come late on a loaded machine,
        // and then gives the focus to itself: wait for it, so that it cannot come after the keys below.
        for (int attempt = 0; attempt < 60 && !(editor->getPeer()->isFocused() && window->hasKeyboardFocus(true));
             ++attempt)
        {
            window->toFront(true);
            pump(50);
        }
        pump(100);
    }

    CabMenu& menu() { return editor->getCabMenu(); }
    VantorMicSelectorCombobox& box() { return menu().irComboBox; }

    std::vector<AccessibilityHandler*> tree()
    {
        std::vector<AccessibilityHandler*> all;
        if (auto* root = window->getAccessibilityHandler())
            collect(*root, all);
        return all;
    }
    AccessibilityHandler* find(const juce::String& title)
    {
        for (auto* h : tree())
            if (h->getTitle() == title)
                return h;
        return nullptr;
    }
    void press(AccessibilityHandler* handler)
    {
        ASSERT_NE(handler, nullptr);
        EXPECT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
        pump();
    }
    void key(int code, juce::ModifierKeys mods = {})
    {
        auto* peer = editor->getPeer();
        ASSERT_NE(peer, nullptr);
        // Without a window manager the X server may leave the window without its focus for a moment;
        // given back, the window hands it to the component that had it.
        for (int attempt = 0; attempt < 60 && !peer->isFocused(); ++attempt)
        {
            peer->grabFocus(); // not the window's toFront, which would take the focus itself
            pump(50);
        }
        peer->handleKeyPress(juce::KeyPress(code, mods, 0));
        pump();
    }
    juce::String focusedTitle()
    {
        auto* c = juce::Component::getCurrentlyFocusedComponent();
        return c == nullptr ? juce::String("(none)") : c->getTitle().isNotEmpty() ? c->getTitle() : c->getName();
    }
    // What a screen reader names the focused entry.
    juce::String heard()
    {
        auto* c = juce::Component::getCurrentlyFocusedComponent();
        auto* h = c != nullptr ? c->getAccessibilityHandler() : nullptr;
        return h == nullptr ? juce::String("(none)") : h->getTitle();
    }
    // The entries the down arrow goes round from the current one, once.
    juce::StringArray focusRing()
    {
        juce::StringArray ring{heard()};
        for (int i = 0; i < 16; ++i)
        {
            key(juce::KeyPress::downKey);
            if (heard() == ring[0])
                break;
            ring.add(heard());
        }
        return ring;
    }
    // The message is in front of the list's windows: where it lies over them, a press meets it.
    void expectMessageInFront(const juce::String& text)
    {
        auto& message = editor->getMessagePopup();
        ASSERT_TRUE(message.isShowing());
        EXPECT_EQ(message.getMessage(), text);
        const auto meets = [&](juce::Point<int> p)
        {
            auto* hit = editor->getComponentAt(p);
            return hit == &message || message.isParentOf(hit);
        };
        EXPECT_TRUE(meets(message.getBounds().getCentre()));
        for (juce::Component* w :
             std::initializer_list<juce::Component*>{box().getListWindow(), box().getFilesWindow()})
        {
            if (w == nullptr)
                continue;
            EXPECT_GT(editor->getIndexOfChildComponent(&message), editor->getIndexOfChildComponent(w));
            if (const auto overlap = message.getBounds().getIntersection(w->getBounds()); !overlap.isEmpty())
            {
                EXPECT_TRUE(meets(overlap.getCentre())) << w->getTitle();
            }
        }
    }
    juce::String playing() { return juce::File(processor.getCustomIRPath()).getFileName(); }

    // Down until the focus is on `title` (at most `limit` steps).
    // A loaded machine may move the focus a little after the key; each step waits for it to move.
    ::testing::AssertionResult walkTo(const juce::String& title, int limit = 12)
    {
        for (int i = 0; i < limit && focusedTitle() != title; ++i)
        {
            // Without a window manager a new window may learn late that it has the server's focus, and
            // then gives it to itself, away from the open list; a user's window has it before any key.
            if (juce::Component::getCurrentlyFocusedComponent() == window.get() && box().isListOpen())
                if (auto* entry = box().getListWindow()->entryOfCurrentChoice())
                    entry->grabKeyboardFocus();
            const auto before = focusedTitle();
            key(juce::KeyPress::downKey);
            for (int wait = 0; wait < 10 && focusedTitle() == before; ++wait)
                pump(50);
        }
        if (focusedTitle() == title)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the focus stayed on \"" << focusedTitle() << "\", the list "
                                             << (box().isListOpen() ? "open" : "closed");
    }
    void openListByKeyboard()
    {
        // The window takes the X server's focus a little after it shows, and a component takes the focus
        // only while its window has the server's: without it the list's entry could not.
        for (int attempt = 0; attempt < 60 && !(box().hasKeyboardFocus(false) && editor->getPeer()->isFocused());
             ++attempt)
        {
            window->toFront(true);
            pump(50);
            box().grabKeyboardFocus();
            pump(50);
        }
        key(juce::KeyPress::returnKey);
        ASSERT_TRUE(box().isListOpen());
        ASSERT_NE(box().getListWindow(), nullptr);
        // The keys leave the box for the list (or, see walkTo, for a window that learnt of its focus late).
        EXPECT_FALSE(box().hasKeyboardFocus(false)) << "the list takes the keys as it opens";
    }

    first::TonedialProcessor processor;
    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<TonedialEditorBase> editor;
    juce::File folder;
};

juce::StringArray numbered(int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add("IR " + juce::String(i).paddedLeft('0', 4) + ".wav");
    return names;
}
} // namespace

TEST_F(CabMenuWindow, AScreenReaderHearsAndPressesTheFiveEntries)
{
    open();
    auto* cabMenu = find("Cab Menu");
    ASSERT_NE(cabMenu, nullptr);
    EXPECT_EQ(cabMenu->getRole(), juce::AccessibilityRole::comboBox);
    EXPECT_EQ(cabMenu->getDescription(), "Open cab menu");
    EXPECT_EQ(cabMenu->getHelp(), "Open cab menu to pick from stock cab, no cab, or custom IR.");
    EXPECT_EQ(find("Modern Cab"), nullptr) << "the entries are heard only while the list is open";

    struct Entry
    {
        const char* title;
        const char* description;
        int choice;
    };
    const Entry entries[] = {{"Vintage Cab", "Use the vintage cab", cabchoice::cab2},
                             {"Lead Cab", "Use the lead cab", cabchoice::cab3},
                             {"No Cab", "No cab ir", cabchoice::noCab},
                             {"Modern Cab", "Use the modern cab", cabchoice::cab1}};
    for (const auto& entry : entries)
    {
        press(find("Cab Menu"));
        ASSERT_TRUE(box().isListOpen());
        auto* h = find(entry.title);
        ASSERT_NE(h, nullptr) << entry.title;
        EXPECT_EQ(h->getDescription(), entry.description);
        EXPECT_TRUE(h->getHelp().isNotEmpty()) << entry.title;
        press(h);
        EXPECT_EQ(processor.getRequestedCabChoice(), entry.choice) << entry.title;
        EXPECT_FALSE(box().isListOpen()) << "a cabinet is chosen and the list closes";
        EXPECT_EQ(menu().cabMenuButton.choice, entry.choice);
    }
    press(find("Cab Menu"));
    int namedCabMenu = 0;
    for (auto* h : tree())
        namedCabMenu += h->getTitle() == "Cab Menu" ? 1 : 0;
    EXPECT_EQ(namedCabMenu, 1) << "the open list is not heard as a second \"Cab Menu\"";
    auto* list = find("Cab choices");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRole(), juce::AccessibilityRole::popupMenu);
    EXPECT_EQ(&list->getComponent(), box().getListWindow());
    auto* load = find("Load Custom IR");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->getDescription(), "Load a custom cab ir");
    EXPECT_EQ(load->getHelp(), "Load custom ir file from disk");
}

TEST_F(CabMenuWindow, TheKeyboardReachesChoosesAndLeavesEveryEntry)
{
    open();
    openListByKeyboard();
    EXPECT_EQ(focusedTitle(), "Modern Cab") << "the list opens on the current choice";
    const char* order[] = {"Vintage Cab", "Lead Cab", "Load Custom IR", "No Cab"};
    for (auto* title : order)
    {
        key(juce::KeyPress::downKey);
        EXPECT_EQ(focusedTitle(), title);
    }
    key(juce::KeyPress::tabKey);
    EXPECT_EQ(focusedTitle(), "Modern Cab") << "Tab goes round within the list";
    key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(focusedTitle(), "No Cab");
    key(juce::KeyPress::upKey);
    key(juce::KeyPress::upKey);
    EXPECT_EQ(focusedTitle(), "Lead Cab");
    key(juce::KeyPress::returnKey);
    pump();
    EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::cab3);
    EXPECT_FALSE(box().isListOpen());
    EXPECT_EQ(focusedTitle(), "Cab Menu") << "the focus returns to the cab button";

    key(juce::KeyPress::returnKey);
    EXPECT_EQ(focusedTitle(), "Lead Cab");
    ASSERT_TRUE(walkTo("No Cab"));
    key(juce::KeyPress::spaceKey);
    pump();
    EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::noCab);
    key(juce::KeyPress::returnKey);
    ASSERT_TRUE(box().isListOpen());
    key(juce::KeyPress::escapeKey);
    EXPECT_FALSE(box().isListOpen());
    EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::noCab) << "Escape chooses nothing";
    for (int code : {juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey})
    {
        key(code);
        EXPECT_FALSE(box().isListOpen());
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::noCab) << "the arrows on the closed box do nothing";
    }
    // Any other key is left to the rest of the editor: Space does not open the list.
    for (int code : {static_cast<int>(juce::KeyPress::spaceKey), static_cast<int>('a')})
    {
        EXPECT_FALSE(box().keyPressed(juce::KeyPress(code))) << code;
        key(code);
        EXPECT_FALSE(box().isListOpen()) << code;
    }
}

TEST_F(CabMenuWindow, PreviousAndNextStepThroughTheFolderAndWrapAround)
{
    makeFiles({"a.wav", "b.wav", "c.wav"});
    open("b.wav");
    press(find("Cab Menu"));
    const std::pair<const char*, const char*> steps[] = {{"Next", "c.wav"}, {"Next", "a.wav"}, {"Previous", "c.wav"}};
    for (auto [button, file] : steps)
    {
        press(find(button));
        EXPECT_EQ(juce::File(processor.getCustomIRPath()).getFileName(), file) << button;
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::custom);
        EXPECT_NE(find(file), nullptr) << "the row names the file that plays";
    }
}

// A folder of n impulse responses, the current one in its middle: the folder's files open beside the
// list, are all heard, fit the editor in at most three columns (scrolling beyond), and load at once
// from the keyboard with the list staying open.
TEST_F(CabMenuWindow, FoldersOfOneToTwoThousandFilesStayUsable)
{
    for (int count : {1, 35, 300, 2000})
    {
        SCOPED_TRACE(count);
        window.reset();
        editor.reset();
        folder.deleteRecursively();
        folder.createDirectory();
        const auto names = numbered(count);
        makeFiles(names);
        open(names[count / 2]);
        openListByKeyboard();
        ASSERT_TRUE(walkTo(folder.getFileName()));
        key(juce::KeyPress::rightKey);
        auto* files = box().getFilesWindow();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->getNumItems(), count);
        EXPECT_LE(files->getNumColumns(), CabFilesWindow::maxColumns);
        EXPECT_TRUE(editor->getLocalBounds().contains(files->getBoundsInParent())) << "inside the editor";
        EXPECT_GE(files->getItem(0).getHeight(), 14) << "rows stay readable";
        EXPECT_EQ(focusedTitle(), names[count / 2]) << "the files open on the current one";
        // A screen reader hears the files in view; the rest come into view as the keys scroll to them.
        int heard = 0, inView = 0;
        for (auto* h : tree())
            heard += files->isParentOf(&h->getComponent()) && h->getTitle().startsWith("IR ") ? 1 : 0;
        for (int i = 0; i < count; ++i)
            inView += files->getViewport().getViewArea().intersects(files->getItem(i).getBoundsInParent()) ? 1 : 0;
        EXPECT_GE(heard, inView);
        if (count <= 35)
        {
            EXPECT_EQ(heard, count) << "a small folder is heard whole";
        }
        if (count >= 300)
        {
            EXPECT_GT(files->getViewport().getViewedComponent()->getHeight(), files->getViewport().getHeight())
                << "three columns are not enough: the files scroll";
        }

        key(juce::KeyPress::endKey);
        EXPECT_EQ(focusedTitle(), names[count - 1]);
        auto& last = *juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE(files->getViewport().getViewArea().contains(last.getBoundsInParent())) << "scrolled to it";
        EXPECT_NE(find(names[count - 1]), nullptr) << "and heard";
        key(juce::KeyPress::returnKey);
        EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile(names[count - 1]).getFullPathName());
        EXPECT_TRUE(box().isListOpen()) << "the list stays open while files are tried";
        key(juce::KeyPress::homeKey);
        key(juce::KeyPress::spaceKey);
        pump();
        EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile(names[0]).getFullPathName());
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::custom);
        key(juce::KeyPress::leftKey);
        if (files->getNumColumns() == 1)
        {
            EXPECT_EQ(focusedTitle(), folder.getFileName()) << "left goes back to the folder";
        }
        key(juce::KeyPress::escapeKey);
        EXPECT_FALSE(box().isListOpen());
    }
}

TEST_F(CabMenuWindow, AFileGoneFromItsFolderDisablesTheRowAndListsNoFiles)
{
    makeFiles({"only.wav"});
    ASSERT_TRUE(processor.setCustomIRPath(folder.getChildFile("only.wav").getFullPathName()));
    folder.getChildFile("only.wav").deleteFile();
    open();
    press(find("Cab Menu"));
    ASSERT_TRUE(box().isListOpen());
    EXPECT_FALSE(menu().customIrItem.isEnabled());
    EXPECT_EQ(find(folder.getFileName()), nullptr) << "no folder of files without the file";
    EXPECT_NE(find("No Cab"), nullptr);
}

TEST_F(CabMenuWindow, LongAndNonAsciiNamesAreHeardWholeAndShownApart)
{
    const juce::String stem = juce::String::repeatedString("Cabinet ", 30).substring(0, 240);
    const juce::StringArray names{stem + " A.wav", stem + " B.wav",
                                  juce::CharPointer_UTF8("K\xc3\xb6lsch \xe2\x80\x93 4\xc3\x97"
                                                         "12 \xe5\xa3\xb0.wav"),
                                  "x.wav"};
    makeFiles(names);
    open("x.wav");
    openListByKeyboard();
    ASSERT_TRUE(walkTo(folder.getFileName()));
    key(juce::KeyPress::rightKey);
    for (const auto& name : names)
        EXPECT_NE(find(name), nullptr) << name;
    auto* files = box().getFilesWindow();
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(editor->getLocalBounds().contains(files->getBoundsInParent()));
    // The two long names differ only at their end; shortened in the middle for the width they are
    // drawn in, they still differ.
    const auto font = getSharedTWFonts(first::product())->regular.withHeight(0.58f * files->getItem(0).getHeight());
    auto a = names[0], b = names[1];
    const float width = static_cast<float>(files->getItem(0).getWidth() - files->getItem(0).getHeight());
    shortenTextToFit(a, font, width);
    shortenTextToFit(b, font, width);
    EXPECT_LE(font.getStringWidthFloat(a), width);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.contains("..."));
    key(juce::KeyPress::homeKey);
    key(juce::KeyPress::returnKey);
    EXPECT_EQ(processor.getCustomIRPath(), folder.getChildFile(names[0]).getFullPathName())
        << "sorted ignoring case: the long names come first";
}

// With no file to list (the project's file gone, or a folder whose only file's name is not "*.wav"
// where names are case-sensitive) the cabinets, "Load IR..." and "No cab" are still reached and chosen
// by the keyboard and the screen reader, and what cannot be chosen is not offered.
TEST_F(CabMenuWindow, WithNoFileToListTheOtherEntriesStayReachable)
{
    struct Case
    {
        const char* name;
        const char* file;
        bool removed;
        juce::StringArray ring;
        bool folderShown;
    };
    const juce::StringArray cabinets{"Modern Cab", "Vintage Cab", "Lead Cab", "Load Custom IR"};
    std::vector<Case> cases{{"its file gone", "only.wav", true, cabinets, false}};
    cases.back().ring.add("No Cab");
    if (juce::File::areFileNamesCaseSensitive())
    {
        cases.push_back({"a folder of no \"*.wav\"", "Room.WAV", false, cabinets, true});
        cases.back().ring.addArray(juce::StringArray{"Room.WAV", "Previous", "Next", "No Cab"});
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.reset();
        editor.reset();
        makeFiles({c.file});
        ASSERT_TRUE(processor.setCustomIRPath(folder.getChildFile(c.file).getFullPathName()));
        if (c.removed)
            folder.getChildFile(c.file).deleteFile();
        open();
        openListByKeyboard();
        ASSERT_TRUE(walkTo("Modern Cab"));
        EXPECT_EQ(focusRing().joinIntoString(", "), c.ring.joinIntoString(", "));
        auto* folderEntry = box().getListWindow()->getFolderEntry();
        EXPECT_EQ(folderEntry != nullptr && folderEntry->isShowing(), c.folderShown);
        if (folderEntry != nullptr)
        {
            EXPECT_FALSE(folderEntry->isEnabled()) << "a folder of nothing opens nothing";
        }
        if (c.ring.contains("Next"))
        {
            press(find("Next"));
            EXPECT_EQ(playing(), c.file) << "nothing to step to";
        }

        ASSERT_TRUE(walkTo("No Cab"));
        key(juce::KeyPress::returnKey);
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::noCab);
        EXPECT_FALSE(box().isListOpen());
        press(find("Cab Menu"));
        press(find("Modern Cab"));
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::cab1);
        openListByKeyboard();
        ASSERT_TRUE(walkTo("Load Custom IR"));
        key(juce::KeyPress::returnKey);
        EXPECT_FALSE(box().isListOpen()) << "the file chooser takes over";
        EXPECT_TRUE(menu().cabDropDownMenu.customCabButton.getToggleState());
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::cab1) << "until a file is chosen";
        folder.deleteRecursively();
        folder.createDirectory();
    }
}

// The folder changes while its files are open: they stay as listed (the folder is read again only at a
// restore or a load from another folder), each file shown is heard where it is shown and can be chosen,
// a file that has gone is refused with a message that comes in front of the open list, and the list
// goes on working behind it.
TEST_F(CabMenuWindow, AFolderThatChangesWhileOpenRefusesWhatHasGoneInFront)
{
    enum Change
    {
        filesAdded,
        fileRemoved,
        folderDeleted
    };
    for (auto change : {filesAdded, fileRemoved, folderDeleted})
    {
        SCOPED_TRACE(change);
        window.reset();
        editor.reset();
        folder.deleteRecursively();
        folder.createDirectory();
        const auto names = numbered(60);
        makeFiles(names);
        open(names[30]);
        openListByKeyboard();
        ASSERT_TRUE(walkTo(folder.getFileName()));
        key(juce::KeyPress::rightKey);
        ASSERT_NE(box().getFilesWindow(), nullptr);
        if (change == filesAdded)
            makeFiles({"IR 0030a.wav", "000.wav"});
        else if (change == fileRemoved)
            folder.getChildFile(names[31]).deleteFile();
        else
            folder.deleteRecursively();

        auto* files = box().getFilesWindow();
        ASSERT_EQ(files->getNumItems(), names.size()) << "the files as listed";
        for (int i : {29, 30, 31, 32})
        {
            int heardAt = -1;
            for (auto* h : tree())
                if (h->getTitle() == names[i] && files->isParentOf(&h->getComponent()))
                    heardAt = h->getComponent().getParentComponent()->getIndexOfChildComponent(&h->getComponent());
            EXPECT_EQ(heardAt, i) << names[i] << " is heard where it is shown";
        }
        key(juce::KeyPress::downKey);
        for (int i : {31, 32})
        {
            EXPECT_EQ(heard(), names[i]);
            const auto before = playing();
            key(juce::KeyPress::returnKey);
            editor->timerCallback();
            ASSERT_TRUE(box().isListOpen()) << "the list stays open while files are tried";
            ASSERT_NE(box().getFilesWindow(), nullptr);
            const bool gone = !folder.getChildFile(names[i]).existsAsFile();
            EXPECT_EQ(playing(), gone ? before : names[i]);
            EXPECT_TRUE(files->getItem(names.indexOf(playing())).getToggleState()) << "the list ticks what plays";
            if (gone)
            {
                expectMessageInFront("Unable to load external IR: " + names[i]);
            }
            key(juce::KeyPress::downKey);
        }
        if (change == folderDeleted)
        {
            press(find("Next"));
            editor->timerCallback();
            EXPECT_EQ(playing(), names[30]);
            expectMessageInFront("Unable to load external IR: " + names[31]);
        }
        else if (change == filesAdded)
        {
            EXPECT_FALSE(editor->getMessagePopup().isVisible()) << editor->getMessagePopup().getMessage();
        }
        key(juce::KeyPress::escapeKey);
        EXPECT_FALSE(box().isListOpen());
        press(find("Cab Menu"));
        press(find("No Cab"));
        EXPECT_EQ(processor.getRequestedCabChoice(), cabchoice::noCab);
    }
}

// A project restored while the editor is open names a file in another folder: the list shows that
// folder's files, with the list closed or open at the restore, and each file chosen is the one shown.
TEST_F(CabMenuWindow, ARestoreFromAnotherFolderListsThatFolderAndChoosesWhatIsShown)
{
    for (const bool openAtRestore : {false, true})
    {
        SCOPED_TRACE(openAtRestore ? "list open at the restore" : "list closed at the restore");
        window.reset();
        editor.reset();
        folder.deleteRecursively();
        folder.createDirectory();
        const auto other = folder.getChildFile("other room");
        other.createDirectory();
        makeFiles(numbered(5));
        const juce::StringArray otherNames{"B first.wav", "B second.wav", "B third.wav"};
        for (const auto& name : otherNames)
            writeImpulseResponse(other.getChildFile(name), 0.005);

        juce::MemoryBlock project;
        {
            first::TonedialProcessor saved;
            ASSERT_TRUE(saved.setCustomIRPath(other.getChildFile(otherNames[0]).getFullPathName()));
            saved.requestCabChoice(cabchoice::custom);
            saved.getStateInformation(project);
        }
        open(numbered(5)[2]);
        if (openAtRestore)
        {
            openListByKeyboard();
            ASSERT_TRUE(walkTo(folder.getFileName()));
            key(juce::KeyPress::rightKey);
        }
        processor.setStateInformation(project.getData(), static_cast<int>(project.getSize()));
        editor->timerCallback();
        pump(100);
        ASSERT_EQ(playing(), otherNames[0]);

        if (!box().isListOpen())
            openListByKeyboard();
        else
            key(juce::KeyPress::leftKey);
        ASSERT_TRUE(walkTo(other.getFileName()));
        key(juce::KeyPress::rightKey);
        auto* files = box().getFilesWindow();
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->getNumItems(), otherNames.size());
        for (int i = 0; i < otherNames.size(); ++i)
        {
            EXPECT_TRUE(
                files->getItem(i).getButtonText().startsWith(otherNames[i].upToLastOccurrenceOf(".", false, false)))
                << files->getItem(i).getButtonText();
        }
        // Down from the first (what plays) to the third, heard and then chosen.
        for (int i = 1; i < otherNames.size(); ++i)
        {
            ASSERT_TRUE(walkTo(otherNames[i], 4));
            EXPECT_EQ(heard(), otherNames[i]);
            key(juce::KeyPress::returnKey);
            editor->timerCallback();
            EXPECT_EQ(playing(), otherNames[i]) << "what is heard in the list is what plays";
            EXPECT_EQ(processor.getCustomIRPath(), other.getChildFile(otherNames[i]).getFullPathName());
            if (box().getFilesWindow() == nullptr)
                break;
        }
        key(juce::KeyPress::escapeKey);
    }
}
