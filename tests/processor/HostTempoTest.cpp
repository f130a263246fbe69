#include "ProcessorFixture.h"

#include <optional>

namespace
{
// A host's transport that reports a tempo, or a position without one.
struct Transport : juce::AudioPlayHead
{
    std::optional<double> bpm;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        if (bpm)
            position.setBpm(*bpm);
        return position;
    }
};
} // namespace

// The tempo that a synced delay follows comes from the host's transport, read once a block; a position
// without a usable tempo counts as 120 beats per minute.
TEST(HostTempo, FollowsTheTransportAndFallsBackTo120)
{
    fixture::Kelvor kelvor;
    kelvor.prepare();
    Transport transport;
    kelvor.processor->setPlayHead(&transport);
    juce::AudioBuffer<float> block(2, kelvor.block);

    const std::pair<std::optional<double>, double> cases[] = {
        {90.0, 90.0}, {std::nullopt, 120.0}, {174.5, 174.5}, {0.0, 120.0}, {-60.0, 120.0}};
    for (const auto& [reported, expected] : cases)
    {
        transport.bpm = reported;
        block.clear();
        kelvor.run(block);
        EXPECT_EQ(kelvor.processor->getHostTempo(), expected) << reported.value_or(-1.0);
    }
    kelvor.processor->setPlayHead(nullptr);
}
