/*
 * Reads what a Windows binary says about itself, by two routes. The export and import lists come
 * from the headers of a module already mapped into this process, so they need a LoadedModule that
 * is still alive. The version functions take a path instead and read the file's version resource
 * without loading the module as code. Absent data gives an empty list, map, path or string, not an
 * error.
 */
#include "WindowsModule.h"

#include <algorithm>
#include <cstdio>

namespace tonedial::windows::testing
{
namespace
{

// A module handle is the address where the image is mapped, so the headers can be reached by
// pointer from it. The 64-bit header type makes this fit for 64-bit modules only.
const IMAGE_DATA_DIRECTORY& directoryOf(HMODULE module, int entry)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    return nt->OptionalHeader.DataDirectory[entry];
}

// Addresses inside a mapped image are stored relative to its base. The result points into the
// module and is valid only while that stays loaded.
template <class Type>
const Type* at(HMODULE module, DWORD relativeAddress)
{
    return reinterpret_cast<const Type*>(reinterpret_cast<const BYTE*>(module) + relativeAddress);
}

std::string utf8(const std::wstring& text)
{
    // WideCharToMultiByte treats a length of zero as an error, so empty text is handled here.
    if (text.empty())
        return {};
    // The first call only measures and the second converts. With an explicit input length no
    // terminator is counted or written.
    const auto length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

// An empty block stands for a file without a version resource as well as for a failed read; both
// callers test for it before they query.
std::vector<BYTE> versionBlock(const std::filesystem::path& binary)
{
    DWORD ignored = 0;
    const auto size = GetFileVersionInfoSizeW(binary.c_str(), &ignored);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(binary.c_str(), 0, size, block.data()))
        block.clear();
    return block;
}

} // namespace

// A failed load leaves a null handle, which callers must check before they pass it on.
LoadedModule::LoadedModule(const std::filesystem::path& binary) : module(LoadLibraryW(binary.c_str())) {}

LoadedModule::~LoadedModule()
{
    if (module != nullptr)
        FreeLibrary(module);
}

// Functions exported by ordinal alone have no entry in the name table and do not appear.
std::vector<std::string> exportedNames(HMODULE module)
{
    std::vector<std::string> names;
    const auto& directory = directoryOf(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (directory.VirtualAddress == 0)
        return names;
    const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
    const auto* nameAddresses = at<DWORD>(module, exports->AddressOfNames);
    for (DWORD index = 0; index < exports->NumberOfNames; ++index)
        names.emplace_back(at<char>(module, nameAddresses[index]));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> importedDlls(HMODULE module)
{
    std::vector<std::string> dlls;
    const auto& directory = directoryOf(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (directory.VirtualAddress == 0)
        return dlls;
    // The descriptor array carries no count; an entry with a zero name ends it. Delay-loaded DLLs
    // are kept in a different directory and are not listed.
    for (const auto* import = at<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); import->Name != 0;
         ++import)
        dlls.emplace_back(at<char>(module, import->Name));
    return dlls;
}

std::filesystem::path loadedPathOf(const std::string& dllName)
{
    // Only finds a DLL that is already in the process; it neither loads one nor adds a reference.
    const auto module = GetModuleHandleA(dllName.c_str());
    if (module == nullptr)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    // The function returns the number of characters written, which trims the buffer to the path; a
    // failure returns 0 and leaves it empty.
    path.resize(GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::map<std::string, std::string> versionStrings(const std::filesystem::path& binary)
{
    std::map<std::string, std::string> strings;
    // The queries below return pointers into this block, so it must live until the values are
    // copied.
    auto block = versionBlock(binary);
    if (block.empty())
        return strings;

    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    // The strings are filed under a language and code page, so this pair has to be known first.
    // Only the first pair is used if the resource has several.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &length) ||
        length < sizeof(Translation))
        return strings;

    wchar_t table[32];
    // Four hexadecimal digits each, zero-padded: language 0x0409 and code page 0x04B0 give
    // \StringFileInfo\040904b0\. That is 25 characters with the final backslash, which fits the
    // table.
    std::swprintf(table, std::size(table), L"\\StringFileInfo\\%04x%04x\\", translations->language,
                  translations->codePage);
    for (const auto* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"OriginalFilename",
                            L"ProductName", L"ProductVersion"})
    {
        wchar_t* value = nullptr;
        UINT characters = 0;
        // A key that the resource lacks is left out of the map, so callers have to allow for its
        // absence.
        if (VerQueryValueW(block.data(), (std::wstring(table) + key).c_str(), reinterpret_cast<void**>(&value),
                           &characters) &&
            characters > 0)
            strings[utf8(key)] = utf8(std::wstring(value, characters - 1)); // the count holds the terminator
    }
    return strings;
}

std::string fixedFileVersion(const std::filesystem::path& binary)
{
    auto block = versionBlock(binary);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (block.empty() || !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
}

} // namespace tonedial::windows::testing
