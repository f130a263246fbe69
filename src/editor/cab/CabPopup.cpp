/*
 * Shows the items of a combo box as a list inside the plug-in editor, with a second window beside
 * it for the files of a folder row. The combo box owns both windows and steers them: showPopup
 * builds the list from the root menu, the folder row calls openFiles, and a file row calls
 * chooseFile, which changes the box's selected id. Closing just hides the windows, and they are
 * destroyed at a later opening, so a row may close the list from its own click or key handler. Row
 * sizes depend on the look's popupScale, which showPopup sets before anything is measured.
 */
#include "editor/cab/CabPopup.h"

#include "editor/cab/CabMenuWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
constexpr int border = 2;
constexpr float cabRowShareOfWidth = 0.10666666f;

// Drops one trailing asterisk at most, so "Room*" is announced as "Room" while the button text
// keeps the mark.
juce::String withoutMark(const juce::String& text)
{
    return text.endsWithChar('*') ? text.dropLastCharacters(1) : text;
}

// A thin grey bar between the custom part of the list and "No cab".
class SeparatorBar : public juce::Component
{
public:
    SeparatorBar()
    {
        // The bar lets the pointer through, so resting on it counts as being on the window itself
        // and leaves the files window open.
        setInterceptsMouseClicks(false, false);
        setAccessible(false);
    }
    void paint(juce::Graphics& g) override { g.fillAll(colours->cabSeparator); }

private:
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
};

// The folder of impulse responses: its name and a chevron; opens the files beside the list.
class FolderEntry : public juce::Button
{
public:
    // Keeps its own copy of the sub-menu, because the files are read again at each opening, long
    // after the list was built.
    FolderEntry(VantorMicSelectorCombobox& combo, const juce::PopupMenu& menu, const juce::String& folderName)
        : juce::Button(folderName), owner(combo), files(menu)
    {
        setTitle(folderName);
        setWantsKeyboardFocus(true);
        bool any = false;
        // The iterator does not descend into nested menus. An id of 0 marks something that cannot
        // be chosen, so a folder holding nothing but separators counts as empty.
        for (juce::PopupMenu::MenuItemIterator it(files, false); it.next();)
            any = any || it.getItem().itemID != 0;
        // A folder that lists no impulse response opens nothing, and looks and reads so.
        setDescription(any ? "Impulse responses in this folder" : "No impulse responses in this folder");
        setEnabled(any);
        setAlpha(any ? 1.0f : 0.5f);
        onClick = [this] { owner.openFiles(files, *this, true); };
    }
    void mouseEnter(const juce::MouseEvent& e) override
    {
        // Hovering shows the files but leaves the keyboard focus where it is; a click or the right
        // arrow passes true and moves it.
        juce::Button::mouseEnter(e);
        if (isEnabled())
            owner.openFiles(files, *this, false);
    }
    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress::rightKey && isEnabled())
        {
            owner.openFiles(files, *this, true);
            return true;
        }
        return juce::Button::keyPressed(key);
    }
    void paintButton(juce::Graphics& g, bool highlighted, bool) override
    {
        owner.getLook().drawItem(g, getLocalBounds(), highlighted || hasKeyboardFocus(false), false, true,
                                 getButtonText(), owner.getFonts());
    }

private:
    VantorMicSelectorCombobox& owner;
    const juce::PopupMenu files;
};

