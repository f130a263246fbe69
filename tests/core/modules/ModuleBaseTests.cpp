/*
 * Tests the bypass, silence fade and state of the module base class, and the BypassMixer on its
 * own. ConstantModule writes a fixed level over its input, so each output sample tells how much of
 * it is dry and how much wet. It also counts its processing calls and resets, which shows when the
 * base class skips or clears it. A test prepares the module, changes a parameter or flag, and then
 * runs blocks, because a change takes effect only as blocks are processed.
 */
#include "core/modules/TarnwellProcessorModuleBase.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
// 480 samples are 10 ms at this rate, so the crossfade of 2400 samples takes exactly five blocks
// and ends on a block boundary.
constexpr int blockSize = 480;
// The mixer's default 0.05 s crossfade at 48 kHz.
constexpr int crossfadeSamples = 2400;
// With dry at 1 and wet at 2, an output sample equals 2 minus the dry share: 1.5 is the middle of
// a crossfade.
constexpr float dryLevel = 1.0f;
constexpr float wetLevel = 2.0f;

// A module whose processing replaces every sample by wetLevel, so that dry and wet shares can be
// read straight off the output.
class ConstantModule : public TarnwellProcessorModuleBase
{
public:
    explicit ConstantModule(BypassMode modeToUse = BypassMode::insert)
        : TarnwellProcessorModuleBase("Constant", 0,
                                      BusesProperties()
                                          .withInput("Input", juce::AudioChannelSet::stereo(), true)
                                          .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
          mode(modeToUse)
    {
    }

    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // The base class decides whether the lambda runs at all, and with pieces of what length.
        // It may run several times for one buffer, or not at all once the module is bypassed.
        processWithBypass(mode, buffer,
                          [this](juce::AudioBuffer<float>& piece)
                          {
                              ++dspCalls;
                              longestPiece = juce::jmax(longestPiece, piece.getNumSamples());
                              for (int channel = 0; channel < piece.getNumChannels(); ++channel)
                                  juce::FloatVectorOperations::fill(piece.getWritePointer(channel), wetLevel,
                                                                    piece.getNumSamples());
                          });
    }
    // Called by the base class when the module has faded out; the tests count it to see that this
    // happens once per fade.
    void reset() override { ++resets; }

    BypassMode mode;
    int dspCalls = 0;
    int resets = 0;
    int longestPiece = 0;
};

juce::AudioBuffer<float> runBlock(ConstantModule& module, int length = blockSize, float level = dryLevel)
{
    juce::AudioBuffer<float> buffer(2, length);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), level, length);
    juce::MidiBuffer midi;
    module.processBlock(buffer, midi);
    return buffer;
}

// Goes through the parameter as a host would, with a value from 0 to 1. The module takes it up in
// the next block it processes.
void setBypass(ConstantModule& module, float value)
{
    module.getBypassParameter()->setValueNotifyingHost(value);
}
} // namespace

TEST(BypassMixer, FifoIsTheNextPowerOfTwoOfTheBlock)
{
    // A size that is a power of two already stays as it is, as 512 and 1 show, while 1025 goes up
    // to 2048.
    for (const auto& [block, fifo] : {std::pair{480, 512}, {512, 512}, {1, 1}, {1025, 2048}})
    {
        tw::BypassMixer<float> mixer(0, nullptr);
        mixer.prepare({sampleRate, static_cast<juce::uint32>(block), 2});
        EXPECT_EQ(mixer.getFifoSize(), fifo) << "block " << block;
    }
}

