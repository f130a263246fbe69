/*
 * Lets the user pick a built-in cabinet, no cabinet or an impulse response file, and keeps the
 * button, the drop-down and the list in step with the processor. The processor holds the choice
 * and the path; a click passes its request there and then updates the widgets without
 * notifications, so no handler sets off another by accident. File choices from the list, the
 * arrows and the file dialog all meet in loadExternalIR. The files beside the current one are read
 * first and turned into menu items second, and an item's id is its file's position in that list,
 * so the two must not drift apart.
 */
#include "editor/cab/CabMenu.h"

namespace
{
// Item ids of the IR combo box; a file is fileIdBase + its index in the folder's list.
constexpr int panelId = 1, customRowId = 2, noCabId = 3, fileIdBase = 4;
} // namespace

// Mostly wiring: the size, cabinet count and active state are handed over as functions, so the
// widgets ask for the value at the time they need it and nothing has to be pushed to them when the
// editor is resized.
CabMenu::CabMenu(TonedialProcessorBase& p, const tonedial::ProductInfo& product, int cabs, juce::Component& e)
    : cabMenuButton(product),
      cabDropDownMenu(product, cabs),
      irComboBox(product, micSelectorLookAndFeel),
      customIrItem(product),
      processor(p),
      editor(e),
      numCabs(cabs)
{
    // onIrFileChosen needs registered formats: without them no reader can be created and every
    // file would be turned down.
    audioFormatManager.registerBasicFormats();
    irComboBox.widthSource = [this] { return editor.getWidth(); };
    irComboBox.cabCountSource = [this] { return numCabs; };
    irComboBox.setLookAndFeel(&micSelectorLookAndFeel);
    irComboBox.setOpaque(false);
    micSelectorLookAndFeel.editorHeightSource = [this] { return editor.getHeight(); };
    micSelectorLookAndFeel.editorWidthSource = [this] { return editor.getWidth(); };
    micSelectorLookAndFeel.customActiveSource = [this] { return cabDropDownMenu.customCabButton.getToggleState(); };

    // The cab button looks hovered while the pointer is over the box that lies on it.
    irComboBox.onMouseEnter = [this]
    {
        if (cabMenuButton.choice == cabchoice::custom)
            cabMenuButton.onMouseEnter();
        cabMenuButton.hovered = true;
        cabMenuButton.repaint();
    };
    irComboBox.onMouseLeave = [this]
    {
        if (cabMenuButton.choice == cabchoice::custom)
            cabMenuButton.onMouseLeave();
        cabMenuButton.hovered = false;
        cabMenuButton.repaint();
    };
    const auto customActive = [this] { return cabDropDownMenu.customCabButton.getToggleState(); };
    customIrItem.previousButton.isActive = customIrItem.nextButton.isActive = customIrItem.customIrToggle.isActive =
        customActive;

    const std::pair<CabIrMenuTextButton*, int> builtIn[] = {{cabDropDownMenu.cab1Button.get(), cabchoice::cab1},
                                                            {cabDropDownMenu.cab2Button.get(), cabchoice::cab2},
                                                            {cabDropDownMenu.cab3Button.get(), cabchoice::cab3},
                                                            {&cabDropDownMenu.noCabButton, cabchoice::noCab}};
    // Buttons for cabinets this product lacks are null and get no handler. The pointer and the
    // value are captured by copy, because the loop variables are gone by the time of a click.
    for (auto [entry, value] : builtIn)
        if (entry != nullptr)
            entry->onClick = [this, entry = entry, value = value] { selectBuiltInCab(value, *entry); };
    cabDropDownMenu.customCabButton.onClick = [this]
    {
        irComboBox.closeList();
        // Only the drop-down changes here. The processor is asked for the custom choice in
        // loadExternalIR, once a chosen file has been accepted.
        openCustomIrFileBrowser();
        cabDropDownMenu.choice = cabchoice::custom;
        cabDropDownMenu.repaint();
        cabDropDownMenu.resized();
        setCabButtonStates(&cabDropDownMenu.customCabButton);
    };
    customIrItem.nextButton.onClick = [this] { selectNeighbourIr(1); };
    customIrItem.previousButton.onClick = [this] { selectNeighbourIr(-1); };
    customIrItem.onBrowseFinished = [this]
    {
        irComboBox.closeList();
        rebuildIrDropdown();
        irComboBox.setSelectedId(getCustomIrItemId(), juce::dontSendNotification);
        // The list reopens from the message queue, after this callback has returned; the safe
        // pointer makes that a no-op if the box has been deleted by then.
        juce::MessageManager::callAsync(
            [safe = juce::Component::SafePointer<juce::ComboBox>(&irComboBox)]
            {
                if (safe != nullptr)
                    safe->showPopup();
            });
    };
    // Choosing the row's name closes the list as if the row itself had been chosen.
    customIrItem.onTogglePressed = [this]
    {
        irComboBox.closeList();
        // The synchronous notification runs onIrListChanged before this returns, and that handler
        // replaces the row's id with the id of the current file.
        irComboBox.setSelectedId(customRowId, juce::sendNotificationSync);
    };
    irComboBox.onChange = [this] { onIrListChanged(); };
}

