#pragma once

// Reads a VST3 bundle's factory directly through the module's GetPluginFactory, without JUCE's scanner, so
// that every class is seen, including those JUCE's host skips (the compatibility class).
//
//   auto listing = tonedial::host::listModule (bundle);      // std::nullopt when the module cannot be read
//   listing->classes[0].category                              // "Plugin Compatibility Class"
//
// Each call loads the module, enters it (ModuleEntry, on Windows InitDll), reads what it needs, releases the
// factory and leaves and unloads the module again. Call from one thread at a time.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonedial::host
{

// The factory information.
struct FactoryDetails
{
    std::string vendor;
    std::string url;
    std::string email;
    std::int32_t flags = 0;
};

// One class entry of the factory, as the module's PClassInfo2 gives it.
struct FactoryClass
{
    std::string classId; // the four words of the class ID as 32 upper-case hexadecimal digits
    std::int32_t cardinality = 0;
    std::string category;
    std::string name;
    std::uint32_t classFlags = 0;
    std::string subcategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
};

// Which of the factory's class-information calls to read.
enum class ClassInfoKind
{
    ascii,  // getClassInfo2
    unicode // getClassInfoUnicode, converted to UTF-8
};

struct ModuleListing
{
    FactoryDetails factory;
    std::vector<FactoryClass> classes;
};

// The module binary inside a bundle: <bundle>/Contents/x86_64-linux/<bundle name>.so, on Windows
// <bundle>/Contents/x86_64-win/<bundle name>.vst3.
juce::File moduleBinaryOf(const juce::File& bundle);

std::optional<ModuleListing> listModule(const juce::File& bundle, ClassInfoKind kind = ClassInfoKind::ascii);

// Creates the module's "Plugin Compatibility Class" and asks it for its compatibility list (UTF-8 JSON).
// std::nullopt when the module, the class or its answer is missing.
std::optional<std::string> readCompatibilityJson(const juce::File& bundle);

} // namespace tonedial::host
