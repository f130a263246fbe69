// The shell's standalone-only parts: the recorder's and the metronome's buttons and popups and the
// tabbed settings window. A plug-in editor builds these members too, but never adds or wires them.
#include "editor/shell/TarnwellEditorBase.h"

void TarnwellEditorBase::addStandaloneTools()
{
    // The hooks come first: addTo may already offer a take left from before.
    recorderControls.onSavePopupOpened = [this] { setPopupOpenFlag(saveRecordingBit, true), setVeilVisible(true); };
    recorderControls.onSavePopupClosed = [this]
    {
        setPopupOpenFlag(saveRecordingBit, false);
        hideVeilIfNoPopupOpen();
        grabKeyboardFocus();
    };
    recorderControls.addTo(*this);

    metronomeControls.addTo(*this);
    metronomeControls.onPopupOpened = [this] { setPopupOpenFlag(metronomeBit, true), setVeilVisible(true); };
    metronomeControls.onPopupClosed = [this] { setPopupOpenFlag(metronomeBit, false), hideVeilIfNoPopupOpen(); };

    auto& page = settingsWindow.settingsComponent;
    page.addShowValuePopupsSettingsOption();
    wireSettingsPage(page);
    settingsWindow.onOpen = [this] { setPopupOpenFlag(settingsWindowBit, true), setVeilVisible(true); };
    settingsWindow.onClose = [this]
    {
        setPopupOpenFlag(settingsWindowBit, false);
        hideVeilIfNoPopupOpen();
    };
    addChildComponent(settingsWindow);
    setWantsKeyboardFocus(true);
}

void TarnwellEditorBase::connectStandaloneHolder()
{
    holderConnected = true;
    connectedHolder = findStandalonePluginHolder();
    if (connectedHolder == nullptr)
        return;
    std::optional<int> busInputs, busOutputs;
    if (baseProcessor.getBusCount(true) > 0)
        busInputs = baseProcessor.getChannelCountOfBus(true, 0);
    if (baseProcessor.getBusCount(false) > 0)
        busOutputs = baseProcessor.getChannelCountOfBus(false, 0);
    settingsWindow.rebuildAudioDeviceSelector(*connectedHolder, busInputs, busOutputs);
    connectedHolder->onSettingsRequested = [this] { showSettingsWindow(); };
    if (isShowing())
        grabKeyboardFocus();
}

void TarnwellEditorBase::disconnectStandaloneHolder()
{
    if (connectedHolder != nullptr)
        connectedHolder->onSettingsRequested = nullptr;
    connectedHolder = nullptr;
}

void TarnwellEditorBase::showSettingsWindow()
{
    if (!isStandalone)
        return;
    hideMainMenu();
    setPopupOpenFlag(settingsWindowBit, true);
    setVeilVisible(true);
    refreshSettingsPage(settingsWindow.settingsComponent);
    settingsWindow.setVisible(true);
    settingsWindow.onOpen();
    settingsWindow.toFront(true);
    placeStandaloneTools();
}

void TarnwellEditorBase::placeStandaloneTools()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    const float toolbarY = getToolbarY();
    recorderControls.placeButtons(W, H, toolbarY);
    recorderControls.placePopups(W, H);
    metronomeControls.placeButton(W, H, toolbarY);
    metronomeControls.placePopups(W, H);
    settingsWindow.setBoundsFloat(TWTabbedSettingsWindow::boundsInEditor(W, H));
}

// The save and discard popups stay: a take always ends in a save or a confirmed discard.
void TarnwellEditorBase::closeStandalonePopups()
{
    if (!isStandalone)
        return;
    metronomeControls.closePopups();
    if (settingsWindow.isVisible())
    {
        settingsWindow.setVisible(false);
        settingsWindow.onClose();
    }
}

bool TarnwellEditorBase::keyPressed(const juce::KeyPress& key)
{
    if (key.getTextDescription().toLowerCase() != "r")
        return false;
    // In a plug-in the recorder is never built, so R is taken without effect.
    if (!isStandalone)
        return true;
    auto& record = recorderControls.startRecordingButton;
    (record.isVisible() ? record : recorderControls.stopRecordingButton).triggerClick();
    return true;
}
