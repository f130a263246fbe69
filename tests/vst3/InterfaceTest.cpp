// The audio component is one object to a host: whichever of its interfaces the host holds, asking it for
// another reaches the same component, so no way round leads to a processor that cannot take every block
// length or that echoes MIDI.
#include "ProductTest.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace vst3test
{
namespace
{

// The object that `from` hands out for `interfaceId`, released again (the component keeps it alive).
void* askFor(FUnknown& from, const TUID interfaceId)
{
    void* answer = nullptr;
    if (from.queryInterface(interfaceId, &answer) != kResultOk || answer == nullptr)
        return nullptr;
    static_cast<FUnknown*>(answer)->release();
    return answer;
}

using Interfaces = ProductTest;

TEST_P(Interfaces, EveryInterfaceOfTheComponentLeadsBackToTheSameProcessor)
{
    auto plugin = startedPlugin();
    ASSERT_NE(plugin, nullptr);
    auto& component = plugin->component();
    void* const processor = &plugin->processor();
    void* const identity = askFor(component, FUnknown_iid);
    ASSERT_NE(identity, nullptr);

    struct Way
    {
        const char* name;
        const char* interfaceId;
    };
    for (const Way way : {Way{"IComponent", Vst::IComponent_iid}, Way{"IConnectionPoint", Vst::IConnectionPoint_iid},
                          Way{"IUnitInfo", Vst::IUnitInfo_iid},
                          Way{"IProcessContextRequirements", Vst::IProcessContextRequirements_iid}})
    {
        auto* held = static_cast<FUnknown*>(askFor(component, way.interfaceId));
        ASSERT_NE(held, nullptr) << way.name;
        EXPECT_EQ(askFor(*held, Vst::IAudioProcessor_iid), processor) << way.name;
        EXPECT_EQ(askFor(*held, Vst::IComponent_iid), askFor(component, Vst::IComponent_iid)) << way.name;
        EXPECT_EQ(askFor(*held, FUnknown_iid), identity) << way.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Products, Interfaces, ::testing::ValuesIn(builtProducts()), productName);

} // namespace
} // namespace vst3test
