#pragma once

// The three products as the Windows checks meet them, and where the checks find their files: the bundles,
// the applications, the Linux build's renders and state, and the folder that keeps the screenshots.

#include <juce_core/juce_core.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace tonedial::windows::testing
{

struct Product
{
    const char* shortName; // as the render program names it, and the stem of the Linux reference files
    const char* name;
    const char* pluginCode;
    const char* version;
};

// Names the product in test output instead of its bytes.
inline void PrintTo(const Product& product, std::ostream* out)
{
    *out << product.name;
}

inline const Product products[] = {
    {"kelvor", "Tonedial Kelvor", "Tdqa", "1.0.204"},
    {"qlx", "Tonedial QLX", "Tdqb", "1.0.119"},
    {"ostrel", "Tonedial Ostrel", "Tdqc", "1.0.148"},
};

inline std::string productTestName(const Product& product)
{
    return product.shortName;
}

// A folder named by an environment variable, else the build's own.
inline std::filesystem::path folderFrom(const char* variable, const char* builtIn)
{
    if (const auto* folder = std::getenv(variable); folder != nullptr && *folder != '\0')
        return folder;
    return builtIn;
}

inline std::filesystem::path bundleOf(const Product& product)
{
    return folderFrom("TONEDIAL_WINDOWS_PLUGINS", TONEDIAL_WINDOWS_PLUGINS) / (std::string(product.name) + ".vst3");
}

// The module a Windows host loads: the bundle's Contents/x86_64-win/<name>.vst3.
inline std::filesystem::path binaryOf(const Product& product)
{
    return bundleOf(product) / "Contents" / "x86_64-win" / (std::string(product.name) + ".vst3");
}

inline std::filesystem::path applicationOf(const Product& product)
{
    return folderFrom("TONEDIAL_WINDOWS_APPS", TONEDIAL_WINDOWS_APPS) / (std::string(product.name) + ".exe");
}

inline juce::File fileOf(const std::filesystem::path& path)
{
    return juce::File(juce::String(path.wstring().c_str()));
}

// The Linux build's renders and saved states; empty when the checks run without them.
inline juce::File linuxReferenceFolder()
{
    const auto* folder = std::getenv("TONEDIAL_LINUX_RENDERS");
    if (folder == nullptr || *folder == '\0')
        return {};
    return juce::File(juce::String(juce::CharPointer_UTF8(folder)));
}

inline juce::File screenshotsFolder()
{
    return fileOf(folderFrom("TONEDIAL_WINDOWS_SCREENSHOTS", TONEDIAL_WINDOWS_SCREENSHOTS));
}

} // namespace tonedial::windows::testing
