// Tonedial Kelvor end to end, through its built bundle as a host loads it.

#include "FactoryExpectations.h"
#include "TestSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

constexpr double rate = 48000.0;
constexpr int block = 256;

juce::File kelvorBundle()
{
    return juce::File(TONEDIAL_KELVOR_BUNDLE);
}

// Loads the plug-in, sets the layout and then prepares it, in that order. Returns null if loading
// failed, so callers assert on the result. A refused layout is recorded with EXPECT because
// GoogleTest's fatal assertions cannot be used in a function that returns a value.
std::unique_ptr<HostedPlugin> preparedKelvor(ChannelLayout layout, double sampleRate = rate)
{
    auto plugin = loadOrFail(kelvorBundle(), sampleRate, block);
    if (plugin == nullptr)
        return nullptr;
    EXPECT_TRUE(plugin->setLayout(layout)) << nameOf(layout);
    plugin->prepare(sampleRate, block);
    return plugin;
}

// A duration as a count of samples, cut to a whole number: 0.5 s at 48 kHz is 24000.
int seconds(double duration, double sampleRate = rate)
{
    return static_cast<int>(duration * sampleRate);
}

// Stops at the first NaN or infinity; an empty buffer counts as finite. It is asserted before
// levels are measured, because a NaN can slip unnoticed through a peak search built on
// comparisons.
bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int index = 0; index < buffer.getNumSamples(); ++index)
            if (!std::isfinite(buffer.getSample(channel, index)))
                return false;
    return true;
}

TEST(Kelvor, FactoryListsItsThreeClasses)
{
    // Besides the shared expectations, the audio module's ID is spelled out in full below: two
    // class words, then 5461776C for "Tawl" and 54647161 for "Tdqa". The literal does not depend
    // on the helper's constants, so changing them there still fails here.
    const auto listing = listModule(kelvorBundle());
    ASSERT_TRUE(listing.has_value());
    expectFactoryClasses(*listing, "Tonedial Kelvor", "Tdqa", "1.0.204");
    // The ID under which hosts find saved instances again.
    EXPECT_EQ(listing->classes[1].classId, "ABCDEF019182FAEB5461776C54647161");
    EXPECT_EQ(readCompatibilityJson(kelvorBundle()), std::optional<std::string>("[]"));
}

TEST(Kelvor, HostSeesItsParametersInOrder)
{
    // Pairs of parameter ID and displayed name, in host order. The two can differ: "Bypass" is
    // shown as "Power" and "Channel" as "Pedal". The number a host uses is derived from the ID, so
    // a display name can change without touching it, but an edited ID breaks the match.
    const std::pair<const char*, const char*> expected[] = {{"Input-Volume", "Input Volume"},
                                                            {"Output-Volume", "Output Volume"},
                                                            {"Gate-Enable", "Gate Enable"},
                                                            {"Gate-Threshold", "Gate Threshold"},
                                                            {"Bypass", "Power"},
                                                            {"DSP-Quality", "DSP Quality"},
                                                            {"Amp-Gain", "Amp Gain"},
                                                            {"Channel", "Pedal"},
                                                            {"reverbOn", "Reverb On"},
                                                            {"reverb", "Reverb Level"},
                                                            {"reverbSize", "Reverb Size"},
                                                            {"Delay-On", "Delay On"},
                                                            {"Delay-Time", "Delay Time"},
                                                            {"Delay-Feedback", "Delay Feedback"},
                                                            {"Delay-Level", "Delay Level"},
                                                            {"Delay-Note", "Delay Note"},
                                                            {"Delay-Sync", "Delay Sync"},
                                                            {"Delay-Ping-Pong", "Delay Ping-Pong"},
                                                            {"pan", "Pan"}};
    auto plugin = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    const auto parameters = plugin->parameters();
    // Parameters after the listed ones are allowed, but none may be inserted before or between
    // them.
    ASSERT_GE(parameters.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index)
    {
        EXPECT_EQ(parameters[index].name, juce::String(expected[index].second)) << "position " << index;
        EXPECT_EQ(parameters[index].vstId, vstParameterIdOf(expected[index].first)) << expected[index].first;
    }

    // A new instance is powered on at high quality.
    EXPECT_EQ(plugin->parameter("Bypass")->text, "On");
    EXPECT_EQ(plugin->parameter("DSP-Quality")->text, "High");
    // The ID reads the opposite way to its meaning: 0 switches the power off and so bypasses the
    // effect, 1 runs it.
    ASSERT_TRUE(plugin->setParameter("Bypass", 0.0f));
    EXPECT_EQ(plugin->parameter("Bypass")->text, "Off");
}

