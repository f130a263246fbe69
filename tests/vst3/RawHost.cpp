/*
 * Loads a plug-in's binary, builds a component and controller from its factory, and feeds them
 * audio block by block. A module must outlive the plug-ins made from it, since their code lives in
 * its binary. Opening and creating return null and fill `error` on failure; the half-built object
 * is then torn down by its own destructor, which checks each pointer. All processing goes through
 * one private call that fills in the process data, and render() repeats it over a whole signal
 * with a single block, so the transport runs on throughout.
 */
#include "RawHost.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>

namespace vst3test
{

const std::vector<Product>& builtProducts()
{
    // Filled once, on the first call; the included file supplies the initialisers of the products.
    static const std::vector<Product> products = {
#include "BuiltBundles.inc"
    };
    return products;
}

namespace
{
// "Some/Tonedial QLX.vst3" holds "Contents/x86_64-linux/Tonedial QLX.so".
std::string binaryOf(const std::string& bundle)
{
    // The path has to end in ".vst3", with no slash after it. In the example above the slash is at
    // 4 and the length is 22, so the name has 22 - 4 - 1 - 5 = 12 characters. Without a slash,
    // npos + 1 wraps to 0 and the whole path counts as the name.
    const auto slash = bundle.find_last_of('/');
    const auto name = bundle.substr(slash + 1, bundle.size() - slash - 1 - std::string(".vst3").size());
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

std::string fromString128(const Vst::String128 text)
{
    std::string result;
    // Stops at 128 even if no terminator is found. The cast keeps one byte of each UTF-16 unit, so
    // only ASCII titles are sure to come through unchanged.
    for (size_t i = 0; i < 128 && text[i] != 0; ++i)
        result += (char)text[i];
    return result;
}

// The reference that queryInterface adds passes to the caller, who has to release it.
template <class Interface>
Interface* query(FUnknown* object, const TUID iid)
{
    void* found = nullptr;
    return object != nullptr && object->queryInterface(iid, &found) == kResultOk ? static_cast<Interface*>(found)
                                                                                 : nullptr;
}
} // namespace

std::unique_ptr<Module> Module::open(const std::string& bundle, std::string& error)
{
    // The modules link JACK's client library, whose static objects leave what they allocated behind each
    // time it is unloaded with them. A host that plays through JACK keeps it loaded; so does this one.
    [[maybe_unused]] static void* const jack = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NODELETE);

