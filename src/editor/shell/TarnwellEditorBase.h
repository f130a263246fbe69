#pragma once
// The window shell of every amp editor: the dimming veil behind popups and the bookkeeping of which
// popups are open, the main menu and its actions (settings, gate page, products page, user manual,
// about), the tuner's button and popup, the products notification and the window size: the size snaps
// to a list of supported sizes, all of one aspect, within 0.9 of the display's height (in a plug-in
// also within 0.85 of the primary display's, at the host's scale).
//
// In the standalone application it also carries the recorder's and the metronome's buttons in the tool
// row with their popups, and "Settings" opens the tabbed settings window (audio device and settings
// page) in place of the preferences window; while the input is muted the editor keeps 0.04 of its
// height clear above itself for the application's notice. In a plug-in none of these is added or
// reachable.
//
// The amp face derives from it, fills supportedSizes and aspect, and implements the hooks
// (layoutMainComponents, getToolbarY, closeOwnPopups, setNotificationDotsVisible, displayScaleChanged).
// It calls initEditor once, at the end of its own construction. Message thread only.
#include "core/gui_state/GuiStateListener.h"
#include "editor/shell/TWBurgerDropDownMenu.h"
#include "processor/TonedialProcessorBase.h"
#include "tools/metronome/MetronomeControls.h"
#include "tools/recorder/RecorderControls.h"
#include "tools/tuner/PitchDetector.h"
#include "tools/tuner/TunerDisplay.h"
#include "ui/devices/TWTabbedSettingsWindow.h"
#include "ui/news/WebsiteNews.h"
#include "ui/popups/TWAboutWindow.h"
#include "ui/settings/TWGateSettings.h"
#include "ui/settings/TWSettingsComponent.h"
#include "ui/widgets/ParameterListener.h"

class TWPreferencesComponent : public FloatPrecisionComponent
{
public:
    // The title's band above the page and the space below the page's last section, of the width.
    static constexpr float titleBandRatio = 0.07f, bottomPadRatio = 0.025f;

    TWPreferencesComponent(const tonedial::ProductInfo& product, bool showDspQuality);
    TWSettingsComponent settings;
    void resized() override;

private:
    FloatPrecisionLabel title{"preferencesTitle", "Audio Settings", juce::Justification::centred};
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};

class TarnwellEditorBase : public juce::AudioProcessorEditor
{
public:
    // The bits of openPopupMask.
    enum PopupBit
    {
        tunerPopupBit = 1,
        settingsWindowBit = 2,
        preferencesBit = 4,
        gateBit = 8,
        ownPopupBit = 16, // the face's own popups: the cab menu and its messages
        aboutBit = 32,
        saveRecordingBit = 64,
        metronomeBit = 128
    };

    static constexpr const char* productsQuery = "?utm_source=App&utm_medium=menu&utm_campaign=seeOurProducts&utm_id=";

    TarnwellEditorBase(TonedialProcessorBase& processor, bool hasGateSettings, bool showDspQuality);
    ~TarnwellEditorBase() override;

    void resized() override;
    // The host's scale: the display check runs at once, as for a change of display.
    void setScaleFactor(float newScale) override;
    // R starts a take, or stops the one running (standalone only; consumed in a plug-in too).
    bool keyPressed(const juce::KeyPress& key) override;

    void setVeilVisible(bool visible);
    void setPopupOpenFlag(int bits, bool open);
    int getOpenPopupMask() const noexcept { return openPopupMask; }
    virtual void hideVeilIfNoPopupOpen();
    // A click on the veil: the menu and every open popup close.
    void onBackgroundClicked();

    void showMainMenu();
    void hideMainMenu();
    // "Settings": the tabbed settings window in the standalone application, else the preferences.
    void openSettings();
    void openPreferences();
    void showSettingsWindow();
    void openGateSettings();
    void openAbout();
    void openTuner();
    // The products page, and the notification marked as seen.
    void openProductsPage();
    // The products page's address with the product's query, or an empty URL without a web site.
    juce::URL getProductsPageUrl() const;
    juce::File getUserManualFile() const;

    // The display check: the display's scale decides whether the skin is drawn at device pixels.
    void checkDisplayScale();
    // Called on every tick of the face's 30 Hz timer. The first tick in the standalone application
    // also ties the settings window to the application's holder, whose window exists only by then.
    void tickDisplayScaleCheck();
    // One timer tick of the tuner: runs the detector on a ready window while the popup shows.
    void updateTunerDisplay();

