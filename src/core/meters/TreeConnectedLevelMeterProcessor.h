#pragma once
// A two-channel peak meter: measures blocks on the audio thread (`process`) and publishes a decaying
// peak per channel into "GuiState" properties from its own message-thread timer: the highest level of
// all blocks since the previous tick. Values are linear
// amplitude (1.0 = full scale). Publication writes a property only when its value changed.
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

namespace tw
{
template <int NumChannels>
class TreeConnectedLevelMeterProcessor : public juce::Timer
{
public:
    static_assert(NumChannels == 2, "the meters are two-channel");
    static_assert(std::atomic<float>::is_always_lock_free, "the audio thread takes no lock");

    // publishMaxToFirst: after publishing, channel 0's property also receives the louder channel.
    TreeConnectedLevelMeterProcessor(bool publishMaxToFirst, float timerHz);
    ~TreeConnectedLevelMeterProcessor() override;

    // Message thread, before publishing starts.
    void attachToTree(int channel, juce::ValueTree& tree, const juce::Identifier& property);

    // Host's preparing thread.
    void prepare(const juce::dsp::ProcessSpec& spec);
    // Audio thread; a block of at most two channels.
    void process(const juce::dsp::AudioBlock<const float>& block) noexcept;

    // Message thread: the fall time of the published values, in milliseconds.
    void setDecayTimeMs(float milliseconds);
    void updateDecayCoefficient();
    double getDecayCoefficient() const noexcept { return decayCoefficient; }
    float getBlockPeak(int channel) const noexcept
    {
        return blockPeaks[(size_t)channel].load(std::memory_order_relaxed);
    }

    void timerCallback() override;

private:
    // A peak follower (attack 1 ms, release 10 ms) a channel; the channels run in one loop, so that
    // their recursions overlap.
    template <size_t Channels>
    void follow(const juce::dsp::AudioBlock<const float>& block) noexcept;

    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    std::array<float, NumChannels> followed{};
    std::array<std::atomic<float>, NumChannels> blockPeaks{}; // the last block's, for the silence test
    // The highest follower level since the timer last published, so that no block between two ticks
    // goes unseen; the timer takes and zeroes it.
    std::array<std::atomic<float>, NumChannels> unpublishedPeaks{};
    const bool publishMaxToFirst;
    const float timerRate;
    float decayTimeMs = 200.0f;
    double decayCoefficient = 1.0;
    std::array<juce::CachedValue<float>, NumChannels> published;
};
} // namespace tw
