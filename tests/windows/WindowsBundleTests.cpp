// The Windows bundles as a Windows host meets them, run under Wine: what each module exports and imports,
// its version resource, its factory's classes and identifiers as read directly and as our host lists them,
// and its sound against the Linux build's.

#include "FactoryExpectations.h"
#include "ReferenceState.h"
#include "WindowsModule.h"
#include "WindowsProducts.h"

#include "host/ModuleListing.h"
#include "host/render/OfflineRender.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace tonedial::windows::testing
{
namespace
{

using namespace Steinberg;

constexpr const char* vendor = "Tarnwell Digital";
constexpr const char* manufacturerCode = "Tawl";
constexpr const char* subcategories = "Fx|Distortion";
constexpr int32 unicodeFactoryFlag = 16;
constexpr int32 manyInstances = 0x7FFFFFFF;
// A ratio of energies, not amplitudes: 1.0e-3 is an error 30 dB below the signal, about 3 % in
// amplitude.
constexpr double largestErrorToSignal = 1.0e-3;

// Packs the first character into the highest byte, so "Tawl" becomes 0x5461776C. The code must
// have at least four characters. Going through unsigned char keeps a character above 0x7F from
// spreading its sign bit over the higher bytes.
std::uint32_t fourCharacterWord(const char* code)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// The 16 bytes of a class ID as the SDK lays them out on Windows: the first word little-endian, the second
// as its upper then its lower half, each little-endian, the third and fourth big-endian.
std::array<unsigned char, 16> windowsLayout(const std::array<std::uint32_t, 4>& words)
{
    std::array<unsigned char, 16> bytes{};
    const auto byteOf = [](std::uint32_t word, int index) { return static_cast<unsigned char>(word >> (8 * index)); };
    // Lowest byte first: 0xABCDEF01 is laid out as 01 EF CD AB.
    for (int index = 0; index < 4; ++index)
        bytes[static_cast<size_t>(index)] = byteOf(words[0], index);
    // Upper half first, each half with its low byte leading: 0x9182FAEB is laid out as 82 91 EB
    // FA.
    bytes[4] = byteOf(words[1], 2);
    bytes[5] = byteOf(words[1], 3);
    bytes[6] = byteOf(words[1], 0);
    bytes[7] = byteOf(words[1], 1);
    for (int index = 0; index < 4; ++index)
    {
        // Highest byte first, which leaves four-character codes readable in the bytes.
        bytes[static_cast<size_t>(8 + index)] = byteOf(words[2], 3 - index);
        bytes[static_cast<size_t>(12 + index)] = byteOf(words[3], 3 - index);
    }
    return bytes;
}

// The SDK's text fields are arrays of fixed size; the bound stops the read at the end of a field
// that is filled without a terminator.
std::string text(const char8* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// Each test below runs once for each entry of `products`, with a fixture of its own.
class WindowsBundle : public ::testing::TestWithParam<Product>
{
protected:
    const Product& product = GetParam();
};

// The module has to stay loaded throughout: its tables are read from the mapped image, and the
// DLLs it imports are looked up among those loaded in this process.
TEST_P(WindowsBundle, ExportsOnlyTheEntryPointsAndImportsOnlyWindowsOwnDlls)
{
    LoadedModule module(binaryOf(product));
    ASSERT_NE(module.handle(), nullptr) << binaryOf(product) << " does not load; error " << GetLastError();

    // exportedNames sorts its result, so the expected names must stay in alphabetical order. An
    // additional export fails the test as much as a missing one.
    EXPECT_EQ(exportedNames(module.handle()), (std::vector<std::string>{"ExitDll", "GetPluginFactory", "InitDll"}));

    // Statically linked: every imported DLL is one that Windows keeps in its system folder, none that the
    // compiler would have to ship beside the module.
    wchar_t systemFolder[MAX_PATH];
    // On success the function returns the length without the terminator, which is just what the
    // string constructor needs.
    const std::filesystem::path system(std::wstring(systemFolder, GetSystemDirectoryW(systemFolder, MAX_PATH)));
    const auto imports = importedDlls(module.handle());
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(imports.empty());
    for (const auto& dll : imports)
    {
        const auto loaded = loadedPathOf(dll);
        // The added backslash keeps a folder whose name merely begins like the system folder's
        // from matching. Case is ignored because Windows paths do not depend on it. A DLL that is
        // not loaded has an empty path and fails here.
        EXPECT_TRUE(
            juce::String(loaded.wstring().c_str()).startsWithIgnoreCase(juce::String(system.wstring().c_str()) + "\\"))
            << dll << " is loaded from " << loaded << ", not from " << system;
    }
}

TEST_P(WindowsBundle, VersionResourceNamesTheProductItsMakerAndVersion)
{
    const auto strings = versionStrings(binaryOf(product));
    // Looking up a missing key with at() would throw; the count check turns it into an empty
    // string, so that the comparison fails with a readable message and the others still run.
    EXPECT_EQ(strings.count("ProductName") ? strings.at("ProductName") : "", product.name);
    EXPECT_EQ(strings.count("CompanyName") ? strings.at("CompanyName") : "", vendor);
    EXPECT_EQ(strings.count("FileVersion") ? strings.at("FileVersion") : "", product.version);
    EXPECT_EQ(strings.count("ProductVersion") ? strings.at("ProductVersion") : "", product.version);
    EXPECT_EQ(fixedFileVersion(binaryOf(product)), std::string(product.version) + ".0");
}

// Calls the entry points directly, in the orders a host might use: exit before init, init twice,
// and exit twice at the end. Each call has to report success.
TEST_P(WindowsBundle, EntryPointsAlwaysSucceedAndTheFactoryListsThreeClasses)
{
    LoadedModule module(binaryOf(product));
    ASSERT_NE(module.handle(), nullptr);
    auto* initDll = module.function<bool()>("InitDll");
    auto* exitDll = module.function<bool()>("ExitDll");
    auto* getFactory = module.function<IPluginFactory*()>("GetPluginFactory");
    // Fatal, since the pointers are called right after this.
    ASSERT_TRUE(initDll != nullptr && exitDll != nullptr && getFactory != nullptr);
    EXPECT_TRUE(exitDll()); // before any InitDll
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(initDll());

    auto* factory = getFactory();
    ASSERT_NE(factory, nullptr);
    PFactoryInfo details{};
    EXPECT_EQ(factory->getFactoryInfo(&details), kResultOk);
    EXPECT_EQ(text(details.vendor, sizeof(details.vendor)), vendor);
    EXPECT_EQ(details.flags, unicodeFactoryFlag);

    struct ExpectedClass
    {
        const char* category;
        std::uint32_t secondWord;
        const char* subcategories;
    };
    // In the order in which the factory must list them, as the loop below pairs the entries by
    // index. The second word of the class ID is what tells the three classes of one product apart.
    const ExpectedClass expected[] = {{"Plugin Compatibility Class", 0xC0DEF00D, ""},
                                      {"Audio Module Class", 0x9182FAEB, subcategories},
                                      {"Component Controller Class", 0x1234ABCD, subcategories}};

    // The version and subcategories are in PClassInfo2, which needs the factory's second
    // interface. A successful query adds a reference, released separately at the end.
    void* second = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2_iid, &second), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*>(second);
    // Fatal, so that the loop cannot index past the expected classes when the factory lists more.
    ASSERT_EQ(factory2->countClasses(), static_cast<int32>(std::size(expected)));
    for (int32 index = 0; index < factory2->countClasses(); ++index)
    {
        const auto& wanted = expected[index];
        SCOPED_TRACE(wanted.category);
        PClassInfo2 info{};
        ASSERT_EQ(factory2->getClassInfo2(index, &info), kResultOk);
        EXPECT_EQ(text(info.category, sizeof(info.category)), wanted.category);
        EXPECT_EQ(text(info.name, sizeof(info.name)), product.name);
        EXPECT_EQ(text(info.subCategories, sizeof(info.subCategories)), wanted.subcategories);
        EXPECT_EQ(text(info.vendor, sizeof(info.vendor)), vendor);
        EXPECT_EQ(text(info.version, sizeof(info.version)), product.version);
        EXPECT_EQ(info.cardinality, manyInstances);
        EXPECT_EQ(info.classFlags, 0u);

        // The other words are common to the product's classes: a fixed first word, then the
        // maker's and the product's codes.
        const auto bytes = windowsLayout({0xABCDEF01, wanted.secondWord, fourCharacterWord(manufacturerCode),
                                          fourCharacterWord(product.pluginCode)});
        EXPECT_EQ(std::memcmp(info.cid, bytes.data(), bytes.size()), 0);
        // Checks the last eight bytes once more without windowsLayout: they must read as the two
        // codes in plain text, beginning with "Tawl".
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.cid) + 8, 8),
                  std::string(manufacturerCode) + product.pluginCode);
    }
    // Both references go back before the final exit calls, while the module's code is still
    // loaded; `module` unloads it only when the test returns.
    factory2->release();
    factory->release();
    EXPECT_TRUE(exitDll());
    EXPECT_TRUE(exitDll());
}

