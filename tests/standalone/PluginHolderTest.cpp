#include "../ui/TestProduct.h"
#include "SilentProcessor.h"
#include "core/folders/UserFolders.h"
#include "standalone/TonedialPluginHolder.h"

#include <gtest/gtest.h>

namespace
{
// A pass-through processor that remembers whether it was built as a standalone one.
struct PassThrough : SilentProcessor
{
    inline static juce::AudioProcessor::WrapperType builtAs = wrapperType_Undefined;
    PassThrough()
        : SilentProcessor("Tonedial Holder Test", BusesProperties()
                                                      .withInput("Input", juce::AudioChannelSet::stereo())
                                                      .withOutput("Output", juce::AudioChannelSet::stereo()))
    {
        builtAs = wrapperType;
    }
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
