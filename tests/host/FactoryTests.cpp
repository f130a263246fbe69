// The module's factory as a host lists it, read straight from the bundle's GetPluginFactory.

#include "TestSignals.h"
#include "fixture/PassThroughProcessor.h"
#include "host/ModuleListing.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

constexpr const char* vendor = "Tarnwell Digital";
constexpr const char* category = "Fx|Distortion";
constexpr std::int32_t manyInstances = 0x7FFFFFFF;
constexpr std::int32_t unicodeFactoryFlag = 16;

// Hosts write a class ID as its four words in hexadecimal; the last two are the four-character codes.
std::string asciiHex(const std::string& text)
{
    std::string hex;
    for (const auto character : text)
        hex += juce::String::toHexString(static_cast<int>(character)).toUpperCase().toStdString();
    return hex;
}

struct ExpectedClass
{
    std::string category;
    std::string subcategories;
    std::string idWords; // the first two words
};

void expectClasses(const ModuleListing& listing, const std::string& name, const std::string& codes)
{
    const ExpectedClass expected[] = {{"Plugin Compatibility Class", "", "ABCDEF01C0DEF00D"},
                                      {"Audio Module Class", category, "ABCDEF019182FAEB"},
                                      {"Component Controller Class", category, "ABCDEF011234ABCD"}};
    ASSERT_EQ(listing.classes.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index)
    {
        SCOPED_TRACE(expected[index].category);
        const auto& entry = listing.classes[index];
        EXPECT_EQ(entry.category, expected[index].category);
        EXPECT_EQ(entry.subcategories, expected[index].subcategories);
        EXPECT_EQ(entry.classId, expected[index].idWords + asciiHex(codes));
        EXPECT_EQ(entry.name, name);
        EXPECT_EQ(entry.vendor, vendor);
        EXPECT_EQ(entry.version, TONEDIAL_PROJECT_VERSION);
        EXPECT_EQ(entry.sdkVersion, kVstVersionString);
        EXPECT_EQ(entry.cardinality, manyInstances);
        EXPECT_EQ(entry.classFlags, 0u);
    }
    EXPECT_EQ(listing.factory.vendor, vendor);
    EXPECT_EQ(listing.factory.flags, unicodeFactoryFlag);
}

class FactoryListing : public ::testing::TestWithParam<ClassInfoKind>
{
};

TEST_P(FactoryListing, PutsTheCompatibilityClassBeforeTheAudioModuleAndController)
{
    const auto listing = listModule(fixtureBundle(), GetParam());
    ASSERT_TRUE(listing.has_value());
    expectClasses(*listing, hostfixture::pluginName, "TawlTdqz");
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
