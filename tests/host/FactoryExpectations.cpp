/*
 * Compares a module listing with a fixed table of three classes and reports each difference as a
 * test failure instead of returning a result. The maker's identity is constant here, while name,
 * product code and version come from the caller. Expected class IDs are assembled from two fixed
 * words and the hexadecimal form of both four-character codes, so a changed code shows up as a
 * changed ID.
 */
#include "FactoryExpectations.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

constexpr const char* vendor = "Tarnwell Digital";
const std::string manufacturerCode = "Tawl";
constexpr const char* category = "Fx|Distortion";
constexpr std::int32_t manyInstances = 0x7FFFFFFF;
constexpr std::int32_t unicodeFactoryFlag = 16;

// Hosts write a class ID as its four words in hexadecimal; the last two are the four-character codes.
std::string asciiHex(const std::string& text)
{
    // Printable characters give two digits each, so a four-character code fills one eight-digit
    // word: "Tawl" becomes 5461776C.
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

} // namespace

void expectFactoryClasses(const ModuleListing& listing, const std::string& name, const std::string& pluginCode,
                          const std::string& version)
{
    const ExpectedClass expected[] = {{"Plugin Compatibility Class", "", "ABCDEF01C0DEF00D"},
                                      {"Audio Module Class", category, "ABCDEF019182FAEB"},
                                      {"Component Controller Class", category, "ABCDEF011234ABCD"}};
    // Stops here on a wrong count, because the loop below indexes the listing by the length of the
    // expected table.
    ASSERT_EQ(listing.classes.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index)
    {
        SCOPED_TRACE(expected[index].category);
        const auto& entry = listing.classes[index];
        EXPECT_EQ(entry.category, expected[index].category);
        EXPECT_EQ(entry.subcategories, expected[index].subcategories);
        EXPECT_EQ(entry.classId, expected[index].idWords + asciiHex(manufacturerCode + pluginCode));
        EXPECT_EQ(entry.name, name);
        EXPECT_EQ(entry.vendor, vendor);
        EXPECT_EQ(entry.version, version);
        EXPECT_EQ(entry.sdkVersion, kVstVersionString);
        EXPECT_EQ(entry.cardinality, manyInstances);
        EXPECT_EQ(entry.classFlags, 0u);
    }
    EXPECT_EQ(listing.factory.vendor, vendor);
    EXPECT_EQ(listing.factory.flags, unicodeFactoryFlag);
}

} // namespace tonedial::host::testing
