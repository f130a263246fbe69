/*
 * Compares the name with the catalogue's list before calling the generated lookup, so the cost
 * grows with the number of assets.
 */
#include "core/product/AssetCatalogue.h"

#include <cstring>

namespace tonedial
{
BinaryResource getBinaryResource(const AssetCatalogue& catalogue, const char* name) noexcept
{
    // A default-constructed catalogue has no lookup function and finds nothing.
    if (name == nullptr || catalogue.getNamedResource == nullptr)
        return {};
    for (int i = 0; i < catalogue.namedResourceListSize; ++i)
    {
        if (std::strcmp(catalogue.namedResourceList[i], name) == 0)
        {
            BinaryResource resource;
            resource.data = catalogue.getNamedResource(name, resource.size);
            return resource;
        }
    }
    return {};
}
} // namespace tonedial