// One impulse response of the folder; ticked while it is the chosen one.
class FileItem : public juce::Button
{
public:
    FileItem(VantorMicSelectorCombobox& combo, int itemId, const juce::String& itemText)
        : juce::Button(itemText), owner(combo), id(itemId)
    {
        setTitle(withoutMark(itemText));
        setToggleable(true);
        // A click does not flip the tick by itself. chooseFile sets it through tick, since the
        // change handler may end up selecting another id than the one clicked.
        setClickingTogglesState(false);
        setWantsKeyboardFocus(true);
        onClick = [this] { owner.chooseFile(id); };
    }
    int getId() const noexcept { return id; }
    // The list's keys before the scrolling view's own (which would only scroll).
    bool keyPressed(const juce::KeyPress& key) override
    {
        if (auto* window = findParentComponentOfClass<CabFilesWindow>(); window != nullptr && window->keyPressed(key))
            return true;
        // Return arrives here, because the window's handler does not take it, and the button turns
        // it into a click.
        return juce::Button::keyPressed(key);
    }
    // Scrolls by the least amount that shows the whole item. With the view at 40 to 140 and an
    // item at 130 to 150, the view moves to 50; an item already in view moves nothing.
    void focusGained(FocusChangeType) override
    {
        if (auto* window = findParentComponentOfClass<CabFilesWindow>())
        {
            auto& viewport = window->getViewport();
            const auto area = getBoundsInParent();
            auto view = viewport.getViewArea();
            if (area.getY() < view.getY())
                view.setY(area.getY());
            else if (area.getBottom() > view.getBottom())
                view.setY(area.getBottom() - view.getHeight());
            viewport.setViewPosition(view.getX(), view.getY());
        }
        repaint();
    }
    void focusLost(FocusChangeType) override { repaint(); }
    void paintButton(juce::Graphics& g, bool highlighted, bool) override
    {
        owner.getLook().drawItem(g, getLocalBounds(), highlighted || hasKeyboardFocus(false), getToggleState(), false,
                                 getButtonText(), owner.getFonts());
    }

private:
    VantorMicSelectorCombobox& owner;
    const int id;
};

class ComboAccessibility : public juce::AccessibilityHandler
{
public:
    explicit ComboAccessibility(VantorMicSelectorCombobox& box)
        : juce::AccessibilityHandler(
              box, juce::AccessibilityRole::comboBox,
              juce::AccessibilityActions()
                  .addAction(juce::AccessibilityActionType::press, [&box] { box.showPopup(); })
                  .addAction(juce::AccessibilityActionType::showMenu, [&box] { box.showPopup(); })),
          combo(box)
    {
    }
    juce::AccessibleState getCurrentState() const override
    {
        // A screen reader learns from this whether the list is open; the state is read from the
        // box at each query, so no copy has to be kept in step.
        const auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
        return combo.isListOpen() ? state.withExpanded() : state.withCollapsed();
    }
    juce::String getHelp() const override { return combo.getHelpText(); }

private:
    VantorMicSelectorCombobox& combo;
};
} // namespace

// Both size functions are held by reference, so they must outlive the wrapper, and a function
// assigned to them later is used at the next measurement. Passing false to the base means that a
// click on the item does not count as choosing it; the hosted component handles its own clicks.
PresetButtonComponentWrapper::PresetButtonComponentWrapper(std::function<int()>& width, std::function<int()>& cabs,
                                                           float fraction, bool inset, juce::Component& hosted)
    : juce::PopupMenu::CustomComponent(false),
      widthSource(width),
      cabCountSource(cabs),
      insetFraction(fraction),
      insetContent(inset),
      content(hosted)
{
    // A component has one parent at a time, so this takes the content away from wherever it was
    // shown before.
    addAndMakeVisible(content);
}

// Heights follow from the list width and the number of cabinets n. For an editor 1000 wide and n =
// 2 the list is 370 wide and t = 370 * 0.10667 * 3 = 118.4. The cabinet panel then gets 118, a
// CabIrMenuTextButton one share of t, 39, and a CustomIrDropdownItem a quarter of t, 29.
void PresetButtonComponentWrapper::getIdealSize(int& idealWidth, int& idealHeight)
{
    const float n = static_cast<float>(cabCountSource());
    idealWidth = static_cast<int>(MicSelectorLookAndFeel::listWidthFor(static_cast<float>(widthSource())));
    const float t = static_cast<float>(idealWidth) * cabRowShareOfWidth * (n + 1.0f);
    if (dynamic_cast<CabIrMenuTextButton*>(&content) != nullptr)
        idealHeight = static_cast<int>(std::floor(t / (n + 1.0f)));
    else if (dynamic_cast<CustomIrDropdownItem*>(&content) != nullptr)
        idealHeight = static_cast<int>(t * (n == 3.0f ? 0.17f : n == 2.0f ? 0.25f : 0.375f));
    else
        idealHeight = static_cast<int>(t);
}

void PresetButtonComponentWrapper::resized()
{
    auto area = getLocalBounds();
    // The inset is a share of the row's width, rounded down and capped at that width: a row of 366
    // with a fraction of 0.1 starts its content at 36.
    if (insetContent)
        area.removeFromLeft(std::min(area.getWidth(), static_cast<int>(std::floor(area.getWidth() * insetFraction))));
    // Content that can take fractional bounds gets them through its own interface; anything else
    // gets the plain integer bounds.
    if (auto* fractional = dynamic_cast<FloatPrecisionPositioner*>(&content))
        fractional->setBoundsFloat(area.toFloat());
    else
        content.setBounds(area);
}

