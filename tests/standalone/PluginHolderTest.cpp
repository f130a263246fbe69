/*
 * Runs the standalone plugin holder with a pass-through processor or the real Kelvor one, and
 * checks what it remembers and how it reacts to the audio device. Settings go through a file on
 * disk, which tests delete first where they need a clean start. A made-up device type lets the
 * device manager open and change a device without hardware. Since that device never delivers
 * audio, the recorder test writes its blocks by hand and relies on the device restart alone to end
 * the take.
 */
#include "../ui/TestProduct.h"
#include "SilentProcessor.h"
#include "core/folders/UserFolders.h"
#include "processor/TarnwellProcessorBase.h"
#include "standalone/TonedialPluginHolder.h"
#include "tools/recorder/RecorderControls.h"
#include "variants/first/TonedialProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A pass-through processor that remembers whether it was built as a standalone one.
struct PassThrough : SilentProcessor
{
    // Static, because the holder creates the processor itself and the test looks at the value from
    // outside afterwards.
    inline static juce::AudioProcessor::WrapperType builtAs = wrapperType_Undefined;
    PassThrough()
        : SilentProcessor("Tonedial Holder Test", BusesProperties()
                                                      .withInput("Input", juce::AudioChannelSet::stereo())
                                                      .withOutput("Output", juce::AudioChannelSet::stereo()))
    {
        // JUCE fills in wrapperType while the base class is constructed, so the holder must have
        // announced the standalone type before calling create.
        builtAs = wrapperType;
    }
    static juce::AudioProcessor* create() { return new PassThrough(); }
};
} // namespace

TEST(PluginHolder, FeedbackProtectionMutesTheFirstStartAndThenRemembers)
{
    // The folder is named after the processor, so this must match the name that PassThrough gives
    // itself.
    const auto settings = tonedial::folders::productSettingsFolder("Tonedial Holder Test")
                              .getChildFile(TonedialPluginHolder::settingsFileName);
    // A settings file from an earlier run would hold a remembered choice and hide the first-start
    // behaviour.
    settings.deleteFile();
    {
        TonedialPluginHolder holder(&PassThrough::create);
        EXPECT_EQ(PassThrough::builtAs, juce::AudioProcessor::wrapperType_Standalone);
        EXPECT_TRUE(holder.isInputMuted());
        EXPECT_TRUE((bool)holder.getMuteInputValue().getValue());
        // Changes the shared value, as the mute button in the settings window does.
        holder.getMuteInputValue() = false;
        uitest::runMessageLoopFor(50); // value listeners hear of it asynchronously
        EXPECT_FALSE(holder.isInputMuted());
    }
    // The first holder is gone by now, so the second one below can learn of the choice only from
    // this file.
    EXPECT_TRUE(settings.existsAsFile());
    TonedialPluginHolder again(&PassThrough::create);
    EXPECT_FALSE(again.isInputMuted()) << "the user's choice survives a restart";
}

TEST(PluginHolder, WithoutAnAudioDeviceItSaysWhatIsWrong)
{
    TonedialPluginHolder holder(&PassThrough::create);
    // Whether a device opens depends on the machine, so the test is skipped where there is one.
    if (holder.getDeviceManager().getCurrentAudioDevice() != nullptr)
        GTEST_SKIP() << "this machine has an audio device";
    EXPECT_TRUE(holder.getDeviceProblem().startsWith("No audio device is open")) << holder.getDeviceProblem();
}

