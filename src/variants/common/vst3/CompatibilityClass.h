#pragma once

// The module's "Plugin Compatibility Class": the first class of the factory. Hosts create it to learn which
// other plug-ins this one replaces; it answers with an empty list, as the product replaces none.
//
// compatibilityClassInfo() describes the class with the identity the module is compiled with (name, vendor,
// version, SDK version), empty subcategories, class flags 0 and many instances.
// createCompatibilityObject() answers the factory's createInstance for the class: the object asked for by
// `interfaceId`, or kNoInterface. Both may be called from any thread.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

namespace tonedial::vst3
{

inline constexpr const char* compatibilityCategory = "Plugin Compatibility Class";

// VST3 objects are released through their reference count, never deleted through an interface, so the
// interfaces have no virtual destructors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The interface of the class, as hosts know it.
class IPluginCompatibility : public Steinberg::FUnknown
{
public:
    // Writes the compatibility list as UTF-8 JSON into `stream`.
    virtual Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) = 0;
};

#pragma GCC diagnostic pop

extern const Steinberg::TUID compatibilityInterfaceId;
extern const Steinberg::TUID compatibilityClassId;

const Steinberg::PClassInfo2& compatibilityClassInfo();

Steinberg::tresult createCompatibilityObject(Steinberg::FIDString interfaceId, void** object);

} // namespace tonedial::vst3
