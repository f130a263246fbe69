#include "../ui/TestProduct.h"
#include "core/folders/UserFolders.h"
#include "standalone/TonedialPluginHolder.h"

#include <gtest/gtest.h>

namespace
{
// A pass-through processor that remembers whether it was built as a standalone one.
struct PassThrough : juce::AudioProcessor
{
    inline static juce::AudioProcessor::WrapperType builtAs = wrapperType_Undefined;
    PassThrough()
        : juce::AudioProcessor(BusesProperties()
                                   .withInput("Input", juce::AudioChannelSet::stereo())
                                   .withOutput("Output", juce::AudioChannelSet::stereo()))
    {
        builtAs = wrapperType;
    }
    const juce::String getName() const override { return "Tonedial Holder Test"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    static juce::AudioProcessor* create() { return new PassThrough(); }
};
} // namespace

TEST(PluginHolder, FeedbackProtectionMutesTheFirstStartAndThenRemembers)
{
    const auto settings = tonedial::folders::productSettingsFolder("Tonedial Holder Test")
                              .getChildFile(TonedialPluginHolder::settingsFileName);
    settings.deleteFile();
    {
        TonedialPluginHolder holder(&PassThrough::create);
        EXPECT_EQ(PassThrough::builtAs, juce::AudioProcessor::wrapperType_Standalone);
        EXPECT_TRUE(holder.isInputMuted());
        EXPECT_TRUE((bool)holder.getMuteInputValue().getValue());
        holder.getMuteInputValue() = false;
        uitest::runMessageLoopFor(50); // value listeners hear of it asynchronously
        EXPECT_FALSE(holder.isInputMuted());
    }
    EXPECT_TRUE(settings.existsAsFile());
    TonedialPluginHolder again(&PassThrough::create);
    EXPECT_FALSE(again.isInputMuted()) << "the user's choice survives a restart";
}

TEST(PluginHolder, WithoutAnAudioDeviceItSaysWhatIsWrong)
{
    TonedialPluginHolder holder(&PassThrough::create);
    if (holder.getDeviceManager().getCurrentAudioDevice() != nullptr)
        GTEST_SKIP() << "this machine has an audio device";
    EXPECT_TRUE(holder.getDeviceProblem().startsWith("No audio device is open")) << holder.getDeviceProblem();
}
