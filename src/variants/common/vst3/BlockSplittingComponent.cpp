#include "BlockSplittingComponent.h"

#include "BlockSplitter.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <atomic>
#include <initializer_list>
#include <new>
#include <utility>

namespace tonedial::vst3
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// True when some bus carries channels: a call without any is a parameter flush, whatever its length.
bool carriesAudio(const ProcessData& data)
{
    for (const auto& [buses, count] :
         {std::pair{data.inputs, data.numInputs}, std::pair{data.outputs, data.numOutputs}})
        for (int32 bus = 0; buses != nullptr && bus < count; ++bus)
            if (buses[bus].numChannels > 0 && buses[bus].channelBuffers32 != nullptr)
                return true;
    return false;
}

// VST3 interfaces have no virtual destructors: the proxy deletes itself when its count reaches zero.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Implements the audio component's interfaces by forwarding to JUCE's component, so that a host that
// asks one of them for another always reaches the proxy; any other query (JUCE's own class IDs) is
// answered by JUCE's object. Threads: `process` on the host's audio thread; the rest on the threads the
// host calls them from (VST3 has hosts set processing up only while no block runs).
class BlockSplittingComponent final : public IComponent,
                                      public IAudioProcessor,
                                      public IConnectionPoint,
                                      public IUnitInfo,
                                      public IProcessContextRequirements
{
public:
    // Takes over one reference to each interface of the same component.
    BlockSplittingComponent(IComponent* componentToWrap, IAudioProcessor* processorToWrap,
                            IConnectionPoint* connectionToWrap, IUnitInfo* unitsToWrap,
                            IProcessContextRequirements* requirementsToWrap)
        : component(componentToWrap),
          processor(processorToWrap),
          connection(connectionToWrap),
          units(unitsToWrap),
          requirements(requirementsToWrap)
    {
    }

    ~BlockSplittingComponent()
    {
        requirements->release();
        units->release();
        connection->release();
        processor->release();
        component->release();
    }

    BlockSplittingComponent(const BlockSplittingComponent&) = delete;
    BlockSplittingComponent& operator=(const BlockSplittingComponent&) = delete;

    tresult PLUGIN_API queryInterface(const TUID interfaceId, void** object) override
    {
        if (object == nullptr)
            return kInvalidArgument;
        using FUnknownPrivate::iidEqual;
        if (iidEqual(interfaceId, FUnknown_iid) || iidEqual(interfaceId, IPluginBase_iid) ||
            iidEqual(interfaceId, IComponent_iid))
            *object = static_cast<IComponent*>(this);
        else if (iidEqual(interfaceId, IAudioProcessor_iid))
            *object = static_cast<IAudioProcessor*>(this);
        else if (iidEqual(interfaceId, IConnectionPoint_iid))
            *object = static_cast<IConnectionPoint*>(this);
        else if (iidEqual(interfaceId, IUnitInfo_iid))
            *object = static_cast<IUnitInfo*>(this);
        else if (iidEqual(interfaceId, IProcessContextRequirements_iid))
            *object = static_cast<IProcessContextRequirements*>(this);
        else
            return component->queryInterface(interfaceId, object);
        addRef();
        return kResultOk;
    }

    uint32 PLUGIN_API addRef() override { return ++references; }

    uint32 PLUGIN_API release() override
    {
        const auto remaining = --references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    // IPluginBase and IComponent
    tresult PLUGIN_API initialize(FUnknown* context) override { return component->initialize(context); }
    tresult PLUGIN_API terminate() override { return component->terminate(); }
    tresult PLUGIN_API getControllerClassId(TUID classId) override { return component->getControllerClassId(classId); }
    tresult PLUGIN_API setIoMode(IoMode mode) override { return component->setIoMode(mode); }
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection direction) override
    {
        return component->getBusCount(type, direction);
    }
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection direction, int32 index, BusInfo& bus) override
    {
        return component->getBusInfo(type, direction, index, bus);
    }
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& in, RoutingInfo& out) override
    {
        return component->getRoutingInfo(in, out);
    }
    tresult PLUGIN_API activateBus(MediaType type, BusDirection direction, int32 index, TBool state) override
    {
        return component->activateBus(type, direction, index, state);
    }
    tresult PLUGIN_API setActive(TBool state) override { return component->setActive(state); }
    tresult PLUGIN_API setState(IBStream* state) override { return component->setState(state); }
    tresult PLUGIN_API getState(IBStream* state) override { return component->getState(state); }

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 inputCount, SpeakerArrangement* outputs,
                                          int32 outputCount) override
    {
        return processor->setBusArrangements(inputs, inputCount, outputs, outputCount);
    }
    tresult PLUGIN_API getBusArrangement(BusDirection direction, int32 index, SpeakerArrangement& arrangement) override
    {
        return processor->getBusArrangement(direction, index, arrangement);
    }
    tresult PLUGIN_API canProcessSampleSize(int32 size) override { return processor->canProcessSampleSize(size); }
    uint32 PLUGIN_API getLatencySamples() override { return processor->getLatencySamples(); }
    uint32 PLUGIN_API getTailSamples() override { return processor->getTailSamples(); }
    tresult PLUGIN_API setProcessing(TBool state) override { return processor->setProcessing(state); }

    // The announced length is what JUCE's scratch buffers are sized by, so a setup without one is refused.
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override
    {
        if (setup.maxSamplesPerBlock <= 0)
            return kInvalidArgument;
        const auto result = processor->setupProcessing(setup);
        if (result == kResultTrue)
        {
            maxBlock = setup.maxSamplesPerBlock;
            doublePrecision = setup.symbolicSampleSize == kSample64;
        }
        return result;
    }

    tresult PLUGIN_API process(ProcessData& hostData) override
    {
        if (hostData.numSamples < 0)
            return kInvalidArgument;
        // Nothing in the product plays or makes MIDI. JUCE's wrapper would copy the host's events into a
        // buffer that grows on the audio thread past 2 kB, and send back whatever is left of them (all of
        // them while the processor is suspended), so it gets no event lists at all.
        ProcessData data = hostData;
        data.inputEvents = nullptr;
        data.outputEvents = nullptr;
        if (data.numSamples == 0 || !carriesAudio(data))
        {
            // Parameters only.
            ProcessData flush = data;
            flush.numSamples = 0;
            flush.numInputs = 0;
            flush.numOutputs = 0;
            flush.inputs = nullptr;
            flush.outputs = nullptr;
            return processor->process(flush);
        }
        const int32 limit = maxBlock;
        if (data.numSamples <= limit)
            return processor->process(data);
        return splitter.process(*processor, data, limit, doublePrecision);
    }

    // IConnectionPoint
    tresult PLUGIN_API connect(IConnectionPoint* other) override { return connection->connect(other); }
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override { return connection->disconnect(other); }
    tresult PLUGIN_API notify(IMessage* message) override { return connection->notify(message); }

    // IUnitInfo
    int32 PLUGIN_API getUnitCount() override { return units->getUnitCount(); }
    tresult PLUGIN_API getUnitInfo(int32 index, UnitInfo& info) override { return units->getUnitInfo(index, info); }
    int32 PLUGIN_API getProgramListCount() override { return units->getProgramListCount(); }
    tresult PLUGIN_API getProgramListInfo(int32 index, ProgramListInfo& info) override
    {
        return units->getProgramListInfo(index, info);
    }
    tresult PLUGIN_API getProgramName(ProgramListID list, int32 index, String128 name) override
    {
        return units->getProgramName(list, index, name);
    }
    tresult PLUGIN_API getProgramInfo(ProgramListID list, int32 index, Vst::CString attribute, String128 value) override
    {
        return units->getProgramInfo(list, index, attribute, value);
    }
    tresult PLUGIN_API hasProgramPitchNames(ProgramListID list, int32 index) override
    {
        return units->hasProgramPitchNames(list, index);
    }
    tresult PLUGIN_API getProgramPitchName(ProgramListID list, int32 index, int16 pitch, String128 name) override
    {
        return units->getProgramPitchName(list, index, pitch, name);
    }
    UnitID PLUGIN_API getSelectedUnit() override { return units->getSelectedUnit(); }
    tresult PLUGIN_API selectUnit(UnitID unit) override { return units->selectUnit(unit); }
    tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection direction, int32 bus, int32 channel,
                                    UnitID& unit) override
    {
        return units->getUnitByBus(type, direction, bus, channel, unit);
    }
    tresult PLUGIN_API setUnitProgramData(int32 list, int32 index, IBStream* data) override
    {
        return units->setUnitProgramData(list, index, data);
    }

    // IProcessContextRequirements
    uint32 PLUGIN_API getProcessContextRequirements() override { return requirements->getProcessContextRequirements(); }

