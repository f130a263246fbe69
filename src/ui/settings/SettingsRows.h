#pragma once
// The rows of the settings page: a right-aligned title and either two mutually exclusive tick boxes
// with labels, or a folder selector. Rows report the user's choice through onToggle and, when they
// have a settings key, write it to the product's SettingsManager themselves. They read the store once,
// at construction. Message thread only.
#include "core/product/ProductInfo.h"
#include "core/settings/SettingsManager.h"
#include "ui/style/TWColors.h"
#include "ui/style/TWComponentNames.h"
#include "ui/style/TWFonts.h"
#include "ui/widgets/KitWidgets.h"

// A tick box drawn as a filled (on) or outlined (off) rounded square.
class TWSettingsTickToggleButton : public FloatPrecisionToggleButton
{
public:
    TWSettingsTickToggleButton();
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};

class TWBaseSettingsComponent : public FloatPrecisionComponent
{
public:
    static constexpr float titleHeightRatio = 0.03f; // of the row's width

    TWBaseSettingsComponent(const tonedial::ProductInfo& product, const juce::String& rowTitle);

    // The text that sizes the option column of the page.
    virtual juce::String getOptionTitle() const = 0;

    void setColumnWidths(float titleColumn, float optionColumn);
    const SolvaneLabel& getTitleLabel() const noexcept { return titleLabel; }

    void resized() override;

protected:
    const tonedial::ProductInfo& product;
    SettingsManager& store;
    std::shared_ptr<TWFonts> fonts;
    SolvaneLabel titleLabel;
    float titleWidth = 0.0f;
    float optionWidth = 0.0f;
};

// Two options in one radio group. Every click on an option, also on the one already chosen, runs
// onToggle(first option chosen), and a row with a settings key stores that choice (inverted when
// `inverted` is set).
class TWToggleSettingComponent : public TWBaseSettingsComponent
{
public:
    struct Option
    {
        juce::String text;
        const ComponentTexts* names = nullptr;
    };

    TWToggleSettingComponent(const tonedial::ProductInfo& product, const juce::String& rowTitle,
                             const juce::String& settingsKey, int radioGroup, const Option& first, const Option& second,
                             bool inverted = false);

    std::function<void(bool firstSelected)> onToggle = [](bool) {};

    // Selects without reporting: mirrors state that lives elsewhere.
    void setFirstOptionSelected(bool first);
    // Selects as a click would when notification is sent.
    void selectOption(bool first, juce::NotificationType notification);
    bool isFirstOptionSelected() const { return firstBox.getToggleState(); }

    TWSettingsTickToggleButton& getFirstBox() noexcept { return firstBox; }
    TWSettingsTickToggleButton& getSecondBox() noexcept { return secondBox; }

    juce::String getOptionTitle() const override { return firstLabel.getText(); }
    void resized() override;

protected:
    SolvaneLabel firstLabel;
    SolvaneLabel secondLabel;

private:
    void report(bool first);

    TWSettingsTickToggleButton firstBox;
    TWSettingsTickToggleButton secondBox;
    juce::String key;
    bool invertStored;
};

class TWOggInfoIconComponent : public FloatPrecisionComponent
{
public:
    explicit TWOggInfoIconComponent(const tonedial::ProductInfo& product);

    std::function<void()> onMouseEnter = [] {};
    std::function<void()> onMouseExit = [] {};

    void mouseEnter(const juce::MouseEvent&) override { onMouseEnter(); }
    void mouseExit(const juce::MouseEvent&) override { onMouseExit(); }
    void paint(juce::Graphics& g) override;

private:
    juce::Image icon;
};

// The recording format row: ".WAV" or ".OGG", with an info icon whose tooltip is a child of the page,
// so that it may reach beyond the row and its section.
class TWFormatToggleSettingsComponent : public TWToggleSettingComponent
{
public:
    TWFormatToggleSettingsComponent(const tonedial::ProductInfo& product, FloatPrecisionComponent& page,
                                    const juce::String& rowTitle, const juce::String& settingsKey, int radioGroup,
                                    const Option& first, const Option& second);
    ~TWFormatToggleSettingsComponent() override;

    const SolvaneLabel& getTooltip() const noexcept { return tooltip; }

    void resized() override;

private:
    FloatPrecisionComponent& page;
    TWOggInfoIconComponent infoIcon;
    SolvaneLabel tooltip;
};

class TWRecordingDirectoryPickerButton : public FloatPrecisionTextButton
{
public:
    explicit TWRecordingDirectoryPickerButton(const tonedial::ProductInfo& product);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};

// The recording folder row: "Browse..." opens a folder chooser; the chosen folder is stored under
// "rec-folder-dir" and shown in upper case. Building the row creates the default folder and stores
// it when no folder is stored yet.
class TWLocationSelectorComponent : public TWBaseSettingsComponent
{
public:
    static constexpr const char* folderKey = "rec-folder-dir";
    static constexpr const char* noFolderText = "DIRECTORY_PATH";

    TWLocationSelectorComponent(const tonedial::ProductInfo& product, const juce::String& rowTitle);
    ~TWLocationSelectorComponent() override;

    // x of the path column, in the row's coordinates: lines the path up with the format row's options.
    void setAlignmentX(float x) { alignmentX = x; }

    void openPicker();
    // The end of a picker run; an empty result (cancelled) changes nothing.
    void folderChosen(const juce::File& folder);

    juce::String getPathText() const { return pathLabel.getText(); }
    juce::String getOptionTitle() const override { return {}; }
    void resized() override;

private:
    TWRecordingDirectoryPickerButton browseButton;
    SolvaneLabel pathLabel{"pathLabel", juce::String(), juce::Justification::centredLeft};
    std::unique_ptr<juce::FileChooser> chooser;
    juce::File recordingFolder;
    std::shared_ptr<TWComponentNames> names = getSharedTWComponentNames();
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    float alignmentX = 0.0f;
};