void PresetButtonComponentWrapper::paint(juce::Graphics& g)
{
    if (dynamic_cast<CabIrMenuTextButton*>(&content) != nullptr)
        g.fillAll(colours->cabPanel);
}

void VantorComboBox::mouseEnter(const juce::MouseEvent& e)
{
    onMouseEnter();
    juce::ComboBox::mouseEnter(e);
}

void VantorComboBox::mouseExit(const juce::MouseEvent& e)
{
    // Moving from the box onto one of its own children also ends in an exit event; the hover state
    // is dropped once the pointer has left them all.
    if (!isMouseOver(true))
        onMouseLeave();
    juce::ComboBox::mouseExit(e);
}

VantorMicSelectorCombobox::VantorMicSelectorCombobox(const tonedial::ProductInfo& product,
                                                     MicSelectorLookAndFeel& listLook)
    : VantorComboBox("IRs"), look(listLook), fonts(getSharedTWFonts(product))
{
    setWantsKeyboardFocus(true);
}

VantorMicSelectorCombobox::~VantorMicSelectorCombobox()
{
    // Both windows and their rows hold references to this box, so they go while it is still whole,
    // the files window before the list it belongs to.
    files.reset();
    list.reset();
}

// The component that the windows become children of. Without an editor above it this is the
// top-level component, which is the box itself when it has no parent; showPopup gives up in that
// case.
juce::Component* VantorMicSelectorCombobox::host() const
{
    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        return editor;
    return getTopLevelComponent();
}

int VantorMicSelectorCombobox::standardItemHeight() const
{
    // Rows are measured from the height of the box: a box 30 high gives 25, as the fraction is cut
    // off.
    return static_cast<int>(static_cast<float>(getHeight()) * 0.86f);
}

bool VantorMicSelectorCombobox::isListOpen() const
{
    // A closed list still exists but is hidden, so a non-null pointer alone does not mean that it
    // is open.
    return list != nullptr && list->isVisible();
}

CabListWindow* VantorMicSelectorCombobox::getListWindow() const
{
    return isListOpen() ? list.get() : nullptr;
}

CabFilesWindow* VantorMicSelectorCombobox::getFilesWindow() const
{
    return isListOpen() && files != nullptr && files->isVisible() ? files.get() : nullptr;
}

void VantorMicSelectorCombobox::showPopup()
{
    if (isListOpen() || host() == nullptr || host() == this)
        return;
    // Runs before the menu is read, so the callback can still change the items that this opening
    // shows.
    onShowPopup();
    files.reset();
    list.reset();
    const float W = static_cast<float>(host()->getWidth());
    // The scale says how much wider the list is than 37 percent of the host. A host 1000 wide
    // gives 370 / 370 = 1, one 600 wide gives 300 / 222, about 1.35. It has to be set before
    // build, which measures the rows with it.
    look.popupScale = MicSelectorLookAndFeel::listWidthFor(W) / (0.37f * W);
    list = std::make_unique<CabListWindow>(*this);
    list->build(*getRootMenu());
    // In front of the face as it stands now; a message raised later (a refused file) comes in front of
    // the list in turn, so the user sees it while the list stays open.
    host()->addAndMakeVisible(*list);
    placeList();
    list->toFront(false);
    // Focus can be taken only by a component that is on screen, so this comes after the list has
    // been added to the host.
    if (auto* entry = list->entryOfCurrentChoice())
        entry->grabKeyboardFocus();
}

