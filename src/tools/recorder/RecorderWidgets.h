#pragma once
// The recorder's small widgets and popups. The red dot blinks while a take runs; the folder button
// flashes after a save; the save popup asks for the take's name (and shows why a save failed); the
// confirmation popup asks before a take is discarded. Each reports through std::function members that
// RecorderControls wires. Message thread only.
#include "ui/popups/TWPopupWindow.h"

class RecRedCircleIndicator : public SVGImage, private juce::Timer
{
public:
    RecRedCircleIndicator(const tonedial::ProductInfo& product, const juce::String& name, const char* assetName);

    bool isDotVisible() const noexcept { return dotVisible; }
    void setDotVisible(bool visible);
    // Blinks at `hz` changes a second (dark first); stopping leaves the dot lit.
    void startBlinking(int hz);
    void stopBlinking();

    void paint(juce::Graphics& g) override;

private:
    void timerCallback() override;
    bool dotVisible = true;
};

class RecordingFolderButton : public SVGToggleButton, private juce::Timer
{
public:
    static constexpr int blinkLimit = 6;

    using SVGToggleButton::SVGToggleButton;

    // Flashes the hover picture four times, 4 changes a second.
    void flash();
    bool isBlinkOn() const noexcept { return blinkOn; }

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    void timerCallback() override;
    bool blinkOn = false;
    int blinkCount = 0;
};

class RecordingPopupWindow : public TWPopupWindow
{
public:
    explicit RecordingPopupWindow(const tonedial::ProductInfo& product);
    ~RecordingPopupWindow() override;

    std::function<void(const juce::String& name)> onSave = [](const juce::String&) {};
    std::function<void()> onDontSave = [] {};

    // "riff_" + local date and time ("%Y_%m_%d_%I-%M%p") + "_"; enables "Save".
    void setDefaultFileName();
    static juce::String defaultFileName(const juce::Time& time);
    // Shows why the last save failed (empty hides it).
    void setError(const juce::String& text);

    TWPopupTextEditor& getFileNameEditor() noexcept { return fileNameEditor; }
    TWPopupButton& getSaveButton() noexcept { return saveButton; }
    TWPopupButton& getDontSaveButton() noexcept { return dontSaveButton; }
    juce::String getError() const { return errorLabel.getText(); }

    void addComponents() override;
    void placeComponents() override;

private:
    void saveIfNamed();

    TWPopupTextEditorLookAndFeel textEditorLookAndFeel;
    SolvaneCentredLabel titleLabel{"textLabel", "Save recording"};
    TWPopupTextEditor fileNameEditor{false};
    TWPopupButton saveButton;
    TWPopupButton dontSaveButton;
    SolvaneCentredLabel errorLabel{"errorLabel", {}};
};

class ConfirmDeleteRecordingPopupWindow : public TWPopupWindow
{
public:
    explicit ConfirmDeleteRecordingPopupWindow(const tonedial::ProductInfo& product);

    std::function<void()> onHidden = [] {}, onShown = [] {}, onCancel = [] {}, onConfirm = [] {};

    TWPopupButton& getCancelButton() noexcept { return cancelButton; }
    TWPopupButton& getConfirmButton() noexcept { return confirmButton; }

    void addComponents() override;
    void placeComponents() override;

private:
    SolvaneCentredLabel titleLabel{"textLabel", "Are you sure you want to delete this recording?"};
    TWPopupButton cancelButton;
    TWPopupButton confirmButton;
};
