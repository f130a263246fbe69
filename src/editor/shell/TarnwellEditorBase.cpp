/*
 * Runs the window around an amp face: its size, its popups behind one veil, the main menu and the
 * tuner. initEditor wires the callbacks once the derived face is built. Opening a popup sets its
 * bit in openPopupMask and raises the veil; closing clears the bit, and the veil goes when the
 * mask is zero. resized snaps the editor to a supported size, lays out the face and then places
 * the shell's parts, hidden ones included, from the new width and height. The face's timer drives
 * the display check and the tuner's reading.
 */
#include "editor/shell/TarnwellEditorBase.h"

#include "core/parameters/ParameterIds.h"
#include "core/settings/SettingsManager.h"
#include "editor/shell/EditorSizing.h"
#include "editor/shell/ImageResampling.h"
#include "ui/style/UnidialComponentNames.h"
#include "ui/widgets/ValuePopups.h"

namespace
{
// Without a window manager a display may report no user area; its whole area is then usable.
int usableHeight(const juce::Displays::Display& display)
{
    // An empty user area on a display 1080 high in total gives 1080.
    return (display.userArea.getHeight() > 0 ? display.userArea : display.totalArea).getHeight();
}

bool runsInAbletonLive()
{
    static const bool live = juce::PluginHostType().isAbletonLive(); // the host never changes
    return live;
}

// At the face's 30 Hz timer this is one check about every half second.
constexpr int displayCheckEveryTicks = 15;
constexpr float veilAlpha = 0.8f;
constexpr float menuMinWidth = 180.0f, smallMenuShareOfWidth = 0.9f, menuItemShareOfWidth = 0.17f;
constexpr float menuRightMargin = 0.01f; // of the editor's height
constexpr float popupMinWidth = 800.0f, usableShare = 0.9f;
constexpr float aboutShareOfWidth = 0.69f, aboutShareOfHeight = 0.67f;
constexpr float gateShareOfWidth = 0.84f, gateAspect = 0.28f;
constexpr float preferencesShareOfWidth = 0.6f;
constexpr float popupQuitShareOfWidth = 3.0f / 70.0f; // the close button's side
} // namespace

TWPreferencesComponent::TWPreferencesComponent(const tonedial::ProductInfo& product, bool showDspQuality)
    : FloatPrecisionComponent("PreferencesPage"),
      settings(product, false, showDspQuality),
      fonts(getSharedTWFonts(product))
{
    title.setColour(juce::Label::textColourId, colours->text);
    settings.addShowValuePopupsSettingsOption();
    addAndMakeVisible(settings);
    addAndMakeVisible(title);
}

void TWPreferencesComponent::resized()
{
    // On a page 800 wide the band is 56 high, the title is centred at y 28 with a height of 25.6,
    // and the settings begin at y 56.
    constexpr float titleHeight = 0.032f; // of the page's width
    const auto b = getFloatBounds();
    const float w = b.getWidth(), band = titleBandRatio * w;
    title.setCentredWithFont(b.getX() + w / 2, b.getY() + 0.5f * band, w / 2, titleHeight * w, fonts->regular);
    // Inside the window's panel, which is inset by 0.01 of its height.
    const float m = 0.01f * b.getHeight();
    settings.setBoundsFloat(b.getX() + m, b.getY() + band, w - 2 * m, b.getHeight() - band - m);
}

