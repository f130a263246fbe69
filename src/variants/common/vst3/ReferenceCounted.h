#pragma once

// ReferenceCounted<Interface>: the reference count and interface hand-out that every VST3 object of this
// module shares. An object starts with one reference, owned by whoever created it, and deletes itself when
// the last reference is released. Any thread may add or release references.

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace tonedial::vst3
{

// VST3 interfaces have no virtual destructors: objects are released through their count, never deleted through
// an interface. This base's own destructor is virtual, so each object is deleted as what it is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

template <class Interface>
class ReferenceCounted : public Interface
{
public:
    virtual ~ReferenceCounted() = default;

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto remaining = --references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

protected:
    // Answers a query with this object when `supported`, adding the reference that the caller now owns.
    Steinberg::tresult handOut(bool supported, void** object)
    {
        if (object == nullptr)
            return Steinberg::kInvalidArgument;
        if (!supported)
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        addRef();
        *object = static_cast<Interface*>(this);
        return Steinberg::kResultOk;
    }

private:
    std::atomic<Steinberg::uint32> references{1};
};

#pragma GCC diagnostic pop

} // namespace tonedial::vst3