TEST(Kelvor, ReportsItsLatencyForEachRate)
{
    // Latency does not grow steadily with the rate: it is 3 samples at the two lowest rates, 0 at
    // the middle two and 13 at the highest two. Preparing one instance through all of them also
    // shows a value left over from the rate before.
    const std::pair<double, int> table[] = {{44100.0, 3}, {48000.0, 3},   {88200.0, 0},
                                            {96000.0, 0}, {176400.0, 13}, {192000.0, 13}};
    auto plugin = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    for (const auto& [sampleRate, latency] : table)
    {
        plugin->prepare(sampleRate, block);
        EXPECT_EQ(plugin->latencySamples(), latency) << sampleRate << " Hz";
    }
}

// A layout and the input and output counts that the plug-in must have in it; both KelvorLayouts
// tests run once per case.
struct LayoutCase
{
    ChannelLayout layout;
    int inputs;
    int outputs;
};

const LayoutCase layouts[] = {
    {ChannelLayout::mono, 1, 1}, {ChannelLayout::stereo, 2, 2}, {ChannelLayout::monoToStereo, 1, 2}};

class KelvorLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(KelvorLayouts, TurnsAGuitarNoteIntoSoundOnEveryOutput)
{
    const auto [layout, inputs, outputs] = GetParam();
    auto plugin = preparedKelvor(layout);
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(plugin->inputChannels(), inputs);
    ASSERT_EQ(plugin->outputChannels(), outputs);

    const auto output = plugin->process(sine(inputs, seconds(1.0), 220.0, rate, 0.2f));
    ASSERT_TRUE(allFinite(output));
    // The level is taken over the second half of the one-second note only, 24000 samples, so that
    // start-up behaviour does not count towards it.
    const auto settled = seconds(0.5);
    for (int channel = 0; channel < outputs; ++channel)
    {
        const auto level = output.getRMSLevel(channel, settled, output.getNumSamples() - settled);
        // The lower bound rules out silence on an output. The upper bound covers the whole note,
        // its start included, so a burst while the sound settles fails too.
        EXPECT_GT(level, 0.01f) << "channel " << channel;
        EXPECT_LT(output.getMagnitude(channel, 0, output.getNumSamples()), 4.0f) << "channel " << channel;
    }
}

TEST_P(KelvorLayouts, PoweredOffPassesTheInputDelayedByTheLatency)
{
    const auto [layout, inputs, outputs] = GetParam();
    auto plugin = preparedKelvor(layout);
    ASSERT_NE(plugin, nullptr);
    // Read while the plug-in is still powered on. The powered-off path is then compared at this
    // same delay, so switching the power must not shift the signal in time.
    const auto latency = plugin->latencySamples();
    ASSERT_TRUE(plugin->setParameter("Bypass", 0.0f));

    // Different signals per channel, so that a swapped or summed channel shows. The fade takes 0.2 s.
    auto input = sine(inputs, seconds(0.6), 220.0, rate, 0.3f);
    // Only the stereo layout has a second input to fill; it gets another pitch and another level.
    if (inputs == 2)
        input.copyFrom(1, 0, sine(1, seconds(0.6), 330.0, rate, 0.1f), 0, 0, seconds(0.6));
    const auto output = plugin->process(input);

    // Leaves another 0.2 s after the fade, so no remainder of the processed sound is mixed in. It
    // also keeps `index - latency` well above zero.
    const auto checkedFrom = seconds(0.4);
    for (int channel = 0; channel < outputs; ++channel)
    {
        // With one input, both outputs are compared with channel 0, since min(1, 0) is 0. In
        // stereo each output is compared with the input of the same number.
        const auto source = std::min(channel, inputs - 1);
        float largestError = 0.0f;
        for (int index = checkedFrom; index < output.getNumSamples(); ++index)
            largestError = std::max(
                largestError, std::abs(output.getSample(channel, index) - input.getSample(source, index - latency)));
        EXPECT_LT(largestError, 1.0e-6f) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, KelvorLayouts, ::testing::ValuesIn(layouts));

// A component state block holding `document`, as the plug-in writes its own state.
juce::MemoryBlock stateBlockOf(const juce::XmlElement& document)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary(document, bytes);
    return bytes;
}

// Reverses stateBlockOf. The result is null when the block holds no document in JUCE's binary
// form, so callers assert on it before reading attributes.
std::unique_ptr<juce::XmlElement> documentOf(const juce::MemoryBlock& componentState)
{
    return juce::AudioProcessor::getXmlFromBinary(componentState.getData(), static_cast<int>(componentState.getSize()));
}