    std::unique_ptr<Module> module(new Module());
    // RTLD_NOW makes an unresolved function fail here, with a message, rather than in the middle
    // of a test. RTLD_LOCAL keeps the binary's symbols from serving libraries loaded later.
    module->handle = dlopen(binaryOf(bundle).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle == nullptr)
    {
        error = dlerror();
        return nullptr;
    }
    auto* enter = reinterpret_cast<bool (*)(void*)>(dlsym(module->handle, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<GetFactoryProc>(dlsym(module->handle, "GetPluginFactory"));
    // The entry function runs only once both symbols are found, and before the factory is asked
    // for.
    if (enter == nullptr || getFactory == nullptr || !enter(module->handle))
    {
        error = "no VST3 entry points in " + bundle;
        return nullptr;
    }
    module->pluginFactory = getFactory();
    if (module->pluginFactory == nullptr)
    {
        error = "no factory in " + bundle;
        return nullptr;
    }
    return module;
}

Module::~Module()
{
    // The factory's code is inside the binary, so it is released before the exit function runs and
    // the binary is closed.
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (handle == nullptr)
        return;
    if (auto* leave = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit")))
        leave();
    dlclose(handle);
}

std::unique_ptr<Plugin> Plugin::create(Module& module, std::string& error)
{
    std::unique_ptr<Plugin> plugin(new Plugin());
    auto& factory = module.factory();
    // Takes the first audio effect class that yields a component. Success is judged by the
    // pointer, which ends the loop as soon as it is set.
    for (int32 i = 0; i < factory.countClasses() && plugin->componentPart == nullptr; ++i)
    {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) == kResultOk && std::string(info.category) == kVstAudioEffectClass)
            factory.createInstance(info.cid, Vst::IComponent_iid, reinterpret_cast<void**>(&plugin->componentPart));
    }
    if (plugin->componentPart == nullptr || plugin->componentPart->initialize(&plugin->application) != kResultOk)
    {
        error = "the factory made no audio component";
        return nullptr;
    }
    plugin->processorPart = query<Vst::IAudioProcessor>(plugin->componentPart, Vst::IAudioProcessor_iid);

    // The controller is a separate class, named by the component. A component that names none is
    // refused below.
    TUID controllerId{};
    if (plugin->componentPart->getControllerClassId(controllerId) == kResultOk)
        factory.createInstance(controllerId, Vst::IEditController_iid,
                               reinterpret_cast<void**>(&plugin->controllerPart));
    if (plugin->processorPart == nullptr || plugin->controllerPart == nullptr ||
        plugin->controllerPart->initialize(&plugin->application) != kResultOk)
    {
        error = "no audio processor or controller";
        return nullptr;
    }

    // Connecting is optional: if either side lacks the interface, both are left unconnected and
    // creation still succeeds. The destructor tests the same pair before it disconnects.
    plugin->componentConnection = query<Vst::IConnectionPoint>(plugin->componentPart, Vst::IConnectionPoint_iid);
    plugin->controllerConnection = query<Vst::IConnectionPoint>(plugin->controllerPart, Vst::IConnectionPoint_iid);
    if (plugin->componentConnection != nullptr && plugin->controllerConnection != nullptr)
    {
        plugin->componentConnection->connect(plugin->controllerConnection);
        plugin->controllerConnection->connect(plugin->componentConnection);
    }

    // A snapshot taken at creation; parameters the controller changes later are not seen here.
    for (int32 i = 0; i < plugin->controllerPart->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (plugin->controllerPart->getParameterInfo(i, info) == kResultOk)
            plugin->parameterList.push_back({info.id, fromString128(info.title), info.stepCount, info.flags});
    }
    return plugin;
}

Plugin::~Plugin()
{
    // Undoes create() and start() from the last step back: processing stops first, the two halves
    // part while both still exist, and only then are they terminated and released.
    stop();
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect(controllerConnection);
        controllerConnection->disconnect(componentConnection);
    }
    for (auto* connection : {componentConnection, controllerConnection})
        if (connection != nullptr)
            connection->release();
    if (controllerPart != nullptr)
    {
        controllerPart->terminate();
        controllerPart->release();
    }
    if (processorPart != nullptr)
        processorPart->release();
    if (componentPart != nullptr)
    {
        componentPart->terminate();
        componentPart->release();
    }
}

bool Plugin::start(double rate, int32 maxBlock)
{
    // The order matters: bus arrangement, bus activation and processing setup belong to the
    // inactive state, so they come before setActive(), and setProcessing() comes last.
    Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo;
    Vst::SpeakerArrangement out = Vst::SpeakerArr::kStereo;
    if (processorPart->setBusArrangements(&in, 1, &out, 1) != kResultTrue)
        return false;
    // A host switches on the buses it connects, the audio and the MIDI ones alike.
    for (const auto type : {Vst::kAudio, Vst::kEvent})
        for (const auto direction : {Vst::kInput, Vst::kOutput})
            for (int32 bus = 0; bus < componentPart->getBusCount(type, direction); ++bus)
                componentPart->activateBus(type, direction, bus, true);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, rate};
    if (processorPart->setupProcessing(setup) != kResultTrue || componentPart->setActive(true) != kResultOk)
        return false;
    // Set only once activation has succeeded, so that stop() does nothing after a refused start or
    // when called a second time.
    active = true;
    processorPart->setProcessing(true);
    return true;
}

void Plugin::stop()
{
    if (!active)
        return;
    processorPart->setProcessing(false);
    componentPart->setActive(false);
    active = false;
}

std::optional<Vst::ParamID> Plugin::parameterTitled(const std::string& title) const
{
    // The match is exact, case included, and the first one wins.
    for (const auto& parameter : parameterList)
        if (parameter.title == title)
            return parameter.id;
    return std::nullopt;
}

std::optional<Vst::ParamID> Plugin::bypassParameter() const
{
    for (const auto& parameter : parameterList)
        if ((parameter.flags & Vst::ParameterInfo::kIsBypass) != 0)
            return parameter.id;
    return std::nullopt;
}