CabMenu::~CabMenu()
{
    // The list's items wrap components that belong to this menu, and the look-and-feel is a member
    // too, so the box lets go of both before the members are destroyed.
    irComboBox.closeList();
    irComboBox.clear(juce::dontSendNotification);
    irComboBox.setLookAndFeel(nullptr);
}

void CabMenu::initialise()
{
    updateIrButtonIcon();
    // The order matters: the items are built from the file list that refreshCustomIrList reads.
    refreshCustomIrList();
    rebuildIrDropdown();
    followedPath = processor.getCustomIRPath();
    // Step 2 of the load skips an unchanged path: the project's file is not read again, so opening the
    // editor never replaces the project's impulse response by what the file holds now.
    if (processor.getRequestedCabChoice() == cabchoice::custom)
        loadExternalIR(followedPath, false);
}

// Picks up a choice or path that changed in the processor without going through this menu. A new
// choice alone only updates the picture and the lit entry; the folder is read again only for a new
// path.
void CabMenu::followProcessor()
{
    const auto path = processor.getCustomIRPath();
    if (processor.getRequestedCabChoice() == cabMenuButton.choice && path == followedPath)
        return;
    const bool newPath = path != followedPath;
    followedPath = path;
    updateIrButtonIcon();
    if (!newPath)
        return;
    refreshCustomIrList();
    rebuildIrDropdown();
}

void CabMenu::showChoice(int value)
{
    cabMenuButton.choice = value;
    cabMenuButton.repaint();
    cabDropDownMenu.choice = value;
    cabDropDownMenu.repaint();
    // Called by hand because a new choice leaves the bounds as they are, and JUCE calls resized by
    // itself only when the size changes.
    cabDropDownMenu.resized();
}

void CabMenu::selectBuiltInCab(int value, juce::Button& entry)
{
    irComboBox.closeList();
    juce::Logger::writeToLog("Setting cabIrValue to " + juce::String(value));
    processor.requestCabChoice(value);
    showChoice(value);
    // The built-in cabinets share the one panel item, while no cabinet has an item of its own:
    // cab2 selects id 1, noCab selects id 3.
    irComboBox.setSelectedId(value == cabchoice::noCab ? noCabId : panelId, juce::dontSendNotification);
    customIrItem.customIrToggle.setToggleState(false, juce::dontSendNotification);
    setCabButtonStates(&entry);
}

// Lights the selected entry and turns the others off. A null selection, as updateIrButtonIcon
// passes for a cabinet this product lacks, matches no entry and leaves all of them off. The custom
// row is repainted as well, because its isActive functions read the custom button's toggle state.
void CabMenu::setCabButtonStates(juce::Button* selected)
{
    for (juce::Button* entry : {static_cast<juce::Button*>(cabDropDownMenu.cab1Button.get()),
                                static_cast<juce::Button*>(cabDropDownMenu.cab2Button.get()),
                                static_cast<juce::Button*>(cabDropDownMenu.cab3Button.get()),
                                static_cast<juce::Button*>(&cabDropDownMenu.noCabButton),
                                static_cast<juce::Button*>(&cabDropDownMenu.customCabButton)})
        if (entry != nullptr)
            entry->setToggleState(entry == selected, juce::dontSendNotification);
    customIrItem.repaint();
    customIrItem.previousButton.repaint();
    customIrItem.nextButton.repaint();
}