// Members are initialised in the order of their declaration, not of this list. isStandalone must
// stay declared ahead of the tool controls that test it, preferencesWindow ahead of
// preferencesPage, which refers to its content, and newsFetch ahead of newsManager, which takes
// its address. In a plug-in the recorder and metronome controls get null pointers.
TarnwellEditorBase::TarnwellEditorBase(TonedialProcessorBase& p, bool hasGateSettings, bool showDspQuality)
    : juce::AudioProcessorEditor(p),
      baseProcessor(p),
      product(p.getProduct()),
      isStandalone(p.isStandalone()),
      hostIsAbletonLive(runsInAbletonLive()),
      mainMenu(product, hasGateSettings),
      aboutWindow(product, product.website),
      preferencesWindow(product, std::make_unique<TWPreferencesComponent>(product, showDspQuality)),
      preferencesPage(static_cast<TWPreferencesComponent&>(preferencesWindow.getContent())),
      gateWindow(product, p.getParameterState()),
      tunerButton(product, "TunerButton", "tuner_button_off_svg", "tuner_button_on_svg"),
      tunerPopup(product),
      recorderControls(product, isStandalone ? &p.getRecorder() : nullptr),
      metronomeControls(product, isStandalone ? &p.getMetronome() : nullptr),
      settingsWindow(product, isStandalone, showDspQuality),
      newsFetch(p.getNewsAddress()),
      newsManager(std::make_shared<WebsiteNewsManager>(product, &newsFetch))
{
    juce::Logger::writeToLog("TarnwellEditorBase::TarnwellEditorBase");
    veil.setAlpha(veilAlpha);
    veil.setRounded(false);
    aboutWindow.productLabel.setText(product.name, juce::dontSendNotification);
    // The preference is stored as "hide", hence the negation. The flag is static, so all editors
    // in the process share it.
    PopupLabelSlider::showValuePopups =
        !SettingsManager::getInstance(product)->getBool(TWSettingsComponent::hideValuePopupsKey);
    // The face's mouseDown also hears presses in the application's other windows, so that a press
    // anywhere outside the main menu closes it.
    juce::Desktop::getInstance().addGlobalMouseListener(this);
}

TarnwellEditorBase::~TarnwellEditorBase()
{
    juce::Logger::writeToLog("TarnwellEditorBase::~TarnwellEditorBase");
    // The desktop keeps a plain pointer to its listeners; left registered, it would call a
    // destroyed editor on the next mouse event.
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    disconnectStandaloneHolder();
    // The engine belongs to the processor, which outlives the editor. Closing the editor with the
    // tuner open does not pass through the popup's onClose, so the engine is switched off here.
    baseProcessor.getTunerEngine().enabled.store(false);
}

// Must not move into the base constructor, where the face's overrides cannot be reached yet.
// Children stack in the order they are added: the veil covers what the face added before this
// call, while the tuner button, the menu and the popups come later and lie above it.
void TarnwellEditorBase::initEditor()
{
    wireMenu();
    wireTuner();
    veil.onClick = [this] { onBackgroundClicked(); };
    addChildComponent(veil);
    if (isStandalone)
        addStandaloneTools();
    addAndMakeVisible(tunerButton);
    addChildComponent(mainMenu);
    for (juce::Component* popup :
         std::initializer_list<juce::Component*>{&aboutWindow, &preferencesWindow, &gateWindow, &tunerPopup})
        addChildComponent(popup);
    // The new value is ignored because refreshSettingsPages reads the processor itself. The safe
    // pointer turns a callback that arrives after the editor's end into a no-op.
    dspQualityListener = std::make_unique<ParameterListener>(
        baseProcessor.getParameterState().getParameter(tonedial::ids::dspQuality.getParamID()),
        [safe = juce::Component::SafePointer<TarnwellEditorBase>(this)](float)
        {
            if (safe != nullptr)
                safe->refreshSettingsPages();
        },
        true);
    // Refresh comes before placing, since the height of the preferences window follows from the
    // rows on offer. The handler is entered in the map before the listener is built from it.
    guiStateHandlers["numInputChannels"] = [this](const juce::var&)
    {
        refreshSettingsPages();
        placeShellParts();
        if (isStandalone)
            placeStandaloneTools();
    };
    guiStateListener = std::make_unique<GuiStateListener>(baseProcessor.getGuiState(), guiStateHandlers);
    // Set before the asynchronous check starts, so that its answer finds the callback in place.
    newsManager->onNewsAvailable = [this](bool available) { setNotificationDotsVisible(available); };
    WebsiteNewsManager::checkWebsiteNewsAsync(newsManager);
}

void TarnwellEditorBase::wireMenu()
{
    mainMenu.settingsItem.onClick = [this] { openSettings(); };
    mainMenu.gateItem.onClick = [this] { openGateSettings(); };
    mainMenu.manualItem.onClick = [this]
    {
        hideMainMenu();
        const auto manual = getUserManualFile();
        // Without the file the menu item only closes the menu.
        if (manual.existsAsFile())
            manual.startAsProcess();
    };
    mainMenu.aboutItem.onClick = [this] { openAbout(); };
    mainMenu.productsItem.onClick = [this] { openProductsPage(); };

    // In these pairs the bit changes before the veil is tested. With About (32) and the gate
    // window (8) open the mask is 40; closing About leaves 8 and the veil stays, and closing the
    // gate window then gives 0 and hides it.
    aboutWindow.onOpen = [this] { setPopupOpenFlag(aboutBit, true), setVeilVisible(true); };
    aboutWindow.onClose = [this] { setPopupOpenFlag(aboutBit, false), hideVeilIfNoPopupOpen(); };
    preferencesWindow.onOpen = [this] { setPopupOpenFlag(preferencesBit, true), setVeilVisible(true); };
    preferencesWindow.onClose = [this] { setPopupOpenFlag(preferencesBit, false), hideVeilIfNoPopupOpen(); };
    gateWindow.onOpen = [this] { setPopupOpenFlag(gateBit, true), setVeilVisible(true); };
    gateWindow.onClose = [this] { setPopupOpenFlag(gateBit, false), hideVeilIfNoPopupOpen(); };

    wireSettingsPage(preferencesPage.settings);
}

