// The module's factory as a host lists it, read straight from the bundle's GetPluginFactory.

#include "FactoryExpectations.h"
#include "TestSignals.h"
#include "fixture/PassThroughProcessor.h"
#include "host/ModuleListing.h"

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

class FactoryListing : public ::testing::TestWithParam<ClassInfoKind>
{
};

TEST_P(FactoryListing, PutsTheCompatibilityClassBeforeTheAudioModuleAndController)
{
    const auto listing = listModule(fixtureBundle(), GetParam());
    ASSERT_TRUE(listing.has_value());
    expectFactoryClasses(*listing, hostfixture::pluginName, "Tdqz");
}

INSTANTIATE_TEST_SUITE_P(AsciiAndUnicode, FactoryListing,
                         ::testing::Values(ClassInfoKind::ascii, ClassInfoKind::unicode));

TEST(Factory, CompatibilityClassAnswersWithAnEmptyList)
{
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
    juce::DynamicLibrary module;
    ASSERT_TRUE(module.open(moduleBinaryOf(fixtureBundle()).getFullPathName()));
    for (const auto* entry : {"GetPluginFactory", "ModuleEntry", "ModuleExit"})
        EXPECT_NE(module.getFunction(entry), nullptr) << entry;
    // JUCE's own factory, the processor factory and any JUCE class stay inside the module.
    for (const auto* hidden : {"tonedialJuceGetPluginFactory", "_Z18createPluginFilterv",
                               "_ZN4juce14AudioProcessorD2Ev", "_ZN4juce6StringC1EPKc"})
        EXPECT_EQ(module.getFunction(hidden), nullptr) << hidden;
}

} // namespace
} // namespace tonedial::host::testing
