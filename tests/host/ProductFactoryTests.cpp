// The factories of the other two products, as a host lists them: the same three classes under each product's
// own name, plug-in code and version.

#include "FactoryExpectations.h"

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

#ifdef TONEDIAL_QLX_BUNDLE
TEST(QlxFactory, ListsItsThreeClasses)
{
    const auto listing = listModule(juce::File(TONEDIAL_QLX_BUNDLE));
    ASSERT_TRUE(listing.has_value());
    expectFactoryClasses(*listing, "Tonedial QLX", "Tdqb", "1.0.119");
}
#endif

#ifdef TONEDIAL_OSTREL_BUNDLE
TEST(OstrelFactory, ListsItsThreeClasses)
{
    const auto listing = listModule(juce::File(TONEDIAL_OSTREL_BUNDLE));
    ASSERT_TRUE(listing.has_value());
    expectFactoryClasses(*listing, "Tonedial Ostrel", "Tdqc", "1.0.148");
}
#endif

} // namespace
} // namespace tonedial::host::testing