// Carries changes from a page to the processor and the shared popup flag; refreshSettingsPage
// carries the state the other way.
void TarnwellEditorBase::wireSettingsPage(TWSettingsComponent& page)
{
    page.onInputModeChanged = [this](bool mono) { baseProcessor.setMonoInputMode(mono); };
    page.onDspQualityChanged = [this](bool high) { baseProcessor.setHighQuality(high); };
    page.onShowValuePopupsChanged = [](bool show) { PopupLabelSlider::showValuePopups = show; };
}

// Both pages show the same state, so a change made elsewhere has to reach each of them.
void TarnwellEditorBase::refreshSettingsPages()
{
    refreshSettingsPage(preferencesPage.settings);
    if (isStandalone)
        refreshSettingsPage(settingsWindow.settingsComponent);
}

void TarnwellEditorBase::refreshSettingsPage(TWSettingsComponent& page)
{
    // Set before updateAudioSection, and the rows are looked up only after it, because the input
    // mode row depends on there being two channels. With one input channel this is false.
    page.stereoAvailable = baseProcessor.getTotalNumInputChannels() > 1;
    page.updateAudioSection();
    // The rows show where the processor and the preferences stand now.
    if (auto* row = page.findToggleRow(TWSettingsComponent::audioSection, TWSettingsComponent::dspQualityRow))
        row->setFirstOptionSelected(baseProcessor.isHighQuality());
    // The first option means mono here, as it means high quality and shown values in the other
    // rows. A null row is one that the page does not have, and it is skipped.
    if (auto* row = page.findToggleRow(TWSettingsComponent::audioSection, TWSettingsComponent::inputModeRow))
        row->setFirstOptionSelected(baseProcessor.getMonoInputMode());
    if (auto* row = page.findToggleRow(TWSettingsComponent::preferencesSection, TWSettingsComponent::showValuesRow))
        row->setFirstOptionSelected(PopupLabelSlider::showValuePopups);
}

// The reference pitch and the mute live in the processor's engine, so they survive the editor and
// are read back from there. The callbacks capture references to that engine and to the popup's
// display, not to locals of this method, and so stay valid after it returns.
void TarnwellEditorBase::wireTuner()
{
    auto& engine = baseProcessor.getTunerEngine();
    auto& display = tunerPopup.getTuner();
    display.setReferencePitch(engine.referencePitch.load());
    display.resampleForDrawing = resampleImage;
    // Held while its texts are read: nothing else may hold the record yet.
    const auto names = getSharedUnidialComponentNames();
    const auto& tunerTexts = names->tuner;
    tunerTexts.applyTo(tunerButton);
    tunerButton.setTitle(tunerTexts.name);
    tunerButton.onClick = [this] { openTuner(); };
    tunerPopup.onOpen = [this, &engine, &display]
    {
        setPopupOpenFlag(tunerPopupBit, true);
        setVeilVisible(true);
        // The parts get their bounds before the engine starts, and the mute is read at each
        // opening because it may have changed since the last one.
        placeTunerParts();
        engine.enabled.store(true);
        display.setMuteShown(engine.mute.load());
    };
    tunerPopup.onClose = [this, &engine]
    {
        setPopupOpenFlag(tunerPopupBit, false);
        hideVeilIfNoPopupOpen();
        engine.enabled.store(false);
        // Must stay silent: a notifying change counts as a click in JUCE and would run onClick,
        // opening the tuner again.
        tunerButton.setToggleState(false, juce::dontSendNotification);
    };
    display.onMuteChanged = [&engine](bool mute) { engine.mute.store(mute); };
    display.onReferencePitchChanged = [&engine](float pitch) { engine.referencePitch.store(pitch); };
}