namespace
{
// A device that runs no thread: enough for the device manager to open, start and save it.
struct QuietDevice final : juce::AudioIODevice
{
    explicit QuietDevice(const juce::String& deviceName) : AudioIODevice(deviceName, "Quiet") {}
    juce::StringArray getOutputChannelNames() override { return {"left", "right"}; }
    juce::StringArray getInputChannelNames() override { return {"left", "right"}; }
    juce::Array<double> getAvailableSampleRates() override { return {44100.0, 48000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {256, 512}; }
    int getDefaultBufferSize() override { return 512; }
    // Accepts any request and keeps it, so the getters report exactly what the device manager
    // asked for. An empty string means success.
    juce::String open(const juce::BigInteger& ins, const juce::BigInteger& outs, double sampleRate,
                      int bufferSize) override
    {
        inputs = ins, outputs = outs, rate = sampleRate, buffer = bufferSize, opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start(juce::AudioIODeviceCallback* callback) override
    {
        // The callback learns the rate, block size and channels before the device counts as
        // playing.
        if (callback != nullptr)
            callback->audioDeviceAboutToStart(this);
        running = callback;
    }
    void stop() override
    {
        // Stopping twice tells the callback once, because the pointer is cleared below.
        if (running != nullptr)
            running->audioDeviceStopped();
        running = nullptr;
    }
    bool isPlaying() override { return running != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return buffer; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    juce::BigInteger inputs, outputs;
    double rate = 44100.0;
    int buffer = 512;
    bool opened = false;
    juce::AudioIODeviceCallback* running = nullptr;
};

// Offers a single fixed device, so there is nothing to scan and index 0 stands for it whenever a
// device is given.
struct QuietType final : juce::AudioIODeviceType
{
    QuietType() : AudioIODeviceType("Quiet") {}
    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool) const override { return {"Quiet One"}; }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    // One device serves input and output together, so the manager doesn't try to pair two.
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice(const juce::String& output, const juce::String& input) override
    {
        // The caller owns the new device. The output name is preferred, and the input name is used
        // when no output was chosen.
        return new QuietDevice(output.isNotEmpty() ? output : input);
    }
};
} // namespace

// The settings window changes the device through the device manager; what it chose is on disk at
// once, not only after a clean quit.
TEST(PluginHolder, AChangedDeviceSetupIsWrittenAtOnce)
{
    const auto settings = tonedial::folders::productSettingsFolder("Tonedial Holder Test")
                              .getChildFile(TonedialPluginHolder::settingsFileName);
    // Starting without a file means that the text found later was written by this holder.
    settings.deleteFile();
    TonedialPluginHolder holder(&PassThrough::create);
    auto& devices = holder.getDeviceManager();
    devices.addAudioDeviceType(std::make_unique<QuietType>());
    // Passing true marks the type as the user's choice, which makes the device manager include it
    // in its saved state.
    devices.setCurrentAudioDeviceType("Quiet", true);
    // The device manager announces changes through the message loop, so the file can only be
    // expected after it has run.
    uitest::runMessageLoopFor(100);
    ASSERT_NE(devices.getCurrentAudioDevice(), nullptr);
    // Read while the holder is still alive, so a write made only in its destructor would not pass.
    EXPECT_TRUE(settings.loadFileAsString().contains("deviceType=\"Quiet\"")) << settings.loadFileAsString();

    auto setup = devices.getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    setup.bufferSize = 256;
    devices.setAudioDeviceSetup(setup, true);
    uitest::runMessageLoopFor(100);
    const auto written = settings.loadFileAsString();
    // The closing quote is left out, so the rate matches whether it is written as 48000 or
    // 48000.0. The buffer size is a whole number and is matched with both quotes.
    EXPECT_TRUE(written.contains("audioDeviceRate=\"48000")) << written;
    EXPECT_TRUE(written.contains("audioDeviceBufferSize=\"256\"")) << written;
}

// A take running when the device restarts, for a new sample rate or another count of input channels,
// ends there at its own rate, and the save popup says why.
TEST(PluginHolder, ATakeEndsWhenTheDeviceChanges)
{
    // Each case edits a copy of the current device setup; the name is used in failure messages.
    struct Case
    {
        const char* change;
        std::function<void(juce::AudioDeviceManager::AudioDeviceSetup&)> apply;
    };
    const Case cases[] = {
        {"a new sample rate", [](auto& setup) { setup.sampleRate = 48000.0; }},
        {"one input channel instead of two",
         [](auto& setup)
         {
             // With the default channels switched on, the device manager would ignore the mask set
             // below.
             setup.useDefaultInputChannels = false;
             setup.inputChannels.clear();
             setup.inputChannels.setBit(0);
         }},
    };
    for (const auto& [change, apply] : cases)
    {
        SCOPED_TRACE(change);
        // Uses the real product instead of the pass-through, because the recorder belongs to its
        // processor.
        TonedialPluginHolder holder(&first::createPluginFilter);
        auto* amp = dynamic_cast<TarnwellProcessorBase*>(holder.getProcessor());
        ASSERT_NE(amp, nullptr);
        auto& devices = holder.getDeviceManager();
        devices.addAudioDeviceType(std::make_unique<QuietType>());
        devices.setCurrentAudioDeviceType("Quiet", true);
        ASSERT_NE(devices.getCurrentAudioDevice(), nullptr);
        // Both cases rely on this start: the second is a change only if two inputs are active now.
        ASSERT_EQ(devices.getCurrentAudioDevice()->getActiveInputChannels().countNumberOfSetBits(), 2);

        const auto file = juce::File::createTempFile("device-change.wav");
        auto& recorder = amp->getRecorder();
        ASSERT_TRUE(recorder.start(file));
        // 441 frames are 10 ms at 44.1 kHz, an easy count to find again in the report and in the
        // file.
        juce::AudioBuffer<float> block(2, 441);
        block.clear();
        recorder.write(block.getArrayOfReadPointers(), 2, 441);
        // The take must still be running here, or the check after the device change would prove
        // nothing.
        EXPECT_FALSE(recorder.hasTakeEnded());

        auto setup = devices.getAudioDeviceSetup();
        apply(setup);
        // An empty string means that the new setup was accepted. The device is stopped and started
        // within this call, so the end of the take can be checked without running the message
        // loop.
        EXPECT_EQ(devices.setAudioDeviceSetup(setup, true), juce::String());
        EXPECT_TRUE(recorder.hasTakeEnded());
        recorder.write(block.getArrayOfReadPointers(), 2, 441); // after the change: not part of the take
        const auto report = recorder.stop();
        // In the first case the device already runs at 48000, but the take keeps the rate it was
        // recorded at.
        EXPECT_EQ(report.sampleRate, 44100.0);
        // Only the first write counts; 882 would mean that the block written after the change got
        // in.
        EXPECT_EQ(report.framesKept, 441);
        EXPECT_TRUE(RecorderControls::describeTake(report).contains("changed"))
            << RecorderControls::describeTake(report);
        juce::WavAudioFormat wav;
        // The reader takes over the released stream, and true has it deleted even if no reader can
        // be made.
        std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->lengthInSamples, 441);
        EXPECT_EQ(reader->sampleRate, 44100.0);
        EXPECT_EQ(reader->numChannels, 2u);
        // Closes the file first, because Windows won't delete one that is still open.
        reader.reset();
        file.deleteFile();
    }
}
