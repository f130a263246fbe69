/*
 * Describes the compatibility class to the factory and makes its object, whose JSON answer is an
 * empty array written to the host's stream. The class record is shared by all callers, while each
 * creation request makes an object of its own, which then lives by the count it inherits from
 * ReferenceCounted.
 */
#include "CompatibilityClass.h"

#include "ReferenceCounted.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <new>

namespace tonedial::vst3
{

const Steinberg::TUID compatibilityInterfaceId = INLINE_UID(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);
// The manufacturer and plug-in codes of the build fill the last two words, so builds with other
// codes get another class id.
const Steinberg::TUID compatibilityClassId =
    INLINE_UID(0xABCDEF01, 0xC0DEF00D, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);

namespace
{

// The product replaces no other plug-in.
constexpr char emptyCompatibilityList[] = "[]";
constexpr Steinberg::int32 noClassFlags = 0;
constexpr const char* noSubcategories = "";

class CompatibilityObject final : public ReferenceCounted<IPluginCompatibility>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** object) override
    {
        using Steinberg::FUnknownPrivate::iidEqual;
        return handOut(
            iidEqual(interfaceId, compatibilityInterfaceId) || iidEqual(interfaceId, Steinberg::FUnknown_iid), object);
    }

    Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override
    {
        if (stream == nullptr)
            return Steinberg::kInvalidArgument;
        // sizeof counts the closing zero, so the two characters of the list give 3 - 1 = 2 bytes
        // and no terminator reaches the stream.
        constexpr auto length = static_cast<Steinberg::int32>(sizeof(emptyCompatibilityList) - 1);
        Steinberg::int32 written = 0;
        const auto result = stream->write(const_cast<char*>(emptyCompatibilityList), length, &written);
        // A short write counts as a failure too, since part of the list is not valid JSON.
        return result == Steinberg::kResultOk && written == length ? Steinberg::kResultOk : Steinberg::kResultFalse;
    }
};

} // namespace

const Steinberg::PClassInfo2& compatibilityClassInfo()
{
    // Built on the first call, once even if threads arrive together.
    static const Steinberg::PClassInfo2 info(compatibilityClassId, Steinberg::PClassInfo::kManyInstances,
                                             compatibilityCategory, JucePlugin_Name, noClassFlags, noSubcategories,
                                             JucePlugin_Manufacturer, JucePlugin_VersionString, kVstVersionString);
    return info;
}

Steinberg::tresult createCompatibilityObject(Steinberg::FIDString interfaceId, void** object)
{
    if (object == nullptr)
        return Steinberg::kInvalidArgument;
    *object = nullptr;
    if (interfaceId == nullptr)
        return Steinberg::kInvalidArgument;

    auto* created = new (std::nothrow) CompatibilityObject;
    if (created == nullptr)
        return Steinberg::kOutOfMemory;
    // On success the count goes from 1 to 2 and back to 1.
    const auto result = created->queryInterface(interfaceId, object);
    created->release(); // the query holds the caller's reference, or nothing is left
    return result;
}

} // namespace tonedial::vst3
