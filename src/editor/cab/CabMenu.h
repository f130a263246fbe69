#pragma once
// The cab menu's work for the amp face: it keeps the cab button, the entries of the list and the
// processor's cabinet choice in step, lists the WAV files of the current custom impulse response's
// folder, opens the file chooser, loads a chosen or stepped-to file and reports what the processor
// refuses. The processor's atomic choice is the one authority; the menu only mirrors it. Message
// thread only.
#include "editor/cab/CabMenuWidgets.h"
#include "editor/cab/CabPopup.h"
#include "processor/TonedialProcessorBase.h"

#include <juce_audio_formats/juce_audio_formats.h>

class CabMenu
{
public:
    // `editor` parents the file chooser and the list windows.
    CabMenu(TonedialProcessorBase& processor, const tonedial::ProductInfo& product, int numCabs,
            juce::Component& editor);
    ~CabMenu();

    // A message for the user ("Unsupported file type").
    std::function<void(const juce::String&)> showMessage = [](const juce::String&) {};

    // The editor's construction steps: the button's picture, the folder, the list and, for a project
    // whose cabinet is a custom impulse response, the editor switched to it (its file is not read again).
    void initialise();
    // A restored project may bring another cabinet or file; polled on the editor's timer, as the
    // restore may run on a thread of the host's.
    void followProcessor();

    // Editor operations of the cab menu.
    void selectBuiltInCab(int value, juce::Button& entry);
    void setCabButtonStates(juce::Button* selected);
    void updateIrButtonIcon();
    void openCustomIrFileBrowser();
    void onIrFileChosen(const juce::File& result);
    void loadExternalIR(const juce::String& path, bool quiet);
    void refreshCustomIrList();
    int getCustomIrItemId() const;
    void rebuildIrDropdown();
    void selectNeighbourIr(int step);
    void onIrListChanged();
    // The file of the last refused load (the error message names it); empty once taken.
    juce::String takeRefusedName();

    MicSelectorLookAndFeel micSelectorLookAndFeel;
    CabMenuButton cabMenuButton;
    CabIRDropDownMenu cabDropDownMenu;
    VantorMicSelectorCombobox irComboBox;
    CustomIrDropdownItem customIrItem;
    const juce::StringArray& getCustomIrFiles() const noexcept { return customIrFiles; }
    const juce::String& getCustomIrFolder() const noexcept { return customIrLabel; }
    bool isCustomIrFileExisting() const noexcept { return customIrFileExists; }

private:
    void addWrappedItem(int id, juce::Component& component, const juce::String& text);
    void addCustomIrItems();
    void rebuildIrItems();
    void showChoice(int value);

    TonedialProcessorBase& processor;
    juce::Component& editor;
    const int numCabs;
    juce::PopupMenu irPopupMenu;
    juce::String customIrLabel{"Custom IR"};
    juce::StringArray customIrFiles;
    // The files and folder the list's items were last built from.
    juce::StringArray listedIrFiles;
    juce::String listedIrFolder;
    bool customIrFileExists = false, forceIrDropdownRebuild = false;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::AudioFormatManager audioFormatManager;
    juce::String refusedIrName;
    juce::String followedPath;
    JUCE_DECLARE_WEAK_REFERENCEABLE(CabMenu)
};