// Needs a built list that is already sized for the current host. The height is cut to the host's
// height less 2, and the width to its width less 2.
void VantorMicSelectorCombobox::placeList()
{
    auto* parent = host();
    const int W = parent->getWidth(), H = parent->getHeight();
    const float p = MicSelectorLookAndFeel::listWidthFor(static_cast<float>(W));
    const auto box = parent->getLocalArea(getParentComponent(), getBounds());
    // Any width beyond 37 percent of the host shifts the list to the left. In a host of 1000 by
    // 600 with the box at x = 400 this gives 400 - 282 + 370 - 370 = 118; in one 600 wide the last
    // two terms are 222 - 300, which moves it 78 further left.
    const int targetX = static_cast<int>(static_cast<float>(box.getX() - static_cast<int>(0.47f * H)) + 0.37f * W - p);
    const int targetY = box.getY() - static_cast<int>(0.02f * H);
    const int width = std::min(std::max(list->idealWidth(), getWidth()), W - 2);
    const int height = std::min(list->idealHeight(), H - 2);
    // The list opens upwards from the tool row, kept inside the editor.
    list->setBounds(juce::jlimit(1, std::max(1, W - width - 1), targetX), juce::jmax(1, targetY - height), width,
                    height);
}

void VantorMicSelectorCombobox::refreshOpenList()
{
    if (!isListOpen())
        return;
    // Noted before the rebuild, because the rebuild destroys rows and a focused one would lose the
    // focus with it.
    const bool hadFocus = list->hasKeyboardFocus(true) || (files != nullptr && files->hasKeyboardFocus(true));
    // The files window belongs to the folder row that build is about to replace. folderEntry keeps
    // the old address, but it is read only while a files window exists, and openFiles sets it anew
    // when it makes one.
    files.reset();
    list->build(*getRootMenu());
    placeList();
    if (hadFocus)
        if (auto* entry = list->entryOfCurrentChoice())
            entry->grabKeyboardFocus();
}

void VantorMicSelectorCombobox::closeList()
{
    if (!isListOpen())
        return;
    // Hiding a focused component takes the focus away from it, so the question has to be asked
    // first.
    const bool hadFocus = list->hasKeyboardFocus(true) || (files != nullptr && files->hasKeyboardFocus(true));
    // The windows are only hidden here: this may run inside a click on one of their entries. They go
    // when the list opens again.
    if (files != nullptr)
        files->setVisible(false);
    list->setVisible(false);
    folderEntry = nullptr;
    juce::ComboBox::hidePopup();
    // The focus returns to the box only if it was in one of the windows, so closing the list does
    // not steal it from another control.
    if (hadFocus && isShowing())
        grabKeyboardFocus();
}

void VantorMicSelectorCombobox::openFiles(const juce::PopupMenu& menu, juce::Component& entry, bool focusFirst)
{
    if (!isListOpen())
        return;
    // Hovering over the folder and then clicking it keeps the same window and its scroll position;
    // a new one is built when none is visible or another row asks.
    if (files == nullptr || !files->isVisible() || folderEntry != &entry)
    {
        files.reset();
        folderEntry = &entry;
        files = std::make_unique<CabFilesWindow>(*this);
        files->build(menu, getSelectedId());
        auto* parent = host();
        const int W = parent->getWidth(), H = parent->getHeight();
        const auto listArea = list->getBounds();
        const int roomLeft = listArea.getX() - 2, roomRight = W - listArea.getRight() - 2;
        // The wider side wins and a tie goes left. With W = 1000 and the list from 118 to 492,
        // there are 116 on the left and 506 on the right, so the files open to the right.
        const bool toLeft = roomLeft >= roomRight;
        files->fitInto(std::max(toLeft ? roomLeft : roomRight, 60), H - 8);
        const auto entryTop = parent->getLocalPoint(&entry, juce::Point<int>()).getY();
        // The windows overlap by one border width, so their frames meet as a single line: a list
        // ending at 492 puts the files at 490.
        const int x = toLeft ? listArea.getX() + border - files->getWidth() : listArea.getRight() - border;
        // The first row lines up with the folder row unless the window would come nearer than 4 to
        // the top or bottom. With H = 600 and a height of 400, a wanted top of 448 becomes 196.
        const int y = juce::jlimit(4, std::max(4, H - 4 - files->getHeight()), entryTop - border);
        files->setTopLeftPosition(juce::jmax(0, x), y);
        // Just in front of the list, and behind whatever has come in front of the list since it opened.
        parent->addAndMakeVisible(*files, parent->getIndexOfChildComponent(list.get()) + 1);
        if (auto* current = files->currentItem())
            if (!focusFirst)
                files->getViewport().setViewPosition(
                    0, std::max(0, current->getY() - files->getViewport().getHeight() / 2));
    }
    if (focusFirst)
        if (auto* current = files->currentItem())
            current->grabKeyboardFocus();
}