TEST(ModuleBypass, CrossfadesLinearlyToTheInputThenResetsOnceAndSkips)
{
    ConstantModule module;
    module.prepareToPlay(sampleRate, blockSize);
    // One block without bypass first, so that the crossfade starts from a module in normal use.
    runBlock(module);
    setBypass(module, 1.0f);

    std::vector<float> output;
    for (int block = 0; block < crossfadeSamples / blockSize; ++block)
    {
        const auto buffer = runBlock(module);
        output.insert(output.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + blockSize);
    }
    for (int i = 0; i < crossfadeSamples; ++i)
    {
        // The ramp moves before the first sample, so sample 0 is already 1/2400 dry (about 1.9996)
        // and sample 2399 is entirely dry (1.0).
        const float dryShare = static_cast<float>(i + 1) / crossfadeSamples;
        ASSERT_NEAR(output[static_cast<size_t>(i)], wetLevel * (1.0f - dryShare) + dryLevel * dryShare, 1e-4f)
            << "sample " << i;
    }
    EXPECT_EQ(module.resets, 1);

    const auto callsBefore = module.dspCalls;
    const auto after = runBlock(module);
    // After the crossfade the processing is skipped, the input passes through unchanged to the
    // bit, and no second reset follows.
    EXPECT_EQ(module.dspCalls, callsBefore);
    EXPECT_EQ(after.getSample(0, 0), dryLevel);
    EXPECT_EQ(module.resets, 1);
}

TEST(ModuleBypass, AChangeDuringACrossfadeRampsFromWhereItIsOverTheFullLength)
{
    ConstantModule module;
    module.prepareToPlay(sampleRate, blockSize);
    setBypass(module, 1.0f);
    constexpr int blocksBeforeTurning = 2;
    for (int block = 0; block < blocksBeforeTurning; ++block)
        runBlock(module);
    // Two of five blocks have run, so the dry share stands at 960 / 2400 = 0.4 when the bypass is
    // switched off.
    const float startShare = static_cast<float>(blocksBeforeTurning * blockSize) / crossfadeSamples;
    setBypass(module, 0.0f);
    std::vector<float> output;
    for (int block = 0; block < crossfadeSamples / blockSize; ++block)
    {
        const auto buffer = runBlock(module);
        output.insert(output.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + blockSize);
    }
    for (const int i : {0, crossfadeSamples / 2 - 1, crossfadeSamples - 1})
    {
        // The way back takes the full 2400 samples although only 960 were covered. Halfway, at i =
        // 1199, the share is 0.4 * 0.5 = 0.2 and the output 2 * 0.8 + 0.2 = 1.8.
        const float dryShare = startShare * (1.0f - static_cast<float>(i + 1) / crossfadeSamples);
        EXPECT_NEAR(output[static_cast<size_t>(i)], wetLevel * (1.0f - dryShare) + dryLevel * dryShare, 1e-4f) << i;
    }
    // The module was never fully bypassed, so it keeps its memory; a reset here would be heard as
    // a break.
    EXPECT_EQ(module.resets, 0);
}

TEST(ModuleBypass, FadingBackInKeepsTheModulesMemory)
{
    ConstantModule module;
    module.prepareToPlay(sampleRate, blockSize);
    setBypass(module, 1.0f);
    // Ten blocks are 4800 samples, twice the crossfade, so the module is surely at rest
    // afterwards.
    for (int block = 0; block < 10; ++block)
        runBlock(module);
    ASSERT_EQ(module.resets, 1);

    setBypass(module, 0.0f);
    for (int block = 0; block < 10; ++block)
        runBlock(module);
    // Only the end of fading out clears the module; coming back must not do it again.
    EXPECT_EQ(module.resets, 1);
    EXPECT_EQ(runBlock(module).getSample(0, blockSize - 1), wetLevel);
}

TEST(ModuleBypass, HalfCountsAsOnAndParallelModulesGoSilent)
{
    ConstantModule insert(TarnwellProcessorModuleBase::BypassMode::insert);
    ConstantModule parallel(TarnwellProcessorModuleBase::BypassMode::parallel);
    for (auto* module : {&insert, &parallel})
    {
        module->prepareToPlay(sampleRate, blockSize);
        // Exactly half is the boundary value and must already switch the bypass on.
        setBypass(*module, 0.5f);
        for (int block = 0; block < 10; ++block)
            runBlock(*module);
    }
    const auto insertOut = runBlock(insert);
    const auto parallelOut = runBlock(parallel);
    for (int i = 0; i < blockSize; ++i)
    {
        // Once bypassed, an insert module hands on its input, while a parallel one gives silence
        // even though its input is not silent.
        ASSERT_EQ(insertOut.getSample(0, i), dryLevel);
        ASSERT_EQ(parallelOut.getSample(1, i), 0.0f);
    }
}

