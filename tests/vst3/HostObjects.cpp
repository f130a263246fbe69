/*
 * Plug-ins call back into these objects: state bytes go through one growable buffer with a single
 * position for reading and writing, while parameter points and events go into fixed arrays. There
 * `count` alone marks the live slots, so clearing only resets a number and old contents stay until
 * overwritten. A full array refuses the new entry and keeps what it has.
 */
#include "HostObjects.h"

#include <algorithm>
#include <cstring>

namespace vst3test
{

tresult PLUGIN_API HostApplication::getName(Vst::String128 name)
{
    const char* ours = "Tonedial test host";
    size_t i = 0;
    for (; ours[i] != 0; ++i)
        name[i] = (Vst::TChar)ours[i];
    name[i] = 0;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 count, int32* bytesRead)
{
    // `position` never passes the end, so the subtraction cannot wrap. With 10 bytes stored and
    // the position at 8, a request for 5 copies 2; at the end 0 are copied and the result is still
    // kResultOk.
    const auto n = std::min((size_t)std::max(count, 0), bytes.size() - position);
    std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    if (bytesRead != nullptr)
        *bytesRead = (int32)n;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 count, int32* bytesWritten)
{
    if (count < 0)
        return kInvalidArgument;
    // Grows only past the end: 4 bytes at position 6 of 8 make the buffer 10 long.
    if (position + (size_t)count > bytes.size())
        bytes.resize(position + (size_t)count);
    std::memcpy(bytes.data() + position, buffer, (size_t)count);
    position += (size_t)count;
    if (bytesWritten != nullptr)
        *bytesWritten = count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 offset, int32 mode, int64* result)
{
    // Any mode but set and current counts from the end: offset -4 on 10 bytes gives 6. A refused
    // target leaves `position` as it was.
    const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64)position : (int64)bytes.size();
    const int64 target = base + offset;
    if (target < 0 || target > (int64)bytes.size())
        return kInvalidArgument;
    position = (size_t)target;
    if (result != nullptr)
        *result = target;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* result)
{
    if (result == nullptr)
        return kInvalidArgument;
    *result = (int64)position;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    sampleOffset = points[(size_t)index].offset;
    value = points[(size_t)index].value;
    return kResultTrue;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    if (count == (int32)points.size())
        return kResultFalse;
    points[(size_t)count] = {sampleOffset, value};
    index = count++;
    return kResultTrue;
}

bool ParameterChanges::add(Vst::ParamID id, int32 sampleOffset, double value)
{
    int32 index = 0;
    auto* queue = addParameterData(id, index);
    return queue != nullptr && queue->addPoint(sampleOffset, value, index) == kResultTrue;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < count ? &queues[(size_t)index] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    for (int32 i = 0; i < count; ++i)
        if (queues[(size_t)i].getParameterId() == id)
        {
            index = i;
            return &queues[(size_t)i];
        }
    if (count == (int32)queues.size())
        return nullptr;
    // The slot may still hold points from before a clear(), so it is emptied before it is handed
    // out.
    queues[(size_t)count].reset(id);
    index = count;
    return &queues[(size_t)count++];
}

tresult PLUGIN_API EventList::getEvent(int32 index, Vst::Event& event)
{
    if (index < 0 || index >= count)
        return kInvalidArgument;
    event = events[(size_t)index];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Vst::Event& event)
{
    if (count == (int32)events.size())
        return kOutOfMemory;
    events[(size_t)count++] = event;
    return kResultOk;
}

Vst::Event noteEvent(bool on, int16 pitch, int32 sampleOffset)
{
    Vst::Event event{};
    event.busIndex = 0;
    event.sampleOffset = sampleOffset;
    if (on)
    {
        event.type = Vst::Event::kNoteOnEvent;
        // The field order differs between the two: velocity comes fourth here, after the tuning,
        // but third in the note-off. The id -1 means that none is given, leaving channel and pitch
        // to pair them.
        event.noteOn = {0, pitch, 0.0f, 0.8f, 0, -1};
    }
    else
    {
        event.type = Vst::Event::kNoteOffEvent;
        event.noteOff = {0, pitch, 0.5f, -1, 0.0f};
    }
    return event;
}

} // namespace vst3test
