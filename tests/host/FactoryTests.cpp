// The module's factory as a host lists it, read straight from the bundle's GetPluginFactory.

#include "FactoryExpectations.h"
#include "TestSignals.h"
#include "fixture/PassThroughProcessor.h"
#include "host/ModuleListing.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

// The parameter chooses which of the factory's class descriptions the listing is read from. Both
// kinds are held to the same expectations, so the ASCII and Unicode answers cannot drift apart.
class FactoryListing : public ::testing::TestWithParam<ClassInfoKind>
{
};

TEST_P(FactoryListing, PutsTheCompatibilityClassBeforeTheAudioModuleAndController)
{
    const auto listing = listModule(fixtureBundle(), GetParam());
    ASSERT_TRUE(listing.has_value());
    expectFactoryClasses(*listing, hostfixture::pluginName, "Tdqz", TONEDIAL_PROJECT_VERSION);
}

INSTANTIATE_TEST_SUITE_P(AsciiAndUnicode, FactoryListing,
                         ::testing::Values(ClassInfoKind::ascii, ClassInfoKind::unicode));

TEST(Factory, CompatibilityClassAnswersWithAnEmptyList)
{
    // Comparing with a filled optional separates an empty list from no answer at all, which would
    // be an empty optional.
    EXPECT_EQ(readCompatibilityJson(fixtureBundle()), std::optional<std::string>("[]"));
}

TEST(Factory, MissingBundleGivesNoListing)
{
    const auto missing = fixtureBundle().getSiblingFile("Tonedial Nothing.vst3");
    EXPECT_FALSE(listModule(missing).has_value());
    EXPECT_FALSE(readCompatibilityJson(missing).has_value());
}

TEST(Factory, ModuleExportsOnlyTheEntryPoints)
{
    // Symbols are only looked up here, never called, so the module needs no ModuleEntry call.
    juce::DynamicLibrary module;
    ASSERT_TRUE(module.open(moduleBinaryOf(fixtureBundle()).getFullPathName()));
    for (const auto* entry : {"GetPluginFactory", "ModuleEntry", "ModuleExit"})
        EXPECT_NE(module.getFunction(entry), nullptr) << entry;
    // JUCE's own factory, the processor factory and any JUCE class stay inside the module.
    for (const auto* hidden : {"tonedialJuceGetPluginFactory", "_Z18createPluginFilterv",
                               "_ZN4juce14AudioProcessorD2Ev", "_ZN4juce6StringC1EPKc"})
        EXPECT_EQ(module.getFunction(hidden), nullptr) << hidden;
}

TEST(Factory, RefusesClassIndicesAndClassIdsItDoesNotHave)
{
    using namespace Steinberg;
    juce::DynamicLibrary module;
    ASSERT_TRUE(module.open(moduleBinaryOf(fixtureBundle()).getFullPathName()));
    auto* enter = reinterpret_cast<bool (*)(void*)>(module.getFunction("ModuleEntry"));
    auto* leave = reinterpret_cast<bool (*)()>(module.getFunction("ModuleExit"));
    auto* getFactory = reinterpret_cast<GetFactoryProc>(module.getFunction("GetPluginFactory"));
    ASSERT_TRUE(enter != nullptr && leave != nullptr && getFactory != nullptr);
    // ModuleEntry has to succeed before the factory is requested, and ModuleExit comes last.
    ASSERT_TRUE(enter(module.getNativeHandle()));
    auto* factory = getFactory();
    ASSERT_NE(factory, nullptr);
    auto* third = static_cast<IPluginFactory3*>(nullptr);
    // A successful query adds a reference of its own, so `third` and `factory` are each released
    // at the end.
    ASSERT_EQ(factory->queryInterface(IPluginFactory3_iid, reinterpret_cast<void**>(&third)), kResultOk);

    const auto count = factory->countClasses();
    EXPECT_EQ(count, 3);
    // With three classes the valid indices are 0 to 2, so this tries -1, then 3 as the first one
    // past the end, then 103.
    for (const auto index : {-1, count, count + 100})
    {
        PClassInfo info{};
        PClassInfo2 info2{};
        PClassInfoW infoW{};
        EXPECT_EQ(factory->getClassInfo(index, &info), kInvalidArgument) << index;
        EXPECT_EQ(third->getClassInfo2(index, &info2), kInvalidArgument) << index;
        EXPECT_EQ(third->getClassInfoUnicode(index, &infoW), kInvalidArgument) << index;
    }
    EXPECT_EQ(factory->getClassInfo(0, nullptr), kInvalidArgument);

    const TUID unknownClass = INLINE_UID(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);
    // Starts as its own address, which is not null, so the null check below proves that the
    // factory cleared the pointer when it refused.
    void* object = &object;
    EXPECT_NE(factory->createInstance(unknownClass, FUnknown_iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);

    // Both references go before ModuleExit, and the library itself stays loaded until `module`
    // leaves scope, so no call reaches unloaded code.
    third->release();
    factory->release();
    leave();
}

} // namespace
} // namespace tonedial::host::testing