// Shows the processor's choice without changing it; a value that matches no built-in entry counts
// as custom. Storing the value in cabMenuButton.choice, even for a missing cabinet, also settles
// the comparison in followProcessor, which would otherwise see a difference on every call.
void CabMenu::updateIrButtonIcon()
{
    juce::Logger::writeToLog("Updating IR button icon");
    const int value = processor.getRequestedCabChoice();
    juce::Logger::writeToLog("Cab IR value: " + juce::String(value));
    juce::Button* entry = &cabDropDownMenu.customCabButton;
    if (value == cabchoice::cab1)
        entry = cabDropDownMenu.cab1Button.get();
    else if (value == cabchoice::noCab)
        entry = &cabDropDownMenu.noCabButton;
    else if (value == cabchoice::cab2)
        entry = cabDropDownMenu.cab2Button.get();
    else if (value == cabchoice::cab3)
        entry = cabDropDownMenu.cab3Button.get();
    // A cabinet this face lacks only changes the picture: the project keeps its choice.
    cabMenuButton.choice = value;
    cabMenuButton.repaint();
    setCabButtonStates(entry);
}

void CabMenu::openCustomIrFileBrowser()
{
    const auto path = processor.getCustomIRPath();
    // An empty or relative path cannot name a starting place, so the dialog then opens in the
    // documents folder.
    const auto start = juce::File::isAbsolutePath(path)
                           ? juce::File(path)
                           : juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // Kept in a member because launchAsync returns at once and the chooser has to outlive the
    // call. The weak reference below covers a result that arrives after this menu is gone.
    fileChooser = std::make_unique<juce::FileChooser>("Choose a file to open...", start, "*.wav", true, false, &editor);
    fileChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                             [weak = juce::WeakReference<CabMenu>(this)](const juce::FileChooser& chooser)
                             {
                                 if (weak != nullptr)
                                     weak->onIrFileChosen(chooser.getResult());
                             });
}

void CabMenu::onIrFileChosen(const juce::File& result)
{
    // An empty file means that the dialog was cancelled.
    if (result == juce::File())
        return;
    // The reader only proves that some registered format can open the file; it is deleted again at
    // the end of the condition.
    if (std::unique_ptr<juce::AudioFormatReader>(audioFormatManager.createReaderFor(result)) == nullptr)
    {
        showMessage("Unsupported file type");
        return;
    }
    // Without this flag, a file from the folder already listed would leave the items untouched,
    // since rebuildIrDropdown returns early while the box is showing an up-to-date list.
    forceIrDropdownRebuild = true;
    loadExternalIR(result.getFullPathName(), false);
}

// The common route for loading a file. The path goes to the processor first, and the choice,
// selection and name follow only if it was accepted. Quiet leaves out the rebuild of the items,
// which the arrow buttons use while stepping through the same list.
void CabMenu::loadExternalIR(const juce::String& path, bool quiet)
{
    juce::Logger::writeToLog("Loading external IR (base editor): " + path);
    const auto currentPath = processor.getCustomIRPath();
    const auto current = juce::File::isAbsolutePath(currentPath) ? juce::File(currentPath) : juce::File();
    const auto file = juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
    const bool changed = current.getFullPathName() != path;
    // Worked out before the processor's path changes, so that it compares the old folder with the
    // new one. From A/one.wav to A/two.wav the list is kept; going to B/one.wav, or starting from
    // a file that no longer exists, reads it again.
    const bool folderChanged = !current.existsAsFile() || file.getParentDirectory() != current.getParentDirectory();
    bool ok = true;
    if (changed)
        ok = processor.setCustomIRPath(path);
    // Has to follow setCustomIRPath, because refreshCustomIrList takes the folder from the
    // processor's path and not from the argument.
    if (folderChanged)
        refreshCustomIrList();
    if (!quiet)
        rebuildIrDropdown();
    if (changed && !ok)
    {
        refusedIrName = file.getFileName(); // the editor's timer shows the processor's error
        return;
    }
    showChoice(cabchoice::custom);
    juce::Logger::writeToLog("Setting cabIrValue to 2");
    processor.requestCabChoice(cabchoice::custom);
    // Marks the path as already handled, so that followProcessor does not take this load for a
    // change from elsewhere.
    followedPath = processor.getCustomIRPath();
    irComboBox.setSelectedId(getCustomIrItemId(), juce::dontSendNotification);
    customIrItem.customIrToggle.setButtonText(file.getFileName());
    customIrItem.customIrToggle.setToggleState(true, juce::dontSendNotification);
}

