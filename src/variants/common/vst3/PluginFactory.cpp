// The module's exported factory. JUCE's wrapper provides the compatibility, audio module and controller
// classes through its own factory, compiled under another name; this one lists them in the module's order,
// the compatibility class first, checks the class indices it is given and passes everything else through.
// Hosts may call it from any thread.

#include "BlockSplittingComponent.h"
#include "ReferenceCounted.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <array>
#include <cstring>
#include <new>

extern "C" Steinberg::IPluginFactory* PLUGIN_API tonedialJuceGetPluginFactory();

namespace tonedial::vst3
{
namespace
{

using namespace Steinberg;

constexpr const char* compatibilityCategory = "Plugin Compatibility Class";

class PluginFactory final : public ReferenceCounted<IPluginFactory3>
{
public:
    explicit PluginFactory(IPluginFactory3* juceFactoryToWrap) : juceFactory(juceFactoryToWrap)
    {
        // JUCE lists the compatibility class after the audio module and controller; it moves to the front.
        const auto juceCount = juceFactory->countClasses();
        classCount = juceCount > 0 && juceCount <= maxClasses ? juceCount : 0;
        int32 next = 0;
        for (int32 pass = 0; pass < 2; ++pass)
            for (int32 index = 0; index < classCount; ++index)
            {
                PClassInfo info{};
                const bool isCompatibility = juceFactory->getClassInfo(index, &info) == kResultOk &&
                                             std::strcmp(info.category, compatibilityCategory) == 0;
                if (isCompatibility == (pass == 0))
                    juceIndexOf[static_cast<size_t>(next++)] = index;
            }
    }
    ~PluginFactory() override { juceFactory->release(); }

    tresult PLUGIN_API queryInterface(const TUID interfaceId, void** object) override
    {
        using FUnknownPrivate::iidEqual;
        return handOut(iidEqual(interfaceId, FUnknown_iid) || iidEqual(interfaceId, IPluginFactory_iid) ||
                           iidEqual(interfaceId, IPluginFactory2_iid) || iidEqual(interfaceId, IPluginFactory3_iid),
                       object);
    }

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override { return juceFactory->getFactoryInfo(info); }

    int32 PLUGIN_API countClasses() override { return classCount; }

    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override
    {
        if (info == nullptr || !isClassIndex(index))
            return kInvalidArgument;
        return juceFactory->getClassInfo(juceIndex(index), info);
    }

    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override
    {
        if (info == nullptr || !isClassIndex(index))
            return kInvalidArgument;
        return juceFactory->getClassInfo2(juceIndex(index), info);
    }

    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override
    {
        if (info == nullptr || !isClassIndex(index))
            return kInvalidArgument;
        return juceFactory->getClassInfoUnicode(juceIndex(index), info);
    }

    tresult PLUGIN_API createInstance(FIDString classId, FIDString interfaceId, void** object) override
    {
        return createInstanceWithBlockSplitting(*juceFactory, classId, interfaceId, object);
    }

    tresult PLUGIN_API setHostContext(FUnknown* context) override { return juceFactory->setHostContext(context); }

private:
    static constexpr int32 maxClasses = 8;

    // JUCE's factory reads past its class list for an index it does not have, so indices are checked here.
    bool isClassIndex(int32 index) const { return index >= 0 && index < classCount; }
    int32 juceIndex(int32 index) const { return juceIndexOf[static_cast<size_t>(index)]; }

    IPluginFactory3* juceFactory;
    int32 classCount = 0;
    std::array<int32, maxClasses> juceIndexOf{};
};

// JUCE's factory object implements the third factory version; asking for it also checks that.
IPluginFactory3* acquireJuceFactory()
{
    auto* factory = tonedialJuceGetPluginFactory();
    if (factory == nullptr)
        return nullptr;
    void* third = nullptr;
    const auto found = factory->queryInterface(IPluginFactory3_iid, &third);
    factory->release();
    return found == kResultOk ? static_cast<IPluginFactory3*>(third) : nullptr;
}

} // namespace
} // namespace tonedial::vst3

// A new factory for every call, around a factory of JUCE's made for it.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    auto* juceFactory = tonedial::vst3::acquireJuceFactory();
    if (juceFactory == nullptr)
        return nullptr;
    auto* factory = new (std::nothrow) tonedial::vst3::PluginFactory(juceFactory);
    if (factory == nullptr)
        juceFactory->release();
    return factory;
}