TEST(ModuleBypass, ABlockLongerThanPreparedRunsInPreparedPieces)
{
    ConstantModule module;
    module.prepareToPlay(sampleRate, blockSize);
    setBypass(module, 1.0f);
    // The whole crossfade in one long block: the ramp must run on without a jump between pieces.
    const auto buffer = runBlock(module, crossfadeSamples + blockSize);
    // The 2880 samples are cut into six pieces of 480, as the module may not be given more than it
    // was prepared for.
    EXPECT_EQ(module.longestPiece, blockSize);
    const int last = crossfadeSamples - 1;
    // last / 2 is 1199, so the share is 1200 / 2400 = 0.5 and the output 1.5. A ramp that started
    // again with each piece would miss this value.
    const float dryShare = static_cast<float>(last / 2 + 1) / crossfadeSamples;
    EXPECT_NEAR(buffer.getSample(0, last / 2), wetLevel * (1.0f - dryShare) + dryLevel * dryShare, 1e-4f);
    // Sample 2410 lies in the sixth piece, past the end of the fade, and has to be the plain
    // input.
    EXPECT_EQ(buffer.getSample(0, crossfadeSamples + 10), dryLevel);
    EXPECT_EQ(module.resets, 1);
}

TEST(ModuleBypass, FollowsTheLinkedModulesBypassOnTheNextBlock)
{
    ConstantModule leader, follower;
    // Only the leader's parameter is changed in this test, and the leader itself never runs a
    // block; the follower must read the shared value on its own.
    follower.linkedBypassParameter = leader.getSharedBypassParameter();
    follower.prepareToPlay(sampleRate, blockSize);
    setBypass(leader, 1.0f);
    runBlock(follower);
    // The state turns at once, after 480 samples, although the crossfade to the dry signal still
    // has four blocks to go.
    EXPECT_TRUE(follower.isBypassOn());
    for (int block = 0; block < 10; ++block)
        runBlock(follower);
    EXPECT_EQ(runBlock(follower).getSample(0, 0), dryLevel);

    setBypass(leader, 0.0f);
    runBlock(follower);
    EXPECT_FALSE(follower.isBypassOn());
}

TEST(ModuleSilenceFade, FadesOverTheSetLengthThenRestsUntilSoundReturns)
{
    constexpr int fadeSamples = 4800; // 0.1 s at 48 kHz
    // The module gets a pointer to this flag, so the flag is declared first and outlives it.
    std::atomic<bool> silent{false};
    ConstantModule module;
    module.inputSilentFlag = &silent;
    module.silenceFadeSeconds = 0.1;
    module.prepareToPlay(sampleRate, blockSize);

    silent = true;
    std::vector<float> output;
    for (int block = 0; block < fadeSamples / blockSize; ++block)
    {
        // The input is zero, yet the module still puts out wetLevel, like an effect with a tail.
        // What fades here is the module's output.
        const auto buffer = runBlock(module, blockSize, 0.0f);
        output.insert(output.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + blockSize);
    }
    // The gain falls by 1/4800 per sample, counted from the first: about 1.9996 at the start, 1.0
    // at sample 2399 and exactly zero at the last.
    EXPECT_NEAR(output[0], wetLevel * (1.0f - 1.0f / fadeSamples), 1e-4f);
    EXPECT_NEAR(output[fadeSamples / 2 - 1], wetLevel * 0.5f, 1e-4f);
    EXPECT_EQ(output[fadeSamples - 1], 0.0f);
    EXPECT_EQ(module.resets, 1);

    const auto callsBefore = module.dspCalls;
    runBlock(module, blockSize, 0.0f);
    // After the fade the module rests: its processing is no longer called while the flag stays
    // set.
    EXPECT_EQ(module.dspCalls, callsBefore);

    silent = false;
    // Returning sound is not faded in: its very first sample has the full level, so no attack is
    // lost.
    EXPECT_EQ(runBlock(module).getSample(0, 0), wetLevel);
    EXPECT_EQ(module.resets, 1);
}