// Reads the names of the files beside the current one. Without an absolute path nothing changes.
// If the file is missing, the row still takes its name, but the earlier list and folder stay;
// addCustomIrItems then disables the row and leaves out the sub-menu.
void CabMenu::refreshCustomIrList()
{
    const auto path = processor.getCustomIRPath();
    if (!juce::File::isAbsolutePath(path))
        return;
    const juce::File file(path);
    customIrItem.customIrToggle.setButtonText(file.getFileName());
    customIrFileExists = file.existsAsFile();
    if (!customIrFileExists)
        return;
    customIrLabel = file.getParentDirectory().getFullPathName();
    customIrFiles.clear();
    // "*.wav" matches as the system compares file names: ignoring case only where names ignore it, so
    // "Room.WAV" is listed on Windows and macOS but is another file's name on Linux. The match is made
    // here: the directory reader's own pattern match ignores case everywhere.
    for (const auto& entry : juce::RangedDirectoryIterator(file.getParentDirectory(), false, "*", juce::File::findFiles,
                                                           juce::File::FollowSymlinks::yes))
        if (const auto name = entry.getFile().getFileName();
            name.matchesWildcard("*.wav", !juce::File::areFileNamesCaseSensitive()) && entry.getFile().existsAsFile())
            customIrFiles.add(name);
    // Directory order is not defined, and both the item ids and the arrow buttons rely on
    // positions, so the list gets a fixed order here, ignoring case.
    customIrFiles.sort(true);
}

// Finds the current file by name, as all listed files share one folder. With a.wav, b.wav and
// c.wav listed and b.wav current, the index is 1 and the id 5. The result -1 belongs to no item,
// so selecting it leaves the box without a selection.
int CabMenu::getCustomIrItemId() const
{
    if (customIrFiles.isEmpty())
        return -1;
    const int index = customIrFiles.indexOf(juce::File(processor.getCustomIRPath()).getFileName());
    // A current file missing from the list (added after the list was read) selects no file.
    return index < 0 ? -1 : index + fileIdBase;
}

void CabMenu::addWrappedItem(int id, juce::Component& component, const juce::String& text)
{
    auto wrapper = std::make_unique<PresetButtonComponentWrapper>(irComboBox.widthSource, irComboBox.cabCountSource,
                                                                  0.1f, false, component);
    wrapper->setWantsKeyboardFocus(false);
    irComboBox.getRootMenu()->addCustomItem(id, std::move(wrapper), nullptr, text);
}

void CabMenu::rebuildIrDropdown()
{
    // The items are rebuilt whenever the folder's files differ from those listed (a restore or a load
    // from another folder), so that item i is always the file shown at i.
    const bool stale = customIrFiles != listedIrFiles || customIrLabel != listedIrFolder;
    // A box that is not showing is always rebuilt; one that is showing only when forced or out of
    // date.
    if (!forceIrDropdownRebuild && !stale && irComboBox.isShowing())
        return;
    if (irComboBox.isListOpen())
    {
        // This may run inside a click on one of the open list's entries, whose window the rebuild
        // replaces: the open list is rebuilt once the click has returned.
        juce::MessageManager::callAsync(
            [weak = juce::WeakReference<CabMenu>(this)]
            {
                if (weak != nullptr)
                    weak->rebuildIrItems();
            });
        return;
    }
    rebuildIrItems();
}

void CabMenu::rebuildIrItems()
{
    forceIrDropdownRebuild = false;
    // These copies record what the items were made from; rebuildIrDropdown compares them with the
    // latest folder contents.
    listedIrFiles = customIrFiles;
    listedIrFolder = customIrLabel;
    // Clearing the box drops the selection, so it is saved and put back; 0 means that nothing was
    // selected. It returns by position and not by name: id 6 is the third file of whichever folder
    // is now listed.
    const int selected = irComboBox.getSelectedId();
    irComboBox.clear(juce::dontSendNotification);
    addWrappedItem(panelId, cabDropDownMenu, "Dropdown");
    addCustomIrItems();
    irComboBox.addSectionHeading("SEPARATOR");
    addWrappedItem(noCabId, cabDropDownMenu.noCabButton, "No Cab");
    if (selected != 0)
        irComboBox.setSelectedId(selected, juce::dontSendNotification);
    irComboBox.refreshOpenList();
}

