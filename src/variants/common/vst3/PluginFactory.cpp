// The module's exported factory. JUCE's wrapper provides the audio module and controller classes through its
// own factory, compiled under another name; this one puts the compatibility class in front of them and
// passes everything else through. Hosts may call it from any thread.

#include "BlockSplittingComponent.h"
#include "CompatibilityClass.h"
#include "ReferenceCounted.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <new>

extern "C" Steinberg::IPluginFactory* PLUGIN_API tonedialJuceGetPluginFactory();

namespace tonedial::vst3
{
namespace
{

using namespace Steinberg;

// Our classes come before JUCE's: the compatibility class is class 0, JUCE's class i is our class i + 1.
constexpr int32 ownClassCount = 1;
constexpr int32 compatibilityClassIndex = 0;

class PluginFactory final : public ReferenceCounted<IPluginFactory3>
{
public:
    explicit PluginFactory(IPluginFactory3* juceFactoryToWrap) : juceFactory(juceFactoryToWrap) {}
    ~PluginFactory() override { juceFactory->release(); }

    tresult PLUGIN_API queryInterface(const TUID interfaceId, void** object) override
    {
        using FUnknownPrivate::iidEqual;
        return handOut(iidEqual(interfaceId, FUnknown_iid) || iidEqual(interfaceId, IPluginFactory_iid) ||
                           iidEqual(interfaceId, IPluginFactory2_iid) || iidEqual(interfaceId, IPluginFactory3_iid),
                       object);
    }

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override { return juceFactory->getFactoryInfo(info); }

    int32 PLUGIN_API countClasses() override { return ownClassCount + juceFactory->countClasses(); }

    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override
    {
        if (info == nullptr || !isClassIndex(index))
            return kInvalidArgument;
        if (index != compatibilityClassIndex)
            return juceFactory->getClassInfo(index - ownClassCount, info);
        const auto& own = compatibilityClassInfo();
        *info = PClassInfo(own.cid, own.cardinality, own.category, own.name);
        return kResultOk;
    }

    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override
    {
        if (info == nullptr || !isClassIndex(index))
            return kInvalidArgument;
        if (index != compatibilityClassIndex)
            return juceFactory->getClassInfo2(index - ownClassCount, info);
        *info = compatibilityClassInfo();
        return kResultOk;
    }

    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override
    {
        if (info == nullptr || !isClassIndex(index))
            return kInvalidArgument;
        if (index != compatibilityClassIndex)
            return juceFactory->getClassInfoUnicode(index - ownClassCount, info);
        info->fromAscii(compatibilityClassInfo());
        return kResultOk;
    }

    tresult PLUGIN_API createInstance(FIDString classId, FIDString interfaceId, void** object) override
    {
        if (classId != nullptr && FUnknownPrivate::iidEqual(classId, compatibilityClassId))
            return createCompatibilityObject(interfaceId, object);
        return createInstanceWithBlockSplitting(*juceFactory, classId, interfaceId, object);
    }

    tresult PLUGIN_API setHostContext(FUnknown* context) override { return juceFactory->setHostContext(context); }

private:
    // JUCE's factory reads past its class list for an index it does not have, so indices are checked here.
    bool isClassIndex(int32 index) { return index >= 0 && index < countClasses(); }

    IPluginFactory3* juceFactory;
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

// A new factory for every call; each holds its own reference to JUCE's shared one.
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