private:
    IComponent* component;
    IAudioProcessor* processor;
    IConnectionPoint* connection;
    IUnitInfo* units;
    IProcessContextRequirements* requirements;
    std::atomic<uint32> references{1};
    // JUCE's wrapper prepares for 1024 samples until a host sets processing up.
    std::atomic<int32> maxBlock{1024};
    std::atomic<bool> doublePrecision{false};
    BlockSplitter splitter;
};

#pragma GCC diagnostic pop

} // namespace

tresult createInstanceWithBlockSplitting(IPluginFactory& juceFactory, FIDString classId, FIDString interfaceId,
                                         void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    const auto created = juceFactory.createInstance(classId, interfaceId, object);
    if (created != kResultOk || *object == nullptr)
        return created;

    // Every VST3 interface starts with FUnknown's, so the object is one whatever was asked for.
    auto* instance = static_cast<FUnknown*>(*object);
    *object = nullptr;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IConnectionPoint* connection = nullptr;
    IUnitInfo* units = nullptr;
    IProcessContextRequirements* requirements = nullptr;
    instance->queryInterface(IComponent_iid, reinterpret_cast<void**>(&component));
    instance->queryInterface(IAudioProcessor_iid, reinterpret_cast<void**>(&processor));
    instance->queryInterface(IConnectionPoint_iid, reinterpret_cast<void**>(&connection));
    instance->queryInterface(IUnitInfo_iid, reinterpret_cast<void**>(&units));
    instance->queryInterface(IProcessContextRequirements_iid, reinterpret_cast<void**>(&requirements));
    auto releaseAll = [&]
    {
        for (FUnknown* part : std::initializer_list<FUnknown*>{component, processor, connection, units, requirements})
            if (part != nullptr)
                part->release();
    };
    // Only JUCE's audio component answers all five; the controller comes back as JUCE made it.
    if (component == nullptr || processor == nullptr || connection == nullptr || units == nullptr ||
        requirements == nullptr)
    {
        releaseAll();
        *object = instance;
        return kResultOk;
    }
    instance->release();

    auto* proxy = new (std::nothrow) BlockSplittingComponent(component, processor, connection, units, requirements);
    if (proxy == nullptr)
    {
        releaseAll();
        return kOutOfMemory;
    }
    const auto answered = proxy->queryInterface(interfaceId, object);
    proxy->release();
    return answered;
}

} // namespace tonedial::vst3
