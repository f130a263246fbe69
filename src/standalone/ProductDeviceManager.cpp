#include "standalone/ProductDeviceManager.h"

#if JUCE_LINUX && JUCE_JACK
#include <dlfcn.h>
#include <jack/jack.h>

#include <mutex>
#include <string>

// JUCE's JACK device type, compiled once more inside a namespace of our own so that its client is
// named at run time. Its names stay apart from JUCE's own copy; everything else it uses is JUCE's.
namespace productjack
{
// The client name for the devices created next; JACK copies it when a client opens.
std::mutex nameLock;
std::string clientName = "Tonedial";

const char* currentClientName()
{
    return clientName.c_str();
}

namespace juce
{
using namespace ::juce;
}

#undef JUCE_JACK_CLIENT_NAME
#define JUCE_JACK_CLIENT_NAME ::productjack::currentClientName()
#include <juce_audio_devices/native/juce_JackAudio_linux.cpp> // NOLINT(bugprone-suspicious-include): compiled again here
#undef JUCE_JACK_CLIENT_NAME

// Sets the client name for the devices that the wrapped type creates.
class NamedJackType final : public ::juce::AudioIODeviceType
{
public:
    explicit NamedJackType(const ::juce::String& name) : AudioIODeviceType("JACK"), nameToUse(name.toStdString())
    {
        inner.addListener(&forward);
    }

    void scanForDevices() override
    {
        const Naming naming(*this);
        inner.scanForDevices();
    }
    ::juce::StringArray getDeviceNames(bool wantInputNames) const override
    {
        return inner.getDeviceNames(wantInputNames);
    }
    int getDefaultDeviceIndex(bool forInput) const override { return inner.getDefaultDeviceIndex(forInput); }
    int getIndexOfDevice(::juce::AudioIODevice* device, bool asInput) const override
    {
        return inner.getIndexOfDevice(device, asInput);
    }
    bool hasSeparateInputsAndOutputs() const override { return inner.hasSeparateInputsAndOutputs(); }
    ::juce::AudioIODevice* createDevice(const ::juce::String& outputName, const ::juce::String& inputName) override
    {
        const Naming naming(*this);
        return inner.createDevice(outputName, inputName);
    }

private:
    // The name is read while a client opens or while the type leaves its own clients out of a scan.
    struct Naming
    {
        explicit Naming(const NamedJackType& type) : hold(nameLock) { clientName = type.nameToUse; }
        std::lock_guard<std::mutex> hold;
    };

    // The wrapped type tells its listeners when a device's channels change; the device manager
    // listens to this one.
    struct Forward final : ::juce::AudioIODeviceType::Listener
    {
        explicit Forward(NamedJackType& o) : owner(o) {}
        void audioDeviceListChanged() override { owner.callDeviceChangeListeners(); }
        NamedJackType& owner;
    };

    std::string nameToUse;
    juce::JackAudioIODeviceType inner;
    Forward forward{*this};

public:
    ~NamedJackType() override { inner.removeListener(&forward); }
};
} // namespace productjack
#endif

std::unique_ptr<juce::AudioIODeviceType> ProductDeviceManager::createJackType(const juce::String& clientName)
{
#if JUCE_LINUX && JUCE_JACK
    return std::make_unique<productjack::NamedJackType>(clientName);
#else
    juce::ignoreUnused(clientName);
    return nullptr;
#endif
}

void ProductDeviceManager::createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    juce::AudioDeviceManager::createAudioDeviceTypes(types);
    for (int i = 0; i < types.size(); ++i)
        if (types[i]->getTypeName() == "JACK")
            if (auto named = createJackType(jackClientName))
                types.set(i, named.release(), true);
}
