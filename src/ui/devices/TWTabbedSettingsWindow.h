#pragma once
// The standalone application's settings window: a popup with two tabs on its left edge. "Input" /
// "Output" shows the feedback-protection toggle over the audio device selector; "Settings" shows the
// same settings page as the plug-in's preferences window. Every editor may build it; only a standalone
// editor adds, opens and fills it.
//
// The editor shell wires it: onOpen / onClose keep its popup bit (2) and the veil in step, the editor
// sizes and centres it (0.75 of the editor's width, at least 800, height 0.72 of the width), and on its
// first timer tick it calls rebuildAudioDeviceSelector with the standalone holder.
//
// Message thread only.
#include "ui/devices/StandaloneHolder.h"
#include "ui/devices/TWDeviceSelector.h"
#include "ui/popups/TWPopupWindow.h"
#include "ui/settings/TWSettingsComponent.h"
#include "ui/settings/TWSettingsLookAndFeel.h"
#include "ui/style/TWComponentNames.h"

#include <optional>

class TWSettingsTabButton : public FloatPrecisionToggleButton
{
public:
    explicit TWSettingsTabButton(const tonedial::ProductInfo& product);

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    virtual void paintTabText(juce::Graphics&) {}

protected:
    // Draws one caption centred on the line at `heightFraction` of the tab.
    void drawCaption(juce::Graphics& g, const juce::String& caption, float heightFraction);

    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};

class TWInOutTabButton : public TWSettingsTabButton
{
public:
    using TWSettingsTabButton::TWSettingsTabButton;
    void paintTabText(juce::Graphics& g) override;
};

class TWPreferencesTabButton : public TWSettingsTabButton
{
public:
    using TWSettingsTabButton::TWSettingsTabButton;
    void paintTabText(juce::Graphics& g) override;
};

// "Mute on" / "Mute off": its toggle state is the feedback-protection flag.
class TWMuteToggleButton : public FloatPrecisionToggleButton
{
public:
    explicit TWMuteToggleButton(const tonedial::ProductInfo& product);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    const juce::String onText{"Mute on"};
    const juce::String offText{"Mute off"};

private:
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};

class TWStandaloneInOutSettingsComponent : public FloatPrecisionComponent, private juce::Timer
{
public:
    explicit TWStandaloneInOutSettingsComponent(const tonedial::ProductInfo& product);
    ~TWStandaloneInOutSettingsComponent() override;

    // Replaces the selector (null removes it); the page shows and lays it out.
    void setDeviceSelector(std::unique_ptr<TWAudioDeviceSelectorComponent> selector);
    TWAudioDeviceSelectorComponent* getDeviceSelector() const noexcept { return deviceSelector.get(); }
    TWMuteToggleButton& getMuteButton() noexcept { return muteButton; }

    // The holder whose device problem the page shows under the selector, checked once a second.
    void setHolder(StandalonePluginHolder* newHolder);
    juce::String getShownDeviceProblem() const { return problemLabel.getText(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;

    const tonedial::ProductInfo& product;
    StandalonePluginHolder* holder = nullptr;
    TWSettingsLookAndFeel lookAndFeel;
    TWMuteToggleButton muteButton;
    std::unique_ptr<TWAudioDeviceSelectorComponent> deviceSelector;
    SolvaneLabel feedbackProtectionLabel{"feedbackProtectionLabel",
                                         "Feedback protection:", juce::Justification::centred};
    SolvaneLabel problemLabel{"deviceProblemLabel", {}, juce::Justification::centredLeft};
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWComponentNames> names = getSharedTWComponentNames();
};

class TWTabbedSettingsComponent : public FloatPrecisionComponent
{
public:
    static constexpr int tabRadioGroup = 522;

    TWTabbedSettingsComponent(const tonedial::ProductInfo& product, TWSettingsComponent& settings);

    TWStandaloneInOutSettingsComponent inOutSettings;
    TWInOutTabButton inOutTab;
    TWPreferencesTabButton settingsTab;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    void switchTab();

    TWSettingsComponent& settingsComponent;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    float outlineThickness = 1.0f;
    float cornerSize = 1.0f;
};

class TWTabbedSettingsWindow : public TWPopupWindow
{
public:
    TWTabbedSettingsWindow(const tonedial::ProductInfo& product, bool isStandalone, bool showDspQuality);

    TWSettingsComponent settingsComponent;
    TWTabbedSettingsComponent tabbedComponent;
    TWStandaloneInOutSettingsComponent* inOutComponent = nullptr;

    // Builds the device tab's selector on the holder's device manager and ties the mute toggle to the
    // holder's input-mute value. The channel maxima are the processor's bus widths when it has buses
    // (busInputs / busOutputs), else the holder's first channel configuration, else 0.
    void rebuildAudioDeviceSelector(StandalonePluginHolder& holder, std::optional<int> busInputs,
                                    std::optional<int> busOutputs);

    // The window's size for an editor of this width: 0.75 of it, at least 800 unless 0.9 of it is less.
    static juce::Rectangle<float> boundsInEditor(float editorWidth, float editorHeight);

    void mouseDown(const juce::MouseEvent& e) override;
    void placeComponents() override;
    void placePopup() override;
};