void TarnwellEditorBase::setVeilVisible(bool visible)
{
    if (veil.isVisible() == visible)
        return;
    // placeShellParts skips a hidden veil, so its bounds may be out of date and are set afresh on
    // showing.
    if (visible)
        veil.setBoundsFloat(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    veil.setVisible(visible);
}

// Bits rather than a counter, so opening or closing the same popup twice does no harm. From mask
// 1, opening 4 gives 5; closing 1 then leaves 4.
void TarnwellEditorBase::setPopupOpenFlag(int bits, bool open)
{
    openPopupMask = open ? (openPopupMask | bits) : (openPopupMask & ~bits);
}

void TarnwellEditorBase::hideVeilIfNoPopupOpen()
{
    if (openPopupMask == 0)
        setVeilVisible(false);
}

void TarnwellEditorBase::onBackgroundClicked()
{
    hideMainMenu();
    closeStandalonePopups();
    for (TWPopupWindow* popup :
         std::initializer_list<TWPopupWindow*>{&aboutWindow, &preferencesWindow, &gateWindow, &tunerPopup})
        if (popup->isVisible())
        {
            // onClose is called by hand to clear the popup's bit and, for the tuner, to stop the
            // engine. Popups that are not visible are passed over, so their handlers do not run.
            popup->setVisible(false);
            popup->onClose();
        }
    closeOwnPopups();
    // Tests the mask once more, because a bit of the face's own popups can still be set while the
    // handlers in the loop run.
    hideVeilIfNoPopupOpen();
}

// The menu has no bit in openPopupMask and raises no veil. It comes to the front without taking
// the keyboard focus, unlike the popups.
void TarnwellEditorBase::showMainMenu()
{
    if (mainMenu.isVisible())
        return;
    mainMenu.setVisible(true);
    mainMenu.toFront(false);
    placeBurgerMenu();
}

void TarnwellEditorBase::hideMainMenu()
{
    if (mainMenu.isVisible())
        mainMenu.setVisible(false);
}

void TarnwellEditorBase::openSettings()
{
    if (isStandalone)
        showSettingsWindow();
    else
        openPreferences();
}

void TarnwellEditorBase::openPreferences()
{
    hideMainMenu();
    // Before placePreferences, which derives the window's height from the rows.
    refreshSettingsPage(preferencesPage.settings);
    preferencesWindow.setVisible(true);
    // Called by hand, as in the other openers, to set the bit and raise the veil.
    preferencesWindow.onOpen();
    preferencesWindow.toFront(true);
    placePreferences();
}

void TarnwellEditorBase::openGateSettings()
{
    hideMainMenu();
    gateWindow.getPage().refreshGateState();
    gateWindow.setVisible(true);
    gateWindow.onOpen();
    gateWindow.toFront(true);
    placeGateWindow();
}

void TarnwellEditorBase::openAbout()
{
    hideMainMenu();
    aboutWindow.setVisible(true);
    aboutWindow.onOpen();
    aboutWindow.toFront(true);
    placeAboutWindow();
}

// Needs no placing of its own, because onOpen calls placeTunerParts.
void TarnwellEditorBase::openTuner()
{
    tunerPopup.setVisible(true);
    tunerPopup.toFront(true);
    tunerPopup.onOpen();
}

juce::URL TarnwellEditorBase::getProductsPageUrl() const
{
    const juce::String site(product.website); // empty: the build names no web site
    if (site.isEmpty())
        return {};
    // productsQuery brings its own question mark, so the web site's address must not already hold
    // a query. A malformed result becomes an empty URL, which leaves openProductsPage a single
    // case to test.
    juce::URL url(site + productsQuery + juce::String(product.settingsElementName));
    return url.isWellFormed() ? url : juce::URL();
}

void TarnwellEditorBase::openProductsPage()
{
    hideMainMenu();
    const auto url = getProductsPageUrl();
    if (!url.isEmpty())
        url.launchInDefaultBrowser();
    // Runs even when there was no address to open.
    newsManager->markProductsSeen();
}

juce::File TarnwellEditorBase::getUserManualFile() const
{
    // For maker M and product N the path below the applications folder is M/N/N - User Manual.pdf.
    return juce::File::getSpecialLocation(juce::File::globalApplicationsDirectory)
        .getChildFile(product.maker)
        .getChildFile(product.name)
        .getChildFile(juce::String(product.name) + " - User Manual.pdf");
}

void TarnwellEditorBase::resized()
{
    // setSize below calls resized again at once. The nested call returns here, and the outer one
    // does the layout a single time at the final size.
    if (getWidth() == 0 || fitting)
        return;
    // aspect is height over width: at 0.5, a parent 400 high gives a wanted width of 800.
    int wanted = getWidth();
    // Live gives the editor a parent window that may be shorter than the editor: fit its height.
    if (auto* parent = getParentComponent();
        hostIsAbletonLive && parent != nullptr && getHeight() > parent->getHeight())
        wanted = static_cast<int>(static_cast<float>(parent->getHeight()) / aspect);
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (auto* display = displays.getDisplayForRect(getScreenBounds()))
        wanted = sizing::limitWidthToDisplay(wanted, aspect, usableHeight(*display));
    auto size = sizing::nearestSize(supportedSizes, wanted);
    // A host that scales the editor must not make it taller than the primary display.
    if (auto* primary = displays.getPrimaryDisplay(); !isStandalone && primary != nullptr)
    {
        const int limited = sizing::limitWidthToPrimaryDisplay(
            size.x, aspect, usableHeight(*primary), juce::Component::getApproximateScaleFactorForComponent(this));
        // The limited width need not be a supported one, so it is snapped again.
        if (limited != size.x)
            size = sizing::nearestSize(supportedSizes, limited);
    }
    // A width of 0 is not applied; the editor then keeps its size and is only laid out.
    if (size.x > 0 && (size.x != getWidth() || size.y != getHeight()))
    {
        const juce::ScopedValueSetter<bool> once(fitting, true);
        juce::Logger::writeToLog("Setting size to: " + juce::String(static_cast<float>(size.x)) + "x" +
                                 juce::String(static_cast<float>(size.y)));
        setSize(size.x, size.y);
    }
    if (isStandalone)
        keepBelowMutedInputNotice();
    // The face goes first; the tuner button among the shell parts takes its height from the face's
    // getToolbarY.
    layoutMainComponents();
    placeShellParts();
    if (isStandalone)
        placeStandaloneTools();
}

void TarnwellEditorBase::keepBelowMutedInputNotice()
{
    // connectedHolder is null until a timer tick has made the connection, but a layout can come
    // earlier, so the holder is then looked up directly.
    auto* holder = connectedHolder != nullptr ? connectedHolder : findStandalonePluginHolder();
    if (holder == nullptr || !static_cast<bool>(holder->getMuteInputValue().getValue()))
        return;
    if (const int top = StandalonePluginHolder::mutedNoticeHeight(getHeight()); getY() != top)
        setTopLeftPosition(getX(), top);
}

void TarnwellEditorBase::placeShellParts()
{
    if (veil.isVisible())
        veil.setBoundsFloat(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    placeBurgerMenu();
    placeAboutWindow();
    placePreferences();
    placeGateWindow();
    placeTunerParts();
}

void TarnwellEditorBase::placeBurgerMenu()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    const float a = menuWidthRatio * H;
    // With the default ratios and an editor of 1000 by 500, a is 171.7, so the minimum of 180
    // applies. Only an editor narrower than 200 takes the 0.9 share: 190 gives 171.
    const float width =
        smallMenuShareOfWidth * W < menuMinWidth ? smallMenuShareOfWidth * W : std::max(a, menuMinWidth);
    // The items fill n + 1 item heights of the panel's width; its bottom edge stays where it lies at the
    // menu's own width, so a menu widened to its minimum grows upwards, away from the tool row.
    const float rows = static_cast<float>(mainMenu.getItems().size() + 1);
    const float height = rows * menuItemShareOfWidth * width;
    // Continuing that example with five items: rows is 6, the height 183.6 and the top 25 + 175.1
    // - 183.6 = 16.5, so the bottom stays at 200.1.
    const float top = menuTopRatio * H + rows * menuItemShareOfWidth * a - height;
    mainMenu.setBoundsFloat(W - menuRightMargin * H - width, top, width, height);
}

// Below the minimum width a popup takes the usable width of the editor, else its share, at least the
// minimum.
float TarnwellEditorBase::popupWidthFor(float shareOfWidth) const
{
    // With a share of 0.6, an editor 850 wide gives 765, one 1000 wide gives the minimum of 800,
    // and one 1600 wide gives 960.
    const float W = static_cast<float>(getWidth());
    const float usable = usableShare * W;
    return usable < popupMinWidth ? usable : std::max(shareOfWidth * W, popupMinWidth);
}

void TarnwellEditorBase::placeAboutWindow()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    // The height follows the editor's height, not the popup's width, so the window's proportions
    // change when the minimum width applies.
    const float w = popupWidthFor(aboutShareOfWidth), h = aboutShareOfHeight * H;
    aboutWindow.setBoundsFloat(0.5f * (W - w), 0.5f * (H - h), w, h);
}

