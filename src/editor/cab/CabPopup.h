#pragma once
// The cab menu's list: the invisible IR combo box over the cab button, whose items (the wrapped cab
// panel, the "Custom IR" row, the folder of impulse responses as a sub-menu, a separator and the wrapped
// "No cab" entry) are shown in a list window of the editor's own, and the folder's files in a second
// window beside it: at most three columns, scrolling beyond them. Choosing a file keeps both open and
// selects its id with notification, so its change handler loads it at once.
//
// Keyboard: Return (or the screen reader's press) on the box opens the list with the keyboard focus on
// the current choice; Tab, Shift-Tab and the up and down arrows move between the entries; Return or
// space chooses; right arrow (or Return) on the folder opens its files, left arrow goes back; Escape
// closes the list. The windows are named "menu", so presses inside them are not presses beside the
// list. Message thread only.
#include "editor/cab/CabPopupLook.h"
#include "ui/widgets/FloatPrecision.h"

// Turns a component of the editor (the cab panel, the "Custom IR" row, "No cab") into a list item. The
// component stays the editor's; the wrapper only hosts it while the list shows.
class PresetButtonComponentWrapper : public juce::PopupMenu::CustomComponent
{
public:
    PresetButtonComponentWrapper(std::function<int()>& widthSource, std::function<int()>& cabCountSource,
                                 float insetFraction, bool insetContent, juce::Component& content);
    void getIdealSize(int& idealWidth, int& idealHeight) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    juce::Component& getContent() noexcept { return content; }

private:
    std::function<int()>& widthSource;
    std::function<int()>& cabCountSource;
    const float insetFraction;
    const bool insetContent;
    juce::Component& content;
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
};

class VantorComboBox : public FloatPrecisionComboBox
{
public:
    explicit VantorComboBox(const juce::String& name) : FloatPrecisionComboBox(name) {}
    // The editor's current width and its number of built-in cabinets, for the wrapped items' sizes.
    std::function<int()> widthSource = [] { return 0; };
    std::function<int()> cabCountSource = [] { return 2; };
    std::function<void()> onMouseEnter = [] {}, onMouseLeave = [] {};
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
};

class CabListWindow;
class CabFilesWindow;

class VantorMicSelectorCombobox : public VantorComboBox
{
public:
    VantorMicSelectorCombobox(const tonedial::ProductInfo& product, MicSelectorLookAndFeel& look);
    ~VantorMicSelectorCombobox() override;

    std::function<void()> onPreviousKey = [] {}, onNextKey = [] {}, onShowPopup = [] {};

    // Opens the list (it is already open: nothing).
    void showPopup() override;
    void closeList();
    bool isListOpen() const;
    // The windows while the list is open, else null.
    CabListWindow* getListWindow() const;
    CabFilesWindow* getFilesWindow() const;
    // The list's contents after the items changed while it is open.
    void refreshOpenList();

    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // For the windows.
    void openFiles(const juce::PopupMenu& files, juce::Component& entry, bool focusFirst);
    void closeFiles(bool focusEntry);
    void chooseFile(int id);
    MicSelectorLookAndFeel& getLook() noexcept { return look; }
    const TWFonts& getFonts() const noexcept { return *fonts; }
    int standardItemHeight() const;

private:
    juce::Component* host() const;
    void placeList();
    MicSelectorLookAndFeel& look;
    std::shared_ptr<TWFonts> fonts;
    std::unique_ptr<CabListWindow> list;
    std::unique_ptr<CabFilesWindow> files;
    juce::Component* folderEntry = nullptr;
    JUCE_DECLARE_WEAK_REFERENCEABLE(VantorMicSelectorCombobox)
};

// The list window: the combo box's root items from top to bottom.
class CabListWindow : public juce::Component
{
public:
    explicit CabListWindow(VantorMicSelectorCombobox& owner);
    ~CabListWindow() override;
    void build(const juce::PopupMenu& root);
    // The entry that takes the focus when the list opens: the chosen entry, else the first.
    juce::Component* entryOfCurrentChoice() const;
    int idealWidth() const noexcept { return width; }
    int idealHeight() const noexcept { return height; }
    juce::Component* getFolderEntry() const noexcept { return folder; }

    void resized() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    struct Row
    {
        juce::Component* component;
        int height;
    };
    VantorMicSelectorCombobox& owner;
    std::vector<Row> rows;
    juce::ReferenceCountedArray<juce::PopupMenu::CustomComponent> wrappers;
    juce::OwnedArray<juce::Component> ownRows;
    juce::Component* folder = nullptr;
    int width = 0, height = 0;
};

// The folder's files: one toggle a file, the current one ticked.
class CabFilesWindow : public juce::Component
{
public:
    static constexpr int maxColumns = 3;
    explicit CabFilesWindow(VantorMicSelectorCombobox& owner);
    void build(const juce::PopupMenu& files, int selectedId);
    // Lays the items out in columns for the room the editor leaves: width and height at most.
    void fitInto(int maxWidth, int maxHeight);
    int getNumColumns() const noexcept { return columns; }
    int getRowsPerColumn() const noexcept { return rowsPerColumn; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    int getNumItems() const noexcept { return items.size(); }
    juce::Button& getItem(int index) const { return *items[index]; }
    // The ticked item, else the first; null without items.
    juce::Button* currentItem() const;
    void tick(int id);
    void focusItem(int index);

    void resized() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    int focusedIndex() const;
    VantorMicSelectorCombobox& owner;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<juce::Button> items;
    int columns = 1, rowsPerColumn = 0, itemHeight = 0, columnWidth = 0;
};