TEST(ModuleState, RoundTripsEveryPropertyAndIgnoresTheElementName)
{
    ConstantModule source;
    source.getState().setProperty("drive", 12.5, nullptr);
    source.getState().setProperty("on", true, nullptr);
    juce::MemoryBlock saved;
    source.getStateInformation(saved);
    EXPECT_TRUE(saved.toString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    ConstantModule restored;
    restored.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    // The values travel as text in XML, so they are converted back to their types before the
    // comparison.
    EXPECT_EQ(static_cast<double>(restored.getState()["drive"]), 12.5);
    EXPECT_TRUE(static_cast<bool>(restored.getState()["on"]));

    const juce::String other = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Other level=\"3.0\"/>";
    restored.setStateInformation(other.toRawUTF8(), static_cast<int>(other.getNumBytesAsUTF8()));
    EXPECT_EQ(static_cast<double>(restored.getState()["level"]), 3.0);
    // The new state replaces the old one; properties missing from the new text must not linger.
    EXPECT_FALSE(restored.getState().hasProperty("drive"));

    // Text that cannot be parsed leaves an empty state, not the previous one.
    restored.setStateInformation("not xml", 7);
    EXPECT_EQ(restored.getState().getNumProperties(), 0);
}

TEST(ModuleBypass, ABadSampleDoesNotRideTheDryPathOfACrossfade)
{
    ConstantModule module;
    module.prepareToPlay(sampleRate, blockSize);
    setBypass(module, 1.0f);
    juce::AudioBuffer<float> buffer(2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), dryLevel, blockSize);
    // The module overwrites its buffer with a constant, so a bad sample in the output could only
    // have come by the dry path.
    buffer.setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample(1, 200, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    module.processBlock(buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(channel, i))) << channel << " " << i;
}

TEST(BypassMixer, TheDryPathIsDelayedByTheWetLatency)
{
    // A module whose output lags its input must get a dry path that lags as much, or the crossfade
    // sums two copies a few samples apart.
    for (const int latency : {0, 3, 17})
    {
        tw::BypassMixer<float> mixer(latency, nullptr);
        mixer.prepare({sampleRate, static_cast<juce::uint32>(blockSize), 1});
        // Stands in for a parameter change to full bypass. followBypass then takes it up, and only
        // after that does the mixer have dry samples to deliver.
        mixer.parameterValueChanged(0, 1.0f);
        mixer.followBypass();
        ASSERT_TRUE(mixer.hasDrySamples());

        juce::AudioBuffer<float> input(1, blockSize);
        input.clear();
        input.setSample(0, 0, 1.0f);
        // The output starts silent in place of a wet signal, so all that popDrySamples leaves in
        // it is the delayed impulse.
        juce::AudioBuffer<float> output(1, blockSize);
        output.clear();
        mixer.pushDrySamples(juce::dsp::AudioBlock<const float>(input));
        mixer.popDrySamples(juce::dsp::AudioBlock<float>(output));

        // An output of zeros would also leave loudest at 0 and pass for a latency of 0, so the
        // last check asks for a level above zero. It names no exact level, since the fade has only
        // begun and the impulse is still faint.
        int loudest = 0;
        for (int i = 1; i < blockSize; ++i)
            if (std::abs(output.getSample(0, i)) > std::abs(output.getSample(0, loudest)))
                loudest = i;
        EXPECT_EQ(loudest, latency);
        EXPECT_GT(output.getSample(0, latency), 0.0f) << "latency " << latency;
    }
}