// Has three outcomes: no path adds nothing, a path to a missing file adds a disabled row, and an
// existing file adds the row and a sub-menu with its folder's files.
void CabMenu::addCustomIrItems()
{
    if (processor.getCustomIRPath().isEmpty())
        return;
    customIrItem.setEnabled(customIrFileExists);
    addWrappedItem(customRowId, customIrItem, "Custom IR");
    if (!customIrFileExists)
        return;
    const auto folderName = customIrLabel.fromLastOccurrenceOf(juce::File::getSeparatorString(), false, true);
    // The menu is a member, so the files of the previous build would otherwise stay in it.
    irPopupMenu.clear();
    const auto current = customIrItem.customIrToggle.getButtonText();
    // The first file gets id 4, clear of the fixed rows. The asterisk is in the displayed text
    // only; a choice is turned back into a name through customIrFiles.
    for (int i = 0; i < customIrFiles.size(); ++i)
        irPopupMenu.addItem(i + fileIdBase, customIrFiles[i] == current ? customIrFiles[i] + "*" : customIrFiles[i],
                            true, false);
    irComboBox.getRootMenu()->addSubMenu(folderName, irPopupMenu, true);
}

void CabMenu::selectNeighbourIr(int step)
{
    if (customIrFiles.isEmpty())
        return;
    setCabButtonStates(&cabDropDownMenu.customCabButton);
    const int n = customIrFiles.size();
    // The second addition of n keeps the remainder from going negative: with five files, stepping
    // back from index 0 gives (-1 + 5) % 5 = 4, and stepping on from 4 gives 0.
    const int i = customIrFiles.indexOf(customIrItem.customIrToggle.getButtonText());
    // From a file that is not listed, next goes to the first and previous to the last.
    const int next = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
    loadExternalIR(customIrLabel + juce::File::getSeparatorString() + customIrFiles[next], true);
}

// Handles the custom row and the files. The panel and "No Cab" ids fall through, as the buttons
// inside those items have their own click handlers.
void CabMenu::onIrListChanged()
{
    const int id = irComboBox.getSelectedId();
    if (id == customRowId && customIrFileExists)
    {
        setCabButtonStates(&cabDropDownMenu.customCabButton);
        // The path is the processor's own, so no file is loaded: this switches the choice back to
        // custom and updates the widgets.
        loadExternalIR(processor.getCustomIRPath(), false);
        customIrItem.customIrToggle.setToggleState(true, juce::dontSendNotification);
        // Moves the selection from the row to the file's item. A combo box reports only changes,
        // so choosing the row again would go unnoticed if its id stayed selected.
        irComboBox.setSelectedId(getCustomIrItemId(), juce::dontSendNotification);
        return;
    }
    // With five files, ids 4 to 8 pass; the upper bound keeps an id from a longer, earlier list
    // from indexing past the end.
    if (id >= fileIdBase && id - fileIdBase < customIrFiles.size())
    {
        // A copy, because loadExternalIR may refill customIrFiles while the name is still needed
        // below.
        const auto name = customIrFiles[id - fileIdBase];
        const auto path = customIrLabel + juce::File::getSeparatorString() + name;
        loadExternalIR(path, false);
        // loadExternalIR returns nothing, so success is read from whether the processor has taken
        // over the path.
        if (processor.getCustomIRPath() != path)
        {
            // Refused (a file gone from the folder, unreadable or too long): the list keeps showing
            // what plays, and the editor's timer names the refused file.
            irComboBox.setSelectedId(getCustomIrItemId(), juce::dontSendNotification);
            return;
        }
        customIrItem.customIrToggle.setButtonText(name);
        customIrItem.customIrToggle.setToggleState(true, juce::dontSendNotification);
        setCabButtonStates(&cabDropDownMenu.customCabButton);
    }
}

// Hands over the name and clears it, so a refusal is reported once; an empty string means there is
// none. A second refusal before the call replaces the first.
juce::String CabMenu::takeRefusedName()
{
    return std::exchange(refusedIrName, {});
}