Stereo plucks(size_t samples, double rate)
{
    Stereo signal(samples);
    // The samples between plucks: 12000 at 48 kHz. The envelope restarts at 1 on each multiple and
    // falls to exp(-2), about 0.14, just before the next, while the phase runs on. The weights 0.7
    // and 0.3 add up to 1, which keeps the signal within 0.35.
    const double period = rate / 4.0;
    for (size_t i = 0; i < samples; ++i)
    {
        const double sincePluck = std::fmod((double)i, period) / rate;
        const double phase = 2.0 * M_PI * 110.0 * (double)i / rate;
        const auto x =
            (float)(0.35 * std::exp(-8.0 * sincePluck) * (0.7 * std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
        signal.left[i] = x;
        signal.right[i] = x;
    }
    return signal;
}

Block::Block()
{
    // The flags tell the plug-in which fields below hold valid values. The positions start at zero
    // from the member's initialiser. The sample rate is fixed here, so a plug-in started at
    // another rate needs `context.sampleRate` set to match.
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                    Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid |
                    Vst::ProcessContext::kBarPositionValid | Vst::ProcessContext::kContTimeValid;
    context.sampleRate = 48000.0;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
}

tresult Block::call(Vst::IAudioProcessor& processor, int32 samples, bool withBuffers)
{
    // Cleared before the call and not after it, so that the caller can read what the plug-in sent
    // until the next block.
    outputChanges.clear();
    outputEvents.clear();
    inputBus.numChannels = 2;
    inputBus.silenceFlags = 0;
    inputBus.channelBuffers32 = const_cast<float**>(inputChannels.data());
    outputBus.numChannels = 2;
    outputBus.silenceFlags = 0;
    outputBus.channelBuffers32 = outputChannels.data();

    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = samples;
    data.numInputs = withBuffers ? 1 : 0;
    data.numOutputs = withBuffers ? 1 : 0;
    data.inputs = withBuffers ? &inputBus : nullptr;
    data.outputs = withBuffers ? &outputBus : nullptr;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    data.inputEvents = &inputEvents;
    data.outputEvents = &outputEvents;
    data.processContext = &context;
    const auto result = processor.process(data);

    // Whatever was queued reaches exactly one call.
    inputChanges.clear();
    inputEvents.clear();
    // At 120 bpm, 256 samples at 48 kHz are 0.00533 seconds, or 0.0107 quarter notes. Continuous
    // time advances even when the transport is stopped; project time does not.
    const double seconds = samples / context.sampleRate;
    context.continousTimeSamples += samples;
    if ((context.state & Vst::ProcessContext::kPlaying) != 0)
    {
        context.projectTimeSamples += samples;
        context.projectTimeMusic += seconds * context.tempo / 60.0;
        // The start of the current bar in quarter notes: position 5.5 gives 4. The fixed 4.0 holds
        // for 4/4 only.
        context.barPositionMusic = 4.0 * (int64)(context.projectTimeMusic / 4.0);
    }
    return result;
}

tresult Block::run(Vst::IAudioProcessor& processor, const Stereo& input, Stereo& output, size_t start, int32 samples)
{
    // The bus structure wants non-const pointers even for input. Both signals must reach at least
    // to `start + samples`; nothing checks it here.
    inputChannels = {const_cast<float*>(input.left.data() + start), const_cast<float*>(input.right.data() + start)};
    outputChannels = {output.left.data() + start, output.right.data() + start};
    return call(processor, samples, true);
}

tresult Block::runWithoutBuffers(Vst::IAudioProcessor& processor, int32 samples)
{
    return call(processor, samples, false);
}

Stereo render(Plugin& plugin, const Stereo& input, std::span<const int32> lengths,
              const std::function<void(Block&, size_t)>& beforeBlock)
{
    Stereo output(input.size());
    Block block;
    size_t next = 0;
    for (size_t start = 0; start < input.size();)
    {
        // The last block is cut to what remains: lengths 64 and 256 over 400 samples give 64, 256,
        // 64 and 16. `lengths` must not be empty and needs a positive entry, or the loop could not
        // advance.
        const auto n = (int32)std::min((size_t)lengths[next++ % lengths.size()], input.size() - start);
        if (beforeBlock)
            beforeBlock(block, start);
        block.run(plugin.processor(), input, output, start, n);
        start += (size_t)n;
    }
    return output;
}

} // namespace vst3test
