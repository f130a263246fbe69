// Writes the embedded asset catalogue of one product: a header declaring the lookup and a source file
// whose assembler pulls each file in with .incbin, so even tens of megabytes of pictures compile in
// moments. Usage: make_catalogue NAMESPACE OUT_HEADER OUT_SOURCE FILE...
//
// An asset's name is its file's base name, an underscore and its extension, with every character that
// cannot stand in an identifier written as an underscore ("PedalLampOn.png" -> "PedalLampOn_png").
// Lookup is by a 31-multiplier hash of the name; the build fails if two names collide.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct Asset
{
    std::string name;
    std::string symbol;
    fs::path path;
    std::uintmax_t size = 0;
    std::uint64_t contentHash = 0;
};

std::string assetName(const fs::path& file)
{
    auto stem = file.stem().string();
    auto extension = file.extension().string();
    std::string name = stem + "_" + (extension.empty() ? std::string() : extension.substr(1));
    for (auto& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            c = '_';
    return name;
}

std::uint32_t nameHash(const std::string& name)
{
    std::uint32_t h = 0;
    for (char c : name)
        h = h * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return h;
}

// FNV-1a of the file's bytes: written into the source so that a compiler cache sees a changed asset.
std::uint64_t contentHash(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    char buffer[65536];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
    {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            h = (h ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
        if (!in)
            break;
    }
    return h;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

bool writeIfChanged(const fs::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return true;
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: make_catalogue NAMESPACE OUT_HEADER OUT_SOURCE FILE...\n";
        return 2;
    }
    const std::string ns = argv[1];
    const fs::path header = argv[2], source = argv[3];

    std::vector<Asset> assets;
    std::set<std::string> names;
    std::map<std::uint32_t, std::string> hashes;
    for (int i = 4; i < argc; ++i)
    {
        Asset asset;
        asset.path = fs::absolute(argv[i]);
        asset.name = assetName(asset.path);
        asset.size = fs::file_size(asset.path);
        asset.contentHash = contentHash(asset.path);
        asset.symbol = "tonedial_asset_" + ns + "_" + asset.name;
        for (auto& c : asset.symbol)
            if (c == ':')
                c = '_';
        if (!names.insert(asset.name).second)
        {
            std::cerr << "make_catalogue: two assets are named " << asset.name << "\n";
            return 1;
        }
        const auto [it, fresh] = hashes.emplace(nameHash(asset.name), asset.name);
        if (!fresh)
        {
            std::cerr << "make_catalogue: " << asset.name << " and " << it->second << " share a hash\n";
            return 1;
        }
        assets.push_back(asset);
    }

    std::ostringstream h;
    h << "// Generated from the asset files; do not edit.\n#pragma once\n\n"
      << "namespace " << ns << "::BinaryData\n{\n"
      << "// The asset's bytes and, through size, its length; null and 0 for a name that is not here.\n"
      << "const char* getNamedResource(const char* name, int& size) noexcept;\n"
      << "extern const char* const namedResourceList[];\n"
      << "inline constexpr int namedResourceListSize = " << assets.size() << ";\n"
      << "} // namespace " << ns << "::BinaryData\n";

    std::ostringstream s;
    s << "// Generated from the asset files; do not edit.\n#include " << quoted(header.filename().string())
      << "\n#include <cstdint>\n\n";
    for (const auto& asset : assets)
    {
        s << "// " << asset.name << ": " << asset.size << " bytes, content " << std::hex << asset.contentHash
          << std::dec << "\n";
        s << "#if defined(_WIN32)\nasm(\".section .rdata,\\\"dr\\\"\\n\"\n#else\nasm(\".section .rodata\\n\"\n#endif\n"
          << "    \".balign 16\\n\"\n"
          << "#if !defined(_WIN32)\n    \".hidden " << asset.symbol << "\\n\"\n#endif\n"
          << "    \".globl " << asset.symbol << "\\n\"\n"
          << "    \"" << asset.symbol << ":\\n\"\n"
          << "    \".incbin \\\"" << asset.path.generic_string() << "\\\"\\n\"\n"
          << "    \".byte 0\\n\"\n"
          << "    \".text\\n\");\n";
        s << "extern \"C\" const char " << asset.symbol << "[];\n\n";
    }
    s << "namespace " << ns << "::BinaryData\n{\n";
    s << "const char* const namedResourceList[] = {\n";
    for (const auto& asset : assets)
        s << "    " << quoted(asset.name) << ",\n";
    if (assets.empty())
        s << "    nullptr\n";
    s << "};\n\n";
    s << "const char* getNamedResource(const char* name, int& size) noexcept\n{\n"
      << "    std::uint32_t hash = 0;\n"
      << "    if (name != nullptr)\n"
      << "        while (*name != 0)\n"
      << "            hash = 31u * hash + static_cast<std::uint32_t>(static_cast<std::int32_t>(*name++));\n"
      << "    switch (hash)\n    {\n";
    for (const auto& asset : assets)
        s << "    case 0x" << std::hex << nameHash(asset.name) << std::dec << "u:\n        size = " << asset.size
          << ";\n        return " << asset.symbol << ";\n";
    s << "    default:\n        break;\n    }\n    size = 0;\n    return nullptr;\n}\n";
    s << "} // namespace " << ns << "::BinaryData\n";

    if (!writeIfChanged(header, h.str()) || !writeIfChanged(source, s.str()))
    {
        std::cerr << "make_catalogue: cannot write the catalogue\n";
        return 1;
    }
    return 0;
}
