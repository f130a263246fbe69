/*
 * Lays out the popup from the outside in, each level taking its sizes as fractions of its own
 * bounds, and switches between the two pages by the toggle state of the tabs. The device page
 * starts without a selector or a holder. rebuildAudioDeviceSelector supplies both and binds the
 * mute toggle to the holder's value, after which the page polls the holder for its device problem.
 */
#include "ui/devices/TWTabbedSettingsWindow.h"

namespace
{
constexpr float tabWidthRatio = 0.19f, tabHeightRatio = 0.13f;
constexpr float popupMinWidth = 800.0f, popupMargin = 0.1f, widthRatio = 0.75f, heightRatio = 0.72f;
} // namespace

TWSettingsTabButton::TWSettingsTabButton(const tonedial::ProductInfo& product) : fonts(getSharedTWFonts(product)) {}

void TWSettingsTabButton::paintButton(juce::Graphics& g, bool, bool)
{
    // Hover and press are ignored: only the toggle state changes the tab's look. The captions come
    // from the subclass through paintTabText, over the filled background.
    g.setColour(getToggleState() ? colours->tabOn : colours->windowBackground);
    g.fillRect(getFloatBounds());
    paintTabText(g);
}

void TWSettingsTabButton::drawCaption(juce::Graphics& g, const juce::String& caption, float heightFraction)
{
    constexpr float fontRatio = 0.28f;
    const auto b = getFloatBounds();
    // The text box is as high as the font and is moved up by half of that to centre it on its
    // line. In a tab 100 high the font is 28, so lines at 0.35 and 0.65 give boxes from about 21
    // to 49 and 51 to 79, which do not overlap.
    const float f = fontRatio * b.getHeight();
    g.setFont(fonts->regular.withHeight(f));
    g.setColour(colours->text);
    g.drawText(caption, (int)b.getX(), (int)(heightFraction * b.getHeight() + b.getY() - f / 2), (int)b.getWidth(),
               (int)f, juce::Justification::centred, true);
}

void TWInOutTabButton::paintTabText(juce::Graphics& g)
{
    drawCaption(g, "Input", 0.35f);
    drawCaption(g, "Output", 0.65f);
}

void TWPreferencesTabButton::paintTabText(juce::Graphics& g)
{
    drawCaption(g, "Settings", 0.5f);
}

TWMuteToggleButton::TWMuteToggleButton(const tonedial::ProductInfo& product) : fonts(getSharedTWFonts(product)) {}

void TWMuteToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float cornerRatio = 0.15f, fontRatio = 0.55f;
    const auto b = getFloatBounds();
    // A pressed button is usually hovered too, so the press is tested first.
    g.setColour(down ? colours->buttonPressed : highlighted ? colours->buttonHover : colours->button);
    g.fillRoundedRectangle(b, cornerRatio * b.getHeight());
    g.setColour(colours->buttonText);
    g.setFont(fonts->medium.withHeight(fontRatio * b.getHeight()));
    g.drawText(getToggleState() ? onText : offText, b, juce::Justification::centred, true);
}

// ---------------------------------------------------------------------------------------------------

TWStandaloneInOutSettingsComponent::TWStandaloneInOutSettingsComponent(const tonedial::ProductInfo& productInfo)
    : product(productInfo), lookAndFeel(productInfo), muteButton(productInfo), fonts(getSharedTWFonts(productInfo))
{
    // Children without a look-and-feel of their own inherit this one, including a device selector
    // added later.
    setLookAndFeel(&lookAndFeel);
    names->mute.applyTo(muteButton);
    // A click flips the toggle state by itself; once the state is bound to the holder's value,
    // that is all it takes to mute or unmute.
    muteButton.setClickingTogglesState(true);
    addAndMakeVisible(muteButton);
    addAndMakeVisible(feedbackProtectionLabel);
    problemLabel.setColour(juce::Label::textColourId, colours->gateThumb);
    // Added hidden; timerCallback shows it once there is text.
    addChildComponent(problemLabel);
}

TWStandaloneInOutSettingsComponent::~TWStandaloneInOutSettingsComponent()
{
    // The look-and-feel is a member and is destroyed before the Component base, which must not
    // still refer to it.
    setLookAndFeel(nullptr);
}

void TWStandaloneInOutSettingsComponent::setDeviceSelector(std::unique_ptr<TWAudioDeviceSelectorComponent> selector)
{
    // The assignment destroys the previous selector, which thereby leaves this page's children.
    deviceSelector = std::move(selector);
    if (deviceSelector != nullptr)
        addAndMakeVisible(*deviceSelector);
    resized();
}

void TWStandaloneInOutSettingsComponent::setHolder(StandalonePluginHolder* newHolder)
{
    constexpr int checkIntervalMs = 1000;
    holder = newHolder;
    // Runs at once so that a problem shows without a second's delay, and so that a null holder
    // clears the old text. The holder is a plain pointer read on each tick: it must stay alive
    // until it is replaced or set to null here.
    timerCallback();
    if (holder != nullptr)
        startTimer(checkIntervalMs);
    else
        stopTimer();
}

