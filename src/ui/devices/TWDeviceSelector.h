#pragma once
// The "Input" / "Output" tab's device selector: the audio device type (when there is more than one) and
// below it the device panel for that type. Its geometry comes from layout values that the parent writes
// before placing it; the panel reads them too. It follows the device manager through its change
// broadcast and a one-second refresh, so devices that appear or vanish show within a second.
//
// Message thread only.
#include "ui/devices/AudioDeviceSettingsPanel.h"

class TWDeviceSelector : public FloatPrecisionComponent, private juce::ChangeListener, private juce::Timer
{
public:
    TWDeviceSelector(const tonedial::ProductInfo& product, juce::AudioDeviceManager& deviceManager,
                     int minInputChannels, int maxInputChannels, int minOutputChannels, int maxOutputChannels);
    ~TWDeviceSelector() override;

    // Layout values in the selector's own units (pixels), written by the parent before placing it.
    float rowHeight = 1.0f;
    float labelHeight = 1.0f;
    float labelWidth = 1.0f;
    float typeRowSpacing = 1.0f;
    float controlX = 1.0f;
    float labelX = 1.0f;
    float rowGap = 1.0f;

    void updateAllControls();
    void resized() override;

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { updateAllControls(); }
    void timerCallback() override { updateAllControls(); }
    void updateDeviceType();

    static constexpr int refreshIntervalMs = 1000;

    const tonedial::ProductInfo& product;
    juce::AudioDeviceManager& deviceManager;
    std::shared_ptr<TWFonts> fonts;
    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
};

class TWAudioDeviceSelectorComponent : public TWDeviceSelector
{
public:
    using TWDeviceSelector::TWDeviceSelector;
};
