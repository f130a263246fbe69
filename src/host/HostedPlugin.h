#pragma once

// HostedPlugin: one instance of a VST3 audio module, driven the way a host drives it, for offline renders and
// end-to-end tests. HostSession owns JUCE's runtime and loads instances from bundles.
//
//   tonedial::host::HostSession session;              // this thread becomes JUCE's message thread
//   juce::String error;
//   auto plugin = session.load (bundle, 48000.0, 256, error);
//   plugin->setLayout (ChannelLayout::monoToStereo);
//   plugin->prepare (48000.0, 256);
//   auto output = plugin->process (input);            // input: inputChannels() channels, any length
//
// Threads: create the session, and call every method of the session and its instances, on one thread. No
// message loop needs to run: the thread that creates the session is JUCE's message thread, so loading, state
// and parameter calls happen synchronously on it. Instances must be destroyed before their session.
//
// Parameters are named by the plug-in's own text IDs ("Input-Volume"). JUCE's VST3 wrapper publishes each
// under a number derived from that text (vstParameterIdOf); the host sees only numbers and names.

#include "ChannelLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <vector>

namespace tonedial::host
{

// A parameter as the host sees it.
struct HostParameter
{
    juce::String vstId; // the VST3 parameter ID, in decimal
    juce::String name;
    juce::String label;
    float value = 0.0f; // normalised, 0 to 1
    juce::String text;  // the plug-in's text for the value
    bool automatable = false;
};

// The VST3 parameter ID under which JUCE's wrapper publishes the parameter with the text ID `parameterId`.
juce::String vstParameterIdOf(const juce::String& parameterId);

class HostedPlugin
{
public:
    explicit HostedPlugin(std::unique_ptr<juce::AudioPluginInstance> instanceToHost);
    ~HostedPlugin();

    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    // The plug-in's name as its factory gives it.
    juce::String name() const;

    // Changes the main buses; releases the instance first when it was prepared. False when refused.
    bool setLayout(ChannelLayout layout);
    int inputChannels() const;
    int outputChannels() const;

    // Offline (non-realtime) rendering, as a host sets it for an export.
    void setOffline(bool offline);

    // Activates processing at the rate (Hz) and largest block (samples); a prepared instance is released first.
    void prepare(double sampleRate, int blockSize);
    void release();
    bool isPrepared() const { return prepared; }

    // Runs `input` through the prepared plug-in in blocks of the prepared size and returns as many samples
    // on outputChannels() channels. Missing input channels are silent; extra ones are ignored.
    juce::AudioBuffer<float> process(const juce::AudioBuffer<float>& input);

    // The latency the plug-in reports, in samples.
    int latencySamples() const;

    // Every parameter in host order.
    std::vector<HostParameter> parameters() const;
    std::optional<HostParameter> parameter(const juce::String& parameterId) const;

    // Sets a parameter's normalised value. A prepared plug-in's processor receives it with the next processed
    // block, an unprepared one at once. False when the plug-in has no such parameter.
    bool setParameter(const juce::String& parameterId, float normalisedValue);

    // The whole state as the host keeps it in a project (component and controller), and its restore.
    juce::MemoryBlock state();
    void setState(const juce::MemoryBlock& hostState);

    // The component's own state block (what the plug-in writes as its state), and a restore from such a
    // block, as a host restores a project saved with only the component's state.
    juce::MemoryBlock componentState();
    void setComponentState(const juce::MemoryBlock& componentBlock);

    juce::AudioPluginInstance& instance() { return *plugin; }

private:
    juce::AudioProcessorParameter* find(const juce::String& parameterId) const;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> blockBuffer;
    juce::MidiBuffer noMidi;
    int preparedBlockSize = 0;
    bool prepared = false;
};

// JUCE's runtime and VST3 hosting. The thread that creates it becomes JUCE's message thread.
class HostSession
{
public:
    HostSession();
    ~HostSession();

    // Instantiates the bundle's audio module class; null, with `error` set, when it cannot.
    std::unique_ptr<HostedPlugin> load(const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

private:
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::VST3PluginFormat format;
};

} // namespace tonedial::host