void TWStandaloneInOutSettingsComponent::timerCallback()
{
    const auto problem = holder != nullptr ? holder->getDeviceProblem() : juce::String();
    // Most ticks find the same text and end here, leaving the label untouched.
    if (problem == problemLabel.getText())
        return;
    problemLabel.setText(problem, juce::dontSendNotification);
    problemLabel.setVisible(problem.isNotEmpty());
}

void TWStandaloneInOutSettingsComponent::paint(juce::Graphics& g)
{
    g.setColour(colours->pageBackground);
    g.fillRect(getFloatBounds());
}

void TWStandaloneInOutSettingsComponent::resized()
{
    const auto bounds = getFloatBounds();
    const float X = bounds.getX(), Y = bounds.getY(), W = bounds.getWidth(), H = bounds.getHeight();
    // Vertical gap, text height, toggle height, left edge of the controls and side padding. For a
    // page of 600 by 400 they are 12, 18, 30.6, 192 and 9.
    const float m = 0.03f * H, u = 0.03f * W, b = 1.7f * u, a = 0.32f * W, p = 0.015f * W;
    // The centre line of the mute row, shared by the toggle, its label and the problem text
    // despite their different heights.
    const float c = Y + m + b / 2;
    muteButton.setBoundsFloat(X + a, c - b / 2, 3.4f * b, b);
    feedbackProtectionLabel.setBoundsFloat(X + p, c - u / 2, a - 2 * p, u);
    feedbackProtectionLabel.setFont(fonts->regular.withHeight(u));
    // The problem sits in the mute row, right of the toggle, where the device rows leave room.
    const float problemX = X + a + 3.4f * b + 2 * p;
    problemLabel.setBoundsFloat(problemX, c - u / 2, X + W - p - problemX, u);
    problemLabel.setFont(fonts->regular.withHeight(0.8f * u));
    if (deviceSelector != nullptr)
    {
        // The selector reads these fields in its resized, so they are written before its bounds
        // are set.
        deviceSelector->controlX = a;
        deviceSelector->rowHeight = 1.5f * u;
        deviceSelector->labelHeight = u;
        deviceSelector->rowGap = m;
        deviceSelector->labelWidth = a - 2 * p;
        deviceSelector->labelX = X + p;
        // One gap above the mute row, one below it and one at the page's foot: at 600 by 400 the
        // selector starts at 54.6 and is 333.4 high, ending 12 above the bottom.
        deviceSelector->setBoundsFloat(X, Y + b + 2 * m, W, H - b - 3 * m);
    }
}

// ---------------------------------------------------------------------------------------------------

TWTabbedSettingsComponent::TWTabbedSettingsComponent(const tonedial::ProductInfo& product,
                                                     TWSettingsComponent& settings)
    : inOutSettings(product), inOutTab(product), settingsTab(product), settingsComponent(settings)
{
    for (auto* tab : {static_cast<juce::Button*>(&inOutTab), static_cast<juce::Button*>(&settingsTab)})
    {
        addAndMakeVisible(*tab);
        // The shared group makes the tabs exclusive: turning one on turns the other off. switchTab
        // reads the resulting state instead of asking which tab was clicked, so both can use the
        // same handler.
        tab->setRadioGroupId(tabRadioGroup);
        tab->setClickingTogglesState(true);
        tab->onClick = [this] { switchTab(); };
    }
    inOutTab.setToggleState(true, juce::dontSendNotification);
    addAndMakeVisible(inOutSettings);
    // Starts hidden to match the tab selected above. The page belongs to the window, which
    // declares it before this component so that it is already constructed here.
    addChildComponent(settingsComponent);
}

void TWTabbedSettingsComponent::switchTab()
{
    const bool settingsShown = settingsTab.getToggleState();
    inOutSettings.setVisible(!settingsShown);
    settingsComponent.setVisible(settingsShown);
}

void TWTabbedSettingsComponent::resized()
{
    const auto b = getFloatBounds();
    const float X = b.getX(), Y = b.getY(), W = b.getWidth(), H = b.getHeight();
    // At 800 by 400 the outline is 1 thick, the tabs are 152 by 52 and start at heights 1 and 53,
    // and the page starts at 153 and measures 646 by 398. Thickness and corner size are kept for
    // the paint methods.
    const float t = 0.0025f * H;
    outlineThickness = t;
    cornerSize = 0.005f * H;
    inOutTab.setBoundsFloat(X + t, Y + t, tabWidthRatio * W, tabHeightRatio * H);
    settingsTab.setBoundsFloat(X + t, Y + t + tabHeightRatio * H, tabWidthRatio * W, tabHeightRatio * H);
    const juce::Rectangle<float> page(X + t + tabWidthRatio * W, Y + t, W - tabWidthRatio * W - 2 * t, H - 2 * t);
    inOutSettings.setBoundsFloat(page);
    settingsComponent.setBoundsFloat(page);
}