    const juce::Array<juce::Point<int>>& getSupportedSizes() const noexcept { return supportedSizes; }
    float getAspect() const noexcept { return aspect; }

    TWBurgerDropDownMenu& getMainMenu() noexcept { return mainMenu; }
    SolvaneBackgroundVeil& getVeil() noexcept { return veil; }
    TWAboutWindow& getAboutWindow() noexcept { return aboutWindow; }
    PopupWrapper& getPreferencesWindow() noexcept { return preferencesWindow; }
    TWPreferencesComponent& getPreferencesPage() noexcept { return preferencesPage; }
    TWGateSettingsWindow& getGateWindow() noexcept { return gateWindow; }
    TunerPopupWindow& getTunerPopup() noexcept { return tunerPopup; }
    SVGToggleButton& getTunerButton() noexcept { return tunerButton; }
    bool isStandaloneEditor() const noexcept { return isStandalone; }
    // Live gives a plug-in's editor a parent window of its own height.
    bool isInAbletonLive() const noexcept { return hostIsAbletonLive; }
    RecorderControls& getRecorderControls() noexcept { return recorderControls; }
    MetronomeControls& getMetronomeControls() noexcept { return metronomeControls; }
    TWTabbedSettingsWindow& getSettingsWindow() noexcept { return settingsWindow; }

protected:
    // Second phase, called by the face's constructor once its own parts exist.
    void initEditor();

    virtual void layoutMainComponents() = 0;
    virtual float getToolbarY() const { return static_cast<float>(getHeight()) * 0.946f; }
    virtual void closeOwnPopups() {}
    virtual void setNotificationDotsVisible(bool visible) = 0;
    virtual void displayScaleChanged() {}

    // Right-aligned under the menu button: width and top as fractions of the editor's height.
    float menuWidthRatio = 0.3434f;
    float menuTopRatio = 0.05f;

    juce::Array<juce::Point<int>> supportedSizes;
    float aspect = 0.5f;
    bool highResolution = true;

    TonedialProcessorBase& baseProcessor;
    const tonedial::ProductInfo& product;

private:
    void placeShellParts();
    // Standalone, with the input muted: the editor sits below the application's notice.
    void keepBelowMutedInputNotice();
    void placeBurgerMenu();
    float popupWidthFor(float shareOfWidth) const;
    void placeAboutWindow();
    void placePreferences();
    void placeGateWindow();
    void placeTunerParts();
    void wireMenu();
    void wireTuner();
    void wireSettingsPage(TWSettingsComponent& page);
    void refreshSettingsPage(TWSettingsComponent& page);
    void refreshSettingsPages();
    // The standalone application's parts: added and wired only there.
    void addStandaloneTools();
    void connectStandaloneHolder();
    void disconnectStandaloneHolder();
    void placeStandaloneTools();
    void closeStandalonePopups();

    const bool isStandalone;
    const bool hostIsAbletonLive;
    SolvaneBackgroundVeil veil{0.0f};
    TWBurgerDropDownMenu mainMenu;
    TWAboutWindow aboutWindow;
    PopupWrapper preferencesWindow;
    TWPreferencesComponent& preferencesPage;
    TWGateSettingsWindow gateWindow;
    SVGToggleButton tunerButton;
    TunerPopupWindow tunerPopup;
    RecorderControls recorderControls;
    MetronomeControls metronomeControls;
    TWTabbedSettingsWindow settingsWindow;
    // A host's or a restored project's change of the quality reaches the settings pages, open or not;
    // so does a change of the input channels (the "Input mode:" row needs two).
    std::unique_ptr<ParameterListener> dspQualityListener;
    GuiStateHandlers guiStateHandlers;
    std::unique_ptr<GuiStateListener> guiStateListener;
    bool holderConnected = false;
    StandalonePluginHolder* connectedHolder = nullptr;
    PitchDetector pitchDetector;
    WebsiteNewsFetch newsFetch;
    std::shared_ptr<WebsiteNewsManager> newsManager;
    int openPopupMask = 0;
    int displayCheckTicks = 0;
    juce::Rectangle<int> lastDisplayArea;
    float lastDisplayScale = 0.0f;
    bool fitting = false;
};
