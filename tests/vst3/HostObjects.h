#pragma once
// The objects a VST3 host hands a plug-in: its application, a state stream, and the parameter changes and
// event lists of a block. The block's lists have their room allocated up front, so that filling, reading
// and clearing them costs no heap call. None of them is reference counted: each lives as long as its owner,
// longer than any call that receives it.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>
#include <vector>

namespace vst3test
{
using namespace Steinberg;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor" // never deleted through an interface

// queryInterface, addRef and release for an object that answers one interface and is not counted.
#define VST3TEST_UNCOUNTED(Interface)                                                                                  \
    tresult PLUGIN_API queryInterface(const TUID asked, void** object) override                                        \
    {                                                                                                                  \
        const bool ours =                                                                                              \
            FUnknownPrivate::iidEqual(asked, Interface##_iid) || FUnknownPrivate::iidEqual(asked, FUnknown_iid);       \
        *object = ours ? this : nullptr;                                                                               \
        return ours ? kResultOk : kNoInterface;                                                                        \
    }                                                                                                                  \
    uint32 PLUGIN_API addRef() override                                                                                \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    uint32 PLUGIN_API release() override                                                                               \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

class HostApplication final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName(Vst::String128 name) override;
    // The plug-ins under test talk to their controller directly; the host makes no objects for them.
    tresult PLUGIN_API createInstance(TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kResultFalse;
    }
    VST3TEST_UNCOUNTED(Vst::IHostApplication)
};

// A plug-in's state as a host keeps it.
class MemoryStream final : public IBStream
{
public:
    tresult PLUGIN_API read(void* buffer, int32 bytes, int32* bytesRead) override;
    tresult PLUGIN_API write(void* buffer, int32 bytes, int32* bytesWritten) override;
    tresult PLUGIN_API seek(int64 position, int32 mode, int64* result) override;
    tresult PLUGIN_API tell(int64* position) override;
    void rewind() { position = 0; }
    size_t size() const { return bytes.size(); }
    VST3TEST_UNCOUNTED(IBStream)

private:
    std::vector<char> bytes;
    size_t position = 0;
};

class ParamValueQueue final : public Vst::IParamValueQueue
{
public:
    void reset(Vst::ParamID id)
    {
        parameter = id;
        count = 0;
    }
    Vst::ParamID PLUGIN_API getParameterId() override { return parameter; }
    int32 PLUGIN_API getPointCount() override { return count; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
    tresult PLUGIN_API addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override;
    VST3TEST_UNCOUNTED(Vst::IParamValueQueue)

private:
    struct Point
    {
        int32 offset;
        Vst::ParamValue value;
    };
    Vst::ParamID parameter = 0;
    int32 count = 0;
    std::array<Point, 64> points{};
};

class ParameterChanges final : public Vst::IParameterChanges
{
public:
    void clear() { count = 0; }
    // A point for `id`, in its queue; false when there is no room left.
    bool add(Vst::ParamID id, int32 sampleOffset, double value);
    int32 PLUGIN_API getParameterCount() override { return count; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID& id, int32& index) override;
    VST3TEST_UNCOUNTED(Vst::IParameterChanges)

private:
    int32 count = 0;
    std::array<ParamValueQueue, 128> queues{};
};

class EventList final : public Vst::IEventList
{
public:
    void clear() { count = 0; }
    int32 PLUGIN_API getEventCount() override { return count; }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& event) override;
    tresult PLUGIN_API addEvent(Vst::Event& event) override;
    VST3TEST_UNCOUNTED(Vst::IEventList)

private:
    int32 count = 0;
    std::array<Vst::Event, 512> events{};
};

#pragma GCC diagnostic pop

// A note-on or note-off of the first channel at `sampleOffset` in its block.
Vst::Event noteEvent(bool on, int16 pitch, int32 sampleOffset);

} // namespace vst3test