void TarnwellEditorBase::placePreferences()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    // As high as its sections: the rows that the processor offers decide.
    const float w = popupWidthFor(preferencesShareOfWidth);
    const float h = (TWPreferencesComponent::titleBandRatio + TWPreferencesComponent::bottomPadRatio) * w +
                    preferencesPage.settings.getContentHeight(w);
    // Passed again on each placing, because the proportion h / w changes with the rows.
    preferencesWindow.setPlacement({h / w, popupQuitShareOfWidth, -1.3f, 0.35f});
    preferencesWindow.setBoundsFloat(0.5f * (W - w), 0.5f * (H - h), w, h);
}

void TarnwellEditorBase::placeGateWindow()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    // In an editor 1000 wide this gives 840 by 235.2.
    const float w = popupWidthFor(gateShareOfWidth), h = gateAspect * w;
    // The page fills the window; its close button sits inside the top-right corner.
    gateWindow.setPlacement({gateAspect, popupQuitShareOfWidth, -1.4f, 0.4f});
    gateWindow.setBoundsFloat(0.5f * (W - w), 0.5f * (H - h), w, h);
}

void TarnwellEditorBase::placeTunerParts()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    const float s = 0.04328f * H;
    // The button is centred on the toolbar line, hence the half sides subtracted. In an editor of
    // 1000 by 500 its side is 21.6, and the popup measures 957 by 303.4.
    tunerButton.setBoundsFloat(0.854f * W - 0.5f * s, getToolbarY() - 0.5f * s, s, s);
    const float t = 0.957f * W, th = 0.317f * t;
    tunerPopup.setBoundsFloat(0.5f * (W - t), 0.5f * (H - th), t, th);
}

