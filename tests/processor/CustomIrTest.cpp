/*
 * Tests how a user's impulse response is loaded from a WAV file and how it is carried as text. The
 * file tests write small WAVs into the temp directory, pass them through load() and check the
 * samples kept or the error flag raised. The text test encodes a buffer and decodes it at several
 * sample rates, then feeds decode() sizes that cannot be true.
 */
#include "ProcessorFixture.h"

#include "processor/CustomImpulseResponse.h"

namespace
{
juce::File scratch(const juce::String& name)
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(name);
}

// Each channel starts at its own peak, value times channel number from one, and decays with a time
// constant of 10 ms. With the default value, channel 0 starts at 0.1 and channel 1 at 0.2, which
// lets a test tell them apart.
juce::File writeWav(const juce::String& name, double seconds, double rate, int channels, float value = 0.1f)
{
    const auto file = scratch(name);
    // A JUCE file output stream appends to an existing file, so one left by an earlier run has to
    // go first.
    file.deleteFile();
    const int frames = (int)(seconds * rate);
    // For 0 seconds the buffer still holds one frame, but the writer below is given 0 frames,
    // which leaves a WAV with a header and no audio.
    juce::AudioBuffer<float> b(channels, std::max(frames, 1));
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample(ch, i, value * (float)(ch + 1) * std::exp(-i / (0.01f * (float)rate)));
    juce::WavAudioFormat wav;
    // The writer owns the stream; both are destroyed on return, which completes the file before a
    // caller opens it.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), rate, (unsigned)channels, 32, {}, 0));
    writer->writeFromAudioSampleBuffer(b, 0, frames);
    return file;
}

struct Loaded
{
    bool ok;
    CustomImpulseResponse ir;
    bool missing, unreadable, tooLong;
};

// Copies the error flags into plain bools, so that a result can be returned and outlive the errors
// object.
Loaded load(const juce::File& file)
{
    Loaded result{};
    CustomIrErrors errors;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    result.ok = result.ir.load(file.getFullPathName(), formats, errors);
    result.missing = errors.fileMissing;
    result.unreadable = errors.fileUnreadable;
    result.tooLong = errors.fileTooLong;
    return result;
}
} // namespace

TEST(CustomIr, KeepsAtMostOneSecondAndTwoChannels)
{
    auto threeSeconds = load(writeWav("ir-3s.wav", 3.0, 48000.0, 1));
    ASSERT_TRUE(threeSeconds.ok);
    // Three seconds at 48 kHz are 144000 frames, of which one second, 48000, is kept.
    EXPECT_EQ(threeSeconds.ir.samples.getNumSamples(), 48000);
    EXPECT_EQ(threeSeconds.ir.sampleRate, 48000.0);

    auto sixChannels = load(writeWav("ir-6ch.wav", 0.1, 44100.0, 6));
    ASSERT_TRUE(sixChannels.ok);
    EXPECT_EQ(sixChannels.ir.samples.getNumChannels(), 2);
    // The second channel's first sample is 0.1 * 2, which shows that channels are kept as they are
    // and not mixed.
    EXPECT_FLOAT_EQ(sixChannels.ir.samples.getSample(1, 0), 0.2f);

    // Length is cut down to a second only up to a point: 15 seconds load, 16 are refused. The 8
    // kHz rate keeps these files small.
    auto fifteen = load(writeWav("ir-15s.wav", 15.0, 8000.0, 1));
    EXPECT_TRUE(fifteen.ok);
    auto sixteen = load(writeWav("ir-16s.wav", 16.0, 8000.0, 1));
    EXPECT_FALSE(sixteen.ok);
    EXPECT_TRUE(sixteen.tooLong);

    auto umlaut = load(writeWav(juce::String::fromUTF8("Box – Grüße.wav"), 0.05, 48000.0, 1));
    EXPECT_TRUE(umlaut.ok);
}

TEST(CustomIr, RefusesWhatIsNoSoundImpulseResponse)
{
    const auto text = scratch("not-audio.wav");
    text.replaceWithText("this is text");
    auto notAudio = load(text);
    EXPECT_FALSE(notAudio.ok);
    // A file that exists but is not audio is reported with the missing flag, the same as an absent
    // one; unreadable is for files that open but hold no usable samples.
    EXPECT_TRUE(notAudio.missing);
    EXPECT_FALSE(notAudio.unreadable);

    auto absent = load(scratch("no-such-file.wav"));
    EXPECT_TRUE(absent.missing);

    auto empty = load(writeWav("ir-empty.wav", 0.0, 48000.0, 1));
    EXPECT_FALSE(empty.ok);
    EXPECT_TRUE(empty.unreadable);

    auto nan = load(writeWav("ir-nan.wav", 0.01, 48000.0, 1, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(nan.ok);
    EXPECT_TRUE(nan.unreadable);
}

TEST(CustomIr, EncodesTheFirstChannelAndDecodesAtTheTargetRate)
{
    EXPECT_EQ(CustomImpulseResponse::encode({}, 48000.0), "");
    EXPECT_EQ(CustomImpulseResponse::decode("", 48000.0).getNumSamples(), 0);

    juce::AudioBuffer<float> stereo(2, 1000);
    for (int i = 0; i < 1000; ++i)
    {
        stereo.setSample(0, i, std::sin(i * 0.01f));
        // The constant right channel would show at once if it were mixed in or chosen instead of
        // the left.
        stereo.setSample(1, i, 0.5f);
    }
    const auto text = CustomImpulseResponse::encode(stereo, 48000.0);
    auto same = CustomImpulseResponse::decode(text, 48000.0);
    ASSERT_EQ(same.getNumChannels(), 1);
    ASSERT_EQ(same.getNumSamples(), 1000);
    // Exact equality: at an unchanged rate the text form must lose nothing.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(same.getSample(0, i), stereo.getSample(0, i));

    // The length scales with the rate: 1000 frames at 48 kHz become 1000 * 96000 / 48000 = 2000,
    // or 500 at 24 kHz.
    EXPECT_EQ(CustomImpulseResponse::decode(text, 96000.0).getNumSamples(), 2000);
    EXPECT_EQ(CustomImpulseResponse::decode(text, 24000.0).getNumSamples(), 500);
    // The number before the dot is the declared byte count; a negative or enormous one must give
    // an empty buffer.
    EXPECT_EQ(CustomImpulseResponse::decode("-3.AAAA", 48000.0).getNumSamples(), 0);
    EXPECT_EQ(CustomImpulseResponse::decode("900000000000.AAAA", 48000.0).getNumSamples(), 0);
}