void VantorMicSelectorCombobox::closeFiles(bool focusEntry)
{
    if (files == nullptr || !files->isVisible())
        return;
    // Hidden and not destroyed, since the left arrow gets here from inside the key handler of one
    // of these items.
    files->setVisible(false);
    if (focusEntry && folderEntry != nullptr)
        folderEntry->grabKeyboardFocus();
    folderEntry = nullptr;
}

// Ticks the new file at once, then lets the change handler run to its end before the tick is set
// again from the id that is selected by then.
void VantorMicSelectorCombobox::chooseFile(int id)
{
    if (files != nullptr)
        files->tick(id);
    // The handler runs inside setSelectedId and may delete this box or drop the files window, so
    // both are checked again before they are used.
    juce::WeakReference<VantorMicSelectorCombobox> self(this);
    setSelectedId(id, juce::sendNotificationSync);
    // The change handler may have refused the file and selected what plays again.
    if (self != nullptr && files != nullptr)
        files->tick(getSelectedId());
}

void VantorMicSelectorCombobox::mouseDown(const juce::MouseEvent& e)
{
    onMouseLeave();
    // A press on the box while its list is open closes it.
    if (isListOpen())
    {
        closeList();
        return;
    }
    juce::ComboBox::mouseDown(e);
}

bool VantorMicSelectorCombobox::keyPressed(const juce::KeyPress& key)
{
    // Arrows with a modifier are not taken, so combinations such as Ctrl and left still reach the
    // editor.
    const bool plain = !key.getModifiers().isAnyModifierKeyDown();
    const int code = key.getKeyCode();
    if (plain && (code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey))
    {
        onPreviousKey();
        return true;
    }
    if (plain && (code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey))
    {
        onNextKey();
        return true;
    }
    // Only the arrows and Return belong to the closed box; every other key goes on to the editor.
    if (key == juce::KeyPress::returnKey)
    {
        showPopup();
        return true;
    }
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> VantorMicSelectorCombobox::createAccessibilityHandler()
{
    return std::make_unique<ComboAccessibility>(*this);
}

CabListWindow::CabListWindow(VantorMicSelectorCombobox& combo) : juce::Component("menu"), owner(combo)
{
    // Its own name: "Cab Menu" is the box that opens it.
    setTitle("Cab choices");
    setDescription("Cabinets, no cab and custom impulse responses");
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    setComponentEffect(&RoundedCornersImageEffectFilter::instance());
    // Listening to all nested children lets mouseEnter see the pointer arriving on any row,
    // including the parts of hosted components.
    addMouseListener(this, true);
}

CabListWindow::~CabListWindow()
{
    removeMouseListener(this);
    // The wrappers are reference counted and the menu may still hold them, so they are detached
    // here in case they live longer than the window.
    for (auto& row : rows)
        removeChildComponent(row.component);
}

// Can be called again on an open window. Custom items, section headers (drawn as bars) and
// sub-menus become rows; other menu items are skipped.
void CabListWindow::build(const juce::PopupMenu& root)
{
    // Rows leave the window before their owners are cleared, as clearing may delete them and would
    // leave the raw pointers in rows dangling.
    for (auto& row : rows)
        removeChildComponent(row.component);
    rows.clear();
    wrappers.clear();
    ownRows.clear();
    folder = nullptr;
    const int standard = owner.standardItemHeight();
    width = 0;
    for (juce::PopupMenu::MenuItemIterator it(root, false); it.next();)
    {
        const auto& item = it.getItem();
        int w = 80, h = 16;
        juce::Component* c = nullptr;
        if (item.customComponent != nullptr)
        {
            // The extra reference keeps the wrapper alive while it is a row here, even if the
            // combo box's menu is cleared in the meantime.
            wrappers.add(item.customComponent);
            item.customComponent->getIdealSize(w, h);
            c = item.customComponent.get();
        }
        else if (item.isSectionHeader)
        {
            h = std::max(1, static_cast<int>(owner.getLook().itemFontHeight(standard) * 0.1f));
            w = 0;
            c = ownRows.add(std::make_unique<SeparatorBar>());
        }
        else if (item.subMenu != nullptr)
        {
            h = owner.getLook().itemHeight(standard);
            w = owner.getLook().itemWidth(item.text, standard, owner.getFonts().regular);
            c = folder = ownRows.add(std::make_unique<FolderEntry>(owner, *item.subMenu, item.text));
        }
        if (c == nullptr)
            continue;
        addAndMakeVisible(c);
        rows.push_back({c, h});
        width = std::max(width, w);
    }
    width += 2 * border;
    height = 2 * border;
    for (auto& row : rows)
        height += row.height;
    setSize(width, height);
    // setSize does not call resized when the size stays the same, yet new rows still need their
    // bounds after a rebuild.
    resized();
}

// Walks down the component tree, because the choices sit inside the wrappers and not directly in
// the window. The first focusable button that is toggled on wins, then the first focusable
// component; the result is null if there is none.
juce::Component* CabListWindow::entryOfCurrentChoice() const
{
    std::vector<juce::Component*> focusable;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (child->getWantsKeyboardFocus() && child->isVisible() && child->isEnabled())
                focusable.push_back(child);
            visit(*child);
        }
    };
    visit(*const_cast<CabListWindow*>(this));
    for (auto* c : focusable)
        if (auto* button = dynamic_cast<juce::Button*>(c); button != nullptr && button->getToggleState())
            return c;
    return focusable.empty() ? nullptr : focusable.front();
}