void TWTabbedSettingsComponent::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float t = outlineThickness;
    g.setColour(colours->windowBackground);
    // Inset by half the outline's thickness, the same rectangle that the outline later follows, so
    // the stroke stays inside the bounds.
    g.fillRoundedRectangle(b.getX() + t / 2, b.getY() + t / 2, b.getWidth() - t, b.getHeight() - t, cornerSize);
}

// The outline is drawn after the children because the square corners of the tabs and the page
// reach into its rounded corners and would cover it there.
void TWTabbedSettingsComponent::paintOverChildren(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float t = outlineThickness;
    g.setColour(colours->pageBackground);
    g.drawRoundedRectangle(b.getX() + t / 2, b.getY() + t / 2, b.getWidth() - t, b.getHeight() - t, cornerSize, t);
}

// ---------------------------------------------------------------------------------------------------

TWTabbedSettingsWindow::TWTabbedSettingsWindow(const tonedial::ProductInfo& productInfo, bool isStandalone,
                                               bool showDspQuality)
    : TWPopupWindow(productInfo),
      settingsComponent(productInfo, isStandalone, showDspQuality),
      tabbedComponent(productInfo, settingsComponent),
      inOutComponent(&tabbedComponent.inOutSettings)
{
    setDrawShadow(false);
    setShowLogo(false);
    componentNames->inputOutput.applyTo(tabbedComponent.inOutTab);
    componentNames->settings.applyTo(tabbedComponent.settingsTab);
    addAndMakeVisible(tabbedComponent);
    // Adding tabbedComponent puts it on top, so the button is raised again; false leaves the
    // keyboard focus where it is.
    getQuitButton().toFront(false);
    setOpaque(false);
}

void TWTabbedSettingsWindow::rebuildAudioDeviceSelector(StandalonePluginHolder& holder, std::optional<int> busInputs,
                                                        std::optional<int> busOutputs)
{
    int numIn = 0, numOut = 0;
    const auto configurations = holder.getChannelConfigurations();
    if (!configurations.isEmpty())
    {
        numIn = juce::jmax(0, (int)configurations.getFirst().numIns);
        numOut = juce::jmax(0, (int)configurations.getFirst().numOuts);
    }
    // A width of 0 counts as given. With a first configuration of 2 in and 2 out, busInputs 0 and
    // no busOutputs, the maxima are 0 and 2.
    if (busInputs.has_value())
        numIn = juce::jmax(0, *busInputs);
    if (busOutputs.has_value())
        numOut = juce::jmax(0, *busOutputs);

    inOutComponent->setDeviceSelector(
        std::make_unique<TWAudioDeviceSelectorComponent>(product, holder.getDeviceManager(), 0, numIn, 0, numOut));
    // Both sides now share one value: a click writes the holder's flag, and a change made by the
    // holder moves the toggle.
    inOutComponent->getMuteButton().getToggleStateValue().referTo(holder.getMuteInputValue());
    inOutComponent->setHolder(&holder);
}

juce::Rectangle<float> TWTabbedSettingsWindow::boundsInEditor(float editorWidth, float editorHeight)
{
    // An editor 1200 wide gives 900 by 648. At 1000, three quarters would be 750, so the minimum
    // of 800 applies. At 800 only 720 is usable, which is below the minimum and is taken as it is.
    const float usable = (1.0f - popupMargin) * editorWidth;
    const float width = usable < popupMinWidth ? usable : juce::jmax(widthRatio * editorWidth, popupMinWidth);
    const float height = heightRatio * width;
    return {editorWidth / 2 - width / 2, editorHeight / 2 - height / 2, width, height};
}

void TWTabbedSettingsWindow::mouseDown(const juce::MouseEvent& e)
{
    // Only a press on the window's own area closes it, not one reported for a child. It goes
    // through the quit button so that both ways of closing run the same handler.
    if (e.eventComponent == this)
        getQuitButton().triggerClick();
}

void TWTabbedSettingsWindow::placeComponents()
{
    const auto b = getFloatBounds();
    // Leaves a strip above and one at the right for the quit button. In a window of 900 by 648 the
    // button is 22.5 square in the top right corner, and the tabs start at 25.92, below it.
    tabbedComponent.setBoundsFloat(b.getX(), b.getY() + 0.04f * b.getHeight(), 0.975f * b.getWidth(),
                                   0.96f * b.getHeight());
}

void TWTabbedSettingsWindow::placePopup()
{
    const auto b = getFloatBounds();
    const float side = 0.025f * b.getWidth();
    getQuitButton().setBoundsFloat(b.getX() + b.getWidth() - side, b.getY(), side, side);
}