void TarnwellEditorBase::checkDisplayScale()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    if (display == nullptr)
        return;
    const float scale =
        static_cast<float>(display->scale) * juce::Component::getApproximateScaleFactorForComponent(this);
    // The area counts as well as the scale, because resized limits the editor by it.
    // lastDisplayScale starts at 0, which equals no real scale, so the first check that finds a
    // display goes through.
    if (display->userArea == lastDisplayArea && scale == lastDisplayScale)
        return;
    lastDisplayArea = display->userArea;
    lastDisplayScale = scale;
    // Set before the hook and the layout, so that both see the new value. A display scale of 2
    // with a component scale of 1 gives true; 1 with 1 gives false.
    highResolution = scale > 1.0f;
    displayScaleChanged();
    resized();
    repaint();
}

void TarnwellEditorBase::setScaleFactor(float newScale)
{
    // Goes first, because it applies the host's scale as the component's transform, which
    // checkDisplayScale then reads.
    juce::AudioProcessorEditor::setScaleFactor(newScale);
    // Counts as a change even on the same display: the skin is drawn again for the new pixels.
    lastDisplayScale = 0.0f;
    checkDisplayScale();
}

void TarnwellEditorBase::tickDisplayScaleCheck()
{
    // Ahead of the tick count, so the connection is tried on each tick while holderConnected is
    // false, not only on every fifteenth.
    if (isStandalone && !holderConnected)
        connectStandaloneHolder();
    if (++displayCheckTicks < displayCheckEveryTicks)
        return;
    displayCheckTicks = 0;
    checkDisplayScale();
}

// Each tick either counts silence, shows one ready window's pitch, or leaves the display as it is.
void TarnwellEditorBase::updateTunerDisplay()
{
    if (!tunerPopup.isVisible())
        return;
    auto& engine = baseProcessor.getTunerEngine();
    auto& display = tunerPopup.getTuner();
    if (engine.silent.load())
        display.countSilentTick();
    else if (engine.isWindowReady())
    {
        display.setPitch(
            pitchDetector.getPitch(engine.getWindow().data(), TunerEngine::windowSize, engine.getWindowSampleRate()));
        // Only after the detector has read the samples: releasing hands the window back to the
        // engine.
        engine.releaseWindow();
    }
}