void CabListWindow::resized()
{
    int y = border;
    for (auto& row : rows)
    {
        row.component->setBounds(border, y, std::max(0, getWidth() - 2 * border), row.height);
        y += row.height;
    }
}

void CabListWindow::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.fillAll(getSharedTonedialColors()->cabPanel);
}

bool CabListWindow::keyPressed(const juce::KeyPress& key)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Arrows and space act on the focused entry, so they are passed on when the focus is
    // elsewhere; Escape needs no focused entry.
    const bool inside = focused != nullptr && isParentOf(focused);
    if (key == juce::KeyPress::escapeKey)
    {
        owner.closeList();
        return true;
    }
    if (!inside)
        return false;
    if (key == juce::KeyPress::downKey || key == juce::KeyPress::upKey)
    {
        focused->moveKeyboardFocusToSibling(key == juce::KeyPress::downKey);
        return true;
    }
    if (key == juce::KeyPress::spaceKey)
        if (auto* button = dynamic_cast<juce::Button*>(focused))
        {
            // JUCE buttons react to Return on their own but not to space. The click is posted, so
            // it runs after this key handler has returned.
            button->triggerClick();
            return true;
        }
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> CabListWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::popupMenu);
}

void CabListWindow::mouseEnter(const juce::MouseEvent& e)
{
    // Pointing at another entry of the list closes the folder's files, as sub-menus do.
    if (folder != nullptr && e.eventComponent != folder && !folder->isParentOf(e.eventComponent) &&
        e.eventComponent != this)
        owner.closeFiles(false);
}

CabFilesWindow::CabFilesWindow(VantorMicSelectorCombobox& combo) : juce::Component("menu"), owner(combo)
{
    setTitle("Impulse responses");
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    setComponentEffect(&RoundedCornersImageEffectFilter::instance());
    // The content is a member of this class, so the viewport is told not to delete it.
    viewport.setViewedComponent(&content, false);
    viewport.setScrollBarsShown(true, false, false, false);
    viewport.setScrollBarThickness(8);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, getSharedTonedialColors()->cabFrame);
    addAndMakeVisible(viewport);
}

void CabFilesWindow::build(const juce::PopupMenu& menu, int selectedId)
{
    // Destroys the old items, so it must not run from one of their handlers. fitInto has to
    // follow, since new items have no bounds yet.
    items.clear();
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
        if (const auto& item = it.getItem(); item.itemID != 0 && !item.isSeparator)
            content.addAndMakeVisible(items.add(std::make_unique<FileItem>(owner, item.itemID, item.text)));
    tick(selectedId);
}