// Our own host's listing of the module, as it lists a Linux one: the same classes and class IDs.
TEST_P(WindowsBundle, OurHostListsTheSameClassesAsOnLinux)
{
    // Both kinds of class information must lead to the same expectations, so a fault in one cannot
    // hide behind the other.
    for (const auto kind : {host::ClassInfoKind::ascii, host::ClassInfoKind::unicode})
    {
        SCOPED_TRACE(kind == host::ClassInfoKind::ascii ? "ASCII class information" : "Unicode class information");
        const auto listing = host::listModule(fileOf(bundleOf(product)), kind);
        ASSERT_TRUE(listing.has_value()) << "cannot list " << bundleOf(product);
        host::testing::expectFactoryClasses(*listing, product.name, product.pluginCode, product.version);
    }
}

// The Linux build's renders of one input, made by the fixture that runs before this test; without them the
// comparison is skipped.
TEST_P(WindowsBundle, RendersWhatTheLinuxBuildRenders)
{
    const auto renders = linuxReferenceFolder();
    if (renders == juce::File())
        GTEST_SKIP() << "no Linux renders to compare with (TONEDIAL_LINUX_RENDERS)";
    const auto input = renders.getChildFile("input.wav");
    // Once a folder is given, a missing or unreadable render for a product is a failure, not a
    // reason to skip.
    const auto linuxRender = readWav(renders.getChildFile(juce::String(product.shortName) + ".wav"));
    ASSERT_TRUE(linuxRender.has_value()) << "no Linux render of " << product.name << " in "
                                         << renders.getFullPathName();

    // Checked before the Windows render is made, as an error relative to silence has no meaning.
    if (isSilent(*linuxRender))
        GTEST_SKIP() << "the Linux render is silent: " << product.name << "'s voices are not trained yet";

    // Kept beside the Linux render, for a look at both.
    const auto output = renders.getChildFile(juce::String(product.shortName) + "-windows.wav");
    host::RenderRequest request;
    request.bundle = fileOf(binaryOf(product));
    request.input = input;
    request.output = output;
    // renderFile's result is compared with an empty string, so a failure prints the returned
    // message.
    ASSERT_EQ(host::renderFile(request), juce::String());
    const auto windows = readWav(output);
    ASSERT_TRUE(windows.has_value());
    const auto ratio = errorToSignal(*windows, *linuxRender);
    // Must come before the upper limit below, which the -1.0 of an impossible comparison would
    // satisfy.
    ASSERT_GE(ratio, 0.0) << "the renders differ in length or channels, or the Linux one is silent";
    // Recorded in the test report and printed as well, so the margin below the limit can be seen
    // when the test passes.
    RecordProperty("ErrorToSignal", juce::String(ratio, 9).toStdString());
    std::printf("%s: error-to-signal ratio against Linux %.3g\n", product.name, ratio);
    EXPECT_LE(ratio, largestErrorToSignal);
}

// GoogleTest requires the generated names to be unique and made of letters, digits and
// underscores, so productTestName has to keep to that for each product.
INSTANTIATE_TEST_SUITE_P(Products, WindowsBundle, ::testing::ValuesIn(products),
                         [](const auto& instance) { return productTestName(instance.param); });

} // namespace
} // namespace tonedial::windows::testing
