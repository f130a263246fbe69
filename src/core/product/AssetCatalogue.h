#pragma once
// A product's embedded assets, looked up by name. The catalogue itself is generated at build time from
// the files under resources/ (one generated namespace a product); shared code reaches it only through
// this record, which the product supplies. Any thread; nothing allocates.
#include <utility>

namespace tonedial
{
struct AssetCatalogue
{
    // Hash lookup: the bytes and their length, or null and 0 for a name that is not here.
    const char* (*getNamedResource)(const char* name, int& size) noexcept = nullptr;
    const char* const* namedResourceList = nullptr;
    int namedResourceListSize = 0;
};

struct BinaryResource
{
    const char* data = nullptr;
    int size = 0;
};

// The asset of exactly this name, or {null, 0}: unlike the hash lookup, a name that merely shares a
// hash with a listed one finds nothing.
BinaryResource getBinaryResource(const AssetCatalogue& catalogue, const char* name) noexcept;
} // namespace tonedial
