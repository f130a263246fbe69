#pragma once
// A VST3 host in miniature, for tests that reach a product only as a host does: through its bundle's
// binary, its factory and the VST3 interfaces, with nothing of JUCE on this side.
//
//   auto module = Module::open (bundle, error);
//   auto plugin = Plugin::create (*module, error);     // component and controller, connected
//   plugin->start (48000.0, 256);                      // stereo in and out, set up, active, processing
//   Block block;                                       // one process call's lists and context
//   block.run (plugin->processor(), inputs, outputs, 256);
//
// Threads: a plug-in is created, started and destroyed on one thread; `Block::run` may be called from
// another, which then is the audio thread. Nothing in a block's call allocates on this side.

#include "HostObjects.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace vst3test
{

// A product's bundle as the build makes it.
struct Product
{
    std::string name;
    std::string bundle;
};
inline void PrintTo(const Product& product, std::ostream* out)
{
    *out << product.name;
}
// The products this build made.
const std::vector<Product>& builtProducts();

// The module binary of a bundle, loaded, entered and its factory taken; left again when destroyed.
class Module
{
public:
    static std::unique_ptr<Module> open(const std::string& bundle, std::string& error);
    ~Module();
    IPluginFactory& factory() { return *pluginFactory; }

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

private:
    Module() = default;
    void* handle = nullptr;
    IPluginFactory* pluginFactory = nullptr;
};

struct ParameterInfo
{
    Vst::ParamID id;
    std::string title;
    int32 stepCount;
    int32 flags;
};

// One instance: the audio component and its controller, initialised and connected.
class Plugin
{
public:
    static std::unique_ptr<Plugin> create(Module& module, std::string& error);
    ~Plugin();

    // Stereo in and out, set up for `maxBlock` samples at `rate`, activated and processing.
    bool start(double rate, int32 maxBlock);
    void stop();

    Vst::IComponent& component() { return *componentPart; }
    Vst::IAudioProcessor& processor() { return *processorPart; }
    Vst::IEditController& controller() { return *controllerPart; }
    HostApplication& host() { return application; }

    // The parameters as the controller lists them; the one with a title, or the host's bypass.
    const std::vector<ParameterInfo>& parameters() const { return parameterList; }
    std::optional<Vst::ParamID> parameterTitled(const std::string& title) const;
    std::optional<Vst::ParamID> bypassParameter() const;

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

private:
    Plugin() = default;
    HostApplication application;
    Vst::IComponent* componentPart = nullptr;
    Vst::IAudioProcessor* processorPart = nullptr;
    Vst::IEditController* controllerPart = nullptr;
    Vst::IConnectionPoint* componentConnection = nullptr;
    Vst::IConnectionPoint* controllerConnection = nullptr;
    std::vector<ParameterInfo> parameterList;
    bool active = false;
};

// Two channels of audio.
struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo(size_t samples = 0) : left(samples), right(samples) {}
    size_t size() const { return left.size(); }
};

// Decaying plucks of 110 Hz and its octave, four a second, peak 0.35, on both channels: level changes
// for the gate, the amp and the effects.
Stereo plucks(size_t samples, double rate);

// What one process call hands the plug-in, reused from block to block. The context is the transport of a
// host playing at 120 bpm in 4/4 from the project's start; `run` moves it on by each block's length.
class Block
{
public:
    Block();

    ParameterChanges inputChanges, outputChanges;
    EventList inputEvents, outputEvents;
    Vst::ProcessContext context{};

    // Processes `samples` samples of `input` from `start` into `output` there. The output lists are
    // cleared first; the input lists after the call.
    tresult run(Vst::IAudioProcessor& processor, const Stereo& input, Stereo& output, size_t start, int32 samples);
    // A call of `samples` samples with no buffers at all: a parameter flush when `samples` is zero.
    tresult runWithoutBuffers(Vst::IAudioProcessor& processor, int32 samples);

private:
    tresult call(Vst::IAudioProcessor& processor, int32 samples, bool withBuffers);
    std::array<float*, 2> inputChannels{}, outputChannels{};
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    Vst::ProcessData data{};
};

// Plays `input` through in blocks whose lengths cycle through `lengths`; `beforeBlock`, when given, is
// called with the block and the start sample of each block before it runs.
Stereo render(Plugin& plugin, const Stereo& input, std::span<const int32> lengths,
              const std::function<void(Block&, size_t)>& beforeBlock = {});

} // namespace vst3test
