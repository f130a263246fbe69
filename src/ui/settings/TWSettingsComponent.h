#pragma once
// The settings page of the preferences window (plug-in) and of the standalone settings window: titled
// sections of rows, always in the order "Audio", "Preferences", "Recording".
//
//   "Audio"        "Input mode:"  Mono / Stereo        -> onInputModeChanged   (only while stereo is available)
//                  "DSP quality:" High / Normal        -> onDspQualityChanged  (only when shown)
//   "Recording"    "Format:"      .WAV / .OGG          -> "rec-ogg-format"     (standalone only)
//                  "Save to:"     folder selector      -> "rec-folder-dir"
//   "Preferences"  "Show values:" On / Off             -> onShowValuePopupsChanged and
//                                                         "dont-show-value-popups" (inverted)
//
// The page uses its own TWSettingsLookAndFeel for its child controls. Message thread only.
#include "ui/settings/SettingsRows.h"
#include "ui/settings/TWSettingsLookAndFeel.h"

#include <memory>
#include <vector>

class TWSettingsSectionComponent : public FloatPrecisionComponent
{
public:
    TWSettingsSectionComponent(const tonedial::ProductInfo& product, const juce::String& sectionName);

    juce::String getSectionName() const { return titleLabel.getText(); }

    // Takes ownership and shows the row.
    TWBaseSettingsComponent& addRow(std::unique_ptr<TWBaseSettingsComponent> row);
    void removeRow(const juce::String& rowTitle);
    TWBaseSettingsComponent* findRow(const juce::String& rowTitle) const;
    const std::vector<std::unique_ptr<TWBaseSettingsComponent>>& getRows() const noexcept { return rows; }

    struct Layout
    {
        float indent = 0.0f;
        float top = 0.0f;
        float rowHeight = 0.0f;
        float titleWidth = 0.0f;
    };
    void setLayout(Layout newLayout) { layout = newLayout; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    SolvaneLabel titleLabel;
    std::vector<std::unique_ptr<TWBaseSettingsComponent>> rows;
    Layout layout;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWFonts> fonts;
};

class TWSettingsComponent : public FloatPrecisionComponent
{
public:
    static constexpr const char* audioSection = "Audio";
    static constexpr const char* recordingSection = "Recording";
    static constexpr const char* preferencesSection = "Preferences";
    static constexpr const char* inputModeRow = "Input mode:";
    static constexpr const char* dspQualityRow = "DSP quality:";
    static constexpr const char* formatRow = "Format:";
    static constexpr const char* folderRow = "Save to:";
    static constexpr const char* showValuesRow = "Show values:";
    static constexpr const char* oggFormatKey = "rec-ogg-format";
    static constexpr const char* hideValuePopupsKey = "dont-show-value-popups";

    TWSettingsComponent(const tonedial::ProductInfo& product, bool isStandalone, bool showDspQuality);
    ~TWSettingsComponent() override;

    std::function<void(bool mono)> onInputModeChanged = [](bool) {};
    std::function<void(bool high)> onDspQualityChanged = [](bool) {};
    std::function<void(bool show)> onShowValuePopupsChanged = [](bool) {};

    // True when the processor has more than one input channel; follow with updateAudioSection.
    bool stereoAvailable = false;

    void addSection(const juce::String& name, bool shouldExist);
    void updateAudioSection();
    void addStereoOption();
    void addShowValuePopupsSettingsOption();

    TWSettingsSectionComponent* findSection(const juce::String& name) const;
    TWBaseSettingsComponent* findRow(const juce::String& sectionName, const juce::String& rowTitle) const;
    TWToggleSettingComponent* findToggleRow(const juce::String& sectionName, const juce::String& rowTitle) const;
    juce::StringArray getSectionNames() const;
    // How high the sections lie when the page is this wide, from the page's top to the last section's
    // bottom: a window sizes itself to the page with it.
    float getContentHeight(float pageWidth) const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    TWSettingsSectionComponent& sectionNamed(const juce::String& name);
    static float sectionHeight(const TWSettingsSectionComponent& section, float pageWidth);
    void sortSections();

    const tonedial::ProductInfo& product;
    SettingsManager& store;
    TWSettingsLookAndFeel lookAndFeel;
    const bool isStandalone;
    const bool showDspQuality;
    std::vector<std::unique_ptr<TWSettingsSectionComponent>> sections;
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWComponentNames> names = getSharedTWComponentNames();
};
