#pragma once

// What Windows itself sees of a built module: its PE export and import tables, where each imported DLL
// was loaded from, and its version resource. Only for the tests; Windows builds only.
//
//   LoadedModule module (binaryPath);     // LoadLibraryW; module.handle() is null when it failed
//   exportedNames (module.handle());      // {"ExitDll", "GetPluginFactory", "InitDll"}
//   importedDlls (module.handle());       // {"KERNEL32.dll", ...}
//   versionStrings (binaryPath);          // {"ProductName" -> "Tonedial Kelvor", ...}

#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tonedial::windows::testing
{

// A module loaded for the lifetime of the object.
class LoadedModule
{
public:
    explicit LoadedModule(const std::filesystem::path& binary);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    HMODULE handle() const { return module; }

    // The address of the named export, null when there is none.
    template <class Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }

private:
    HMODULE module = nullptr;
};

// The names in the module's export table, sorted.
std::vector<std::string> exportedNames(HMODULE module);

// The DLL names in the module's import table, as written there.
std::vector<std::string> importedDlls(HMODULE module);

// The full path of the loaded DLL called `dllName`, empty when none is loaded.
std::filesystem::path loadedPathOf(const std::string& dllName);

// The string table of the module file's version resource (first language), and its fixed file version as
// "major.minor.patch.build". Empty when the file has no version resource.
std::map<std::string, std::string> versionStrings(const std::filesystem::path& binary);
std::string fixedFileVersion(const std::filesystem::path& binary);

} // namespace tonedial::windows::testing