// Uses as few columns as fit the height. With rows of 25 and maxHeight 592, 588 is left for items:
// 50 files need 1250 in one column, 625 in two and 17 * 25 = 425 in three, so three are used. 80
// files still need 27 * 25 = 675 in three columns, so that list scrolls.
void CabFilesWindow::fitInto(int maxWidth, int maxHeight)
{
    const int standard = owner.standardItemHeight();
    auto& look = owner.getLook();
    itemHeight = std::max(1, look.itemHeight(standard));
    int ideal = standard;
    for (auto* item : items)
        ideal = std::max(ideal, look.itemWidth(item->getButtonText(), standard, owner.getFonts().regular));
    const int n = items.size();
    const int roomHeight = std::max(itemHeight, maxHeight - 2 * border);
    columns = 1;
    while (columns < maxColumns && ((n + columns - 1) / columns) * itemHeight > roomHeight)
        ++columns;
    rowsPerColumn = std::max(1, (n + columns - 1) / columns);
    const int contentHeight = rowsPerColumn * itemHeight;
    const bool scrolls = contentHeight > roomHeight;
    const int bar = scrolls ? viewport.getScrollBarThickness() : 0;
    // Columns share the width left after borders and scroll bar, and are no wider than the longest
    // name needs.
    columnWidth = std::max(standard, std::min(ideal, (maxWidth - 2 * border - bar) / columns));
    // Items run down each column first: with 17 rows, item 20 lands in column 1, row 3. The arrow
    // keys rely on this order.
    for (int i = 0; i < n; ++i)
        items[i]->setBounds((i / rowsPerColumn) * columnWidth, (i % rowsPerColumn) * itemHeight, columnWidth,
                            itemHeight);
    content.setSize(columns * columnWidth, contentHeight);
    setSize(columns * columnWidth + bar + 2 * border, std::min(contentHeight, roomHeight) + 2 * border);
}

juce::Button* CabFilesWindow::currentItem() const
{
    for (auto* item : items)
        if (item->getToggleState())
            return item;
    return items.isEmpty() ? nullptr : items.getFirst();
}

void CabFilesWindow::tick(int id)
{
    // Exactly the items with this id end up ticked, and none if no id matches. No notification is
    // sent, so ticking does not count as choosing. The cast holds because build adds nothing but
    // FileItem objects.
    for (auto* item : items)
        item->setToggleState(static_cast<FileItem*>(item)->getId() == id, juce::dontSendNotification);
    repaint();
}

void CabFilesWindow::focusItem(int index)
{
    // An index outside the items is ignored.
    if (juce::isPositiveAndBelow(index, items.size()))
        items[index]->grabKeyboardFocus();
}

int CabFilesWindow::focusedIndex() const
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->hasKeyboardFocus(false))
            return i;
    return -1;
}

void CabFilesWindow::resized()
{
    viewport.setBounds(getLocalBounds().reduced(border));
}

void CabFilesWindow::paint(juce::Graphics& g)
{
    g.fillAll(getSharedTonedialColors()->cabPanel);
}

std::unique_ptr<juce::AccessibilityHandler> CabFilesWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::popupMenu);
}

// Up and down wrap around, while left and right jump a whole column. With 50 files in columns of
// 17, right from item 40 stops at 49, left from 20 goes to 3, and left from 5 closes the files and
// returns to the folder row.
bool CabFilesWindow::keyPressed(const juce::KeyPress& key)
{
    const int n = items.size(), index = focusedIndex();
    if (key == juce::KeyPress::escapeKey)
    {
        owner.closeList();
        return true;
    }
    if (n == 0 || index < 0)
        return false;
    // A page is the number of whole rows in view, at least 1, and it counts along the items, so it
    // can cross into the next column.
    const int page = std::max(1, viewport.getHeight() / std::max(1, itemHeight));
    if (key == juce::KeyPress::downKey)
        focusItem((index + 1) % n);
    else if (key == juce::KeyPress::upKey)
        focusItem((index - 1 + n) % n);
    else if (key == juce::KeyPress::rightKey)
        focusItem(std::min(n - 1, index + rowsPerColumn));
    else if (key == juce::KeyPress::leftKey)
    {
        if (index - rowsPerColumn >= 0)
            focusItem(index - rowsPerColumn);
        else
            owner.closeFiles(true);
    }
    else if (key == juce::KeyPress::homeKey)
        focusItem(0);
    else if (key == juce::KeyPress::endKey)
        focusItem(n - 1);
    else if (key == juce::KeyPress::pageDownKey)
        focusItem(std::min(n - 1, index + page));
    else if (key == juce::KeyPress::pageUpKey)
        focusItem(std::max(0, index - page));
    else if (key == juce::KeyPress::spaceKey)
        items[index]->triggerClick();
    else
        return false;
    return true;
}
