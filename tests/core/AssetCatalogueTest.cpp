/*
 * Checks that getBinaryResource finds an asset only under a name from the catalogue's own list,
 * even where the lookup function would answer another name.
 */
#include "core/product/AssetCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Two names, both answering to the hash lookup; "collides" stands for a name that shares a hash.
const char* const names[] = {"Reverb_xml", "Delay_xml"};
const char reverb[] = "reverb", delay[] = "delay";

const char* lookup(const char* name, int& size) noexcept
{
    if (name != nullptr && (std::strcmp(name, "Reverb_xml") == 0 || std::strcmp(name, "collides") == 0))
    {
        // The size leaves out the terminating zero: six letters here, though the array holds seven
        // characters.
        size = 6;
        return reverb;
    }
    if (name != nullptr && std::strcmp(name, "Delay_xml") == 0)
    {
        size = 5;
        return delay;
    }
    size = 0;
    return nullptr;
}
} // namespace

TEST(AssetCatalogue, ExactNamesOnly)
{
    const tonedial::AssetCatalogue catalogue{lookup, names, 2};
    EXPECT_EQ(tonedial::getBinaryResource(catalogue, "Delay_xml").size, 5);
    EXPECT_EQ(tonedial::getBinaryResource(catalogue, "Reverb_xml").data, reverb);
    // lookup does return reverb for this name, so the null must come from comparing it with names.
    EXPECT_EQ(tonedial::getBinaryResource(catalogue, "collides").data, nullptr);
    EXPECT_EQ(tonedial::getBinaryResource(catalogue, nullptr).size, 0);
}
