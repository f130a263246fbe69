#pragma once
// The standalone application's audio device manager: JUCE's device types, except that on Linux the
// JACK client takes the product's own name ("Tonedial Kelvor", a second instance "Tonedial Kelvor-01"),
// so that a patchbay tells the amps apart and saved connections find the right one. JUCE fixes its
// JACK client's name when it is compiled, once for all three products, so the JACK type here is
// JUCE's own, compiled a second time with the name given at run time. Message thread only.
#include <juce_audio_devices/juce_audio_devices.h>

class ProductDeviceManager : public juce::AudioDeviceManager
{
public:
    // The JACK client's name; takes effect when the device types are first created (the first
    // initialise or scan).
    void setJackClientName(const juce::String& name) { jackClientName = name; }

    // Builds the JACK device type whose client is called `clientName`; null where JACK is not built.
    static std::unique_ptr<juce::AudioIODeviceType> createJackType(const juce::String& clientName);

protected:
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) override;

private:
    juce::String jackClientName{"Tonedial"};
};