// A document of the older format: settings as attributes of the root, parameters as PARAM children, no
// version.
std::unique_ptr<juce::XmlElement> olderDocument(int cabinetChoice, const juce::String& impulseResponsePath)
{
    // Values are written in plain units, not normalised: -6.0 is decibels and should come back as
    // 18 / 36 = 0.5. Reverb and delay are switched off, which keeps their tails out of the sound
    // comparisons. In these tests cabinet 2 goes with a custom impulse response and 1 with a
    // built-in one.
    auto document = std::make_unique<juce::XmlElement>("KelvorState");
    document->setAttribute("monoOn", 0);
    document->setAttribute("cabIrValue", cabinetChoice);
    document->setAttribute("customIrPath", impulseResponsePath);
    const std::pair<const char*, double> parameters[] = {{"Input-Volume", -6.0}, {"reverbOn", 0.0}, {"Delay-On", 0.0}};
    for (const auto& [id, value] : parameters)
    {
        auto* parameter = document->createNewChildElement("PARAM");
        parameter->setAttribute("id", id);
        parameter->setAttribute("value", value);
    }
    return document;
}

// Reads back the samples that a state carries as its custom impulse response.
juce::AudioBuffer<float> decodedImpulseResponse(const juce::XmlElement& state)
{
    // Declared before the reader because the stream reads from this block without copying it; the
    // block therefore has to outlive the reader. The result is an empty buffer if the text cannot
    // be decoded or is not a WAV file.
    juce::MemoryBlock wavBytes;
    juce::AudioBuffer<float> samples;
    if (!wavBytes.fromBase64Encoding(state.getStringAttribute("customIrWavData")))
        return samples;
    juce::WavAudioFormat wav;
    // The reader takes over the raw stream, and `true` has the format delete it if no reader can
    // be made, so it is freed in either case.
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(new juce::MemoryInputStream(wavBytes, false), true));
    if (reader == nullptr)
        return samples;
    samples.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

class KelvorState : public ::testing::Test
{
protected:
    // Each test gets its own file, which is removed with the fixture.
    juce::TemporaryFile impulseFile{".wav"};
    juce::AudioBuffer<float> impulseResponse{1, 4800};

    // A dark room: decaying noise, 0.1 s at 48 kHz, written as floating point so it reads back exactly.
    void SetUp() override
    {
        // The fixed seed makes the same noise on every run. The envelope falls to 1/e every 600
        // samples, so by the end of the 4800 samples it is down to about 0.0003 and the cut is
        // inaudible.
        juce::Random random(7);
        for (int index = 0; index < impulseResponse.getNumSamples(); ++index)
            impulseResponse.setSample(0, index, (random.nextFloat() * 2.0f - 1.0f) * std::exp(-index / 600.0f));
        juce::WavAudioFormat wav;
        auto stream = impulseFile.getFile().createOutputStream();
        // The writer owns the stream only once it has been created. Until then `stream` keeps
        // ownership, which is why release comes after the assertion: earlier would leak the stream
        // on failure, and leaving it out would delete it twice.
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 1, 32, {}, 0));
        ASSERT_NE(writer, nullptr);
        stream.release();
        // The writer is destroyed when SetUp returns, which completes and closes the file before a
        // test hands its path to a plug-in.
        writer->writeFromAudioSampleBuffer(impulseResponse, 0, impulseResponse.getNumSamples());
    }

    // The output of an instance for a fixed riff once the convolution's background loader has finished.
    static juce::AudioBuffer<float> settledRender(HostedPlugin& plugin)
    {
        // Preparing first and then playing the same signal from its first sample lines up the
        // tails of different instances, so they can be compared sample by sample. The signal has
        // one channel, which suits layouts with a single input.
        plugin.prepare(rate, block);
        const auto output = plugin.process(sine(1, seconds(2.0), 110.0, rate, 0.3f));
        // Keeps the last 12000 of 96000 samples; the 1.75 s before them give the loader time to
        // finish.
        juce::AudioBuffer<float> tail(output.getNumChannels(), seconds(0.25));
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            tail.copyFrom(channel, 0, output, channel, output.getNumSamples() - tail.getNumSamples(),
                          tail.getNumSamples());
        return tail;
    }

    // The loops take their bounds from `a`, so `b` needs at least as many channels and samples. An
    // empty `a` gives 0, the same as a perfect match.
    static float largestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float largest = 0.0f;
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int index = 0; index < a.getNumSamples(); ++index)
                largest = std::max(largest, std::abs(a.getSample(channel, index) - b.getSample(channel, index)));
        return largest;
    }
};

