#pragma once
// Owns what a standalone product runs on: the processor (built as a standalone one), an audio device
// manager with ALSA and JACK (its JACK client named after the product), the player that feeds the
// processor from the device, and feedback protection, which mutes the input. The device set-up, the
// mute flag and the amp's state are kept in "Standalone.settings" in the product's settings folder,
// written whenever one of them changes (the amp's state is looked at every two seconds), and restored
// at the next start; on the very first start the input is muted, so a badly set-up interface cannot
// howl. A take that is running when the device stops or changes ends there, at its own rate.
//
// Message thread, except the device callback (audio thread), which only reads the mute flag.
#include "ui/devices/StandaloneHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

class TonedialPluginHolder : public StandalonePluginHolder,
                             private juce::AudioIODeviceCallback,
                             private juce::Value::Listener,
                             private juce::ChangeListener,
                             private juce::Timer
{
public:
    using Factory = juce::AudioProcessor* (*)();

    // The processor is built with the standalone wrapper type in force.
    explicit TonedialPluginHolder(Factory factory);
    ~TonedialPluginHolder() override;

    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }
    juce::String getProductName() const { return productName; }

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::Array<ChannelConfiguration> getChannelConfigurations() const override;
    juce::Value& getMuteInputValue() override { return muteInput; }
    juce::String getDeviceProblem() const override;

    bool isInputMuted() const noexcept { return inputMuted.load(); }
    // Writes the device set-up, mute flag and amp state now (also done on destruction).
    void saveState();

    static constexpr const char* settingsFileName = "Standalone.settings";

private:
    void openDevice();
    void restoreProcessorState();
    void valueChanged(juce::Value&) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    // Ends a running take because the device stops or changes (any thread).
    void endTakeForDeviceChange() noexcept;

    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                          int numOutputs, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    std::unique_ptr<juce::AudioProcessor> processor;
    juce::String productName;
    std::unique_ptr<juce::PropertiesFile> settings;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player;
    juce::Value muteInput;
    std::atomic<bool> inputMuted{true};
    juce::String openError;
    juce::String savedAmpState; // as last written, to write it again only when it changed
    // Silence handed to the player in place of a muted input; sized before the device starts.
    juce::AudioBuffer<float> silence;
    std::vector<const float*> silentInputs;
};