TEST_F(KelvorState, OlderStateWithACustomImpulseResponseSurvivesTheLossOfItsFile)
{
    auto original = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(original, nullptr);
    ASSERT_TRUE(original->setLayout(ChannelLayout::monoToStereo));
    original->setComponentState(stateBlockOf(*olderDocument(2, impulseFile.getFile().getFullPathName())));

    // -6 dB within -24 to 12 dB.
    EXPECT_NEAR(original->parameter("Input-Volume")->value, 0.5f, 1.0e-4f);
    const auto saved = original->componentState();
    const auto document = documentOf(saved);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "TonedialState");
    EXPECT_EQ(document->getStringAttribute("versionNumber"), TONEDIAL_PROJECT_VERSION);
    EXPECT_EQ(document->getIntAttribute("cabIrValue"), 2);
    // The default of 1 makes a missing attribute fail, where a default of 0 would pass for the
    // stored value.
    EXPECT_EQ(document->getIntAttribute("monoOn", 1), 0);
    const auto carried = decodedImpulseResponse(*document);
    // The length is checked first, since an empty decode would otherwise count as no difference.
    ASSERT_EQ(carried.getNumSamples(), impulseResponse.getNumSamples());
    EXPECT_EQ(largestDifference(carried, impulseResponse), 0.0f);

    // From here on the stored path leads nowhere, so the new instance can get the impulse response
    // only from the samples inside the saved state.
    ASSERT_TRUE(impulseFile.getFile().deleteFile());
    auto restored = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(restored, nullptr);
    ASSERT_TRUE(restored->setLayout(ChannelLayout::monoToStereo));
    restored->setComponentState(saved);
    EXPECT_NEAR(restored->parameter("Input-Volume")->value, 0.5f, 1.0e-4f);
    EXPECT_EQ(restored->parameter("reverbOn")->value, 0.0f);

    // The restored instance sounds like the original, and the impulse response is what makes the sound:
    // a built-in cabinet sounds different.
    const auto originalSound = settledRender(*original);
    // Two silent renders would also match, so the original has to be audible before the comparison
    // means anything.
    ASSERT_GT(originalSound.getRMSLevel(0, 0, originalSound.getNumSamples()), 0.01f) << "no sound to compare";
    const auto restoredSound = settledRender(*restored);
    EXPECT_LT(largestDifference(restoredSound, originalSound), 1.0e-4f);
    auto builtIn = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(builtIn, nullptr);
    ASSERT_TRUE(builtIn->setLayout(ChannelLayout::monoToStereo));
    // Same parameters as the original, so only the cabinet differs. The difference must exceed
    // 0.01, a hundred times what is allowed between the original and the restored instance.
    builtIn->setComponentState(stateBlockOf(*olderDocument(1, {})));
    EXPECT_GT(largestDifference(settledRender(*builtIn), originalSound), 0.01f);

    // Saves once more from the restored instance, which never saw the file, to show that the
    // samples survive repeated saving and loading.
    const auto savedAgain = documentOf(restored->componentState());
    ASSERT_NE(savedAgain, nullptr);
    EXPECT_EQ(savedAgain->getIntAttribute("cabIrValue"), 2);
    EXPECT_EQ(largestDifference(decodedImpulseResponse(*savedAgain), impulseResponse), 0.0f);
}

TEST_F(KelvorState, OlderStateWhoseImpulseResponseIsMissingFallsBackToABuiltInCabinet)
{
    const auto missing = impulseFile.getFile().getSiblingFile("no-such-impulse-response.wav");
    auto plugin = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(plugin, nullptr);
    plugin->setComponentState(stateBlockOf(*olderDocument(2, missing.getFullPathName())));

    const auto document = documentOf(plugin->componentState());
    ASSERT_NE(document, nullptr);
    // The saved state records the fallback itself, cabinet 1 without embedded samples, and not the
    // custom choice that could not be met. The parameters of the same document must still be
    // applied.
    EXPECT_EQ(document->getIntAttribute("cabIrValue"), 1);
    EXPECT_EQ(document->getStringAttribute("customIrWavData"), "");
    EXPECT_NEAR(plugin->parameter("Input-Volume")->value, 0.5f, 1.0e-4f);
}

TEST_F(KelvorState, HostStateRestoresSettingsAndParametersInANewInstance)
{
    auto original = preparedKelvor(ChannelLayout::stereo);
    ASSERT_NE(original, nullptr);
    // Normalised values. A new instance starts at "High" quality, so 0 is a real change and reads
    // "Normal" after the restore.
    const std::pair<const char*, float> changes[] = {{"DSP-Quality", 0.0f}, {"Amp-Gain", 0.75f}, {"pan", 0.25f}};
    for (const auto& [id, value] : changes)
        ASSERT_TRUE(original->setParameter(id, value)) << id;
    original->process(sine(2, block, 220.0, rate, 0.1f)); // the processor takes the changes with a block
    const auto hostState = original->state();

    auto restored = loadOrFail(kelvorBundle(), rate, block);
    ASSERT_NE(restored, nullptr);
    // The new instance is neither given a layout nor prepared, so the state alone has to bring the
    // values back.
    restored->setState(hostState);
    for (const auto& [id, value] : changes)
        EXPECT_NEAR(restored->parameter(id)->value, value, 0.01f) << id;
    EXPECT_EQ(restored->parameter("DSP-Quality")->text, "Normal");
}

} // namespace
} // namespace tonedial::host::testing
