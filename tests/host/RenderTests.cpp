// Offline renders of WAV files through a bundle, and the render program's handling of bad input.

#include "TestSignals.h"
#include "host/render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace tonedial::host::testing
{
namespace
{

constexpr double fileRate = 48000.0;
constexpr int fixtureLatencyAt48k = 4;

// A folder of its own for each test, removed afterwards.
class RenderFiles : public ::testing::Test
{
protected:
    // TemporaryFile supplies an unused path but creates nothing; SetUp makes the folder there. It
    // must be declared before `folder`, which is initialised from it.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();

    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWav(const juce::String& name, const juce::AudioBuffer<float>& samples, double sampleRate)
    {
        auto file = folder.getChildFile(name);
        juce::WavAudioFormat wav;
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
            stream.get(), sampleRate, static_cast<unsigned int>(samples.getNumChannels()), 24, {}, 0));
        // The writer has taken over the stream and will delete it, so the unique_ptr must let go.
        // The writer's destructor finishes the WAV header, so the file is complete once the caller
        // has it.
        stream.release();
        writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
        return file;
    }

    static std::unique_ptr<juce::AudioFormatReader> open(const juce::File& file)
    {
        juce::WavAudioFormat wav;
        // The reader owns the stream, and `true` has it deleted as well when the data is not a WAV
        // file. The result is then null, which the tests assert against before reading.
        return std::unique_ptr<juce::AudioFormatReader>(wav.createReaderFor(file.createInputStream().release(), true));
    }
};

TEST_F(RenderFiles, MonoFileComesOutStereoAndDelayedByTheLatency)
{
    constexpr int impulseAt = 1000;
    constexpr int length = 4800;
    const auto input = writeWav("in.wav", impulse(1, length, impulseAt, 0.5f), fileRate);
    const auto output = folder.getChildFile("out.wav");

    // renderFile returns its error text, so an empty string means success. No render rate is given
    // here, and the output must keep the file's 48 kHz.
    EXPECT_EQ(renderFile({fixtureBundle(), input, output, std::nullopt, 128}), "");

    auto reader = open(output);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_EQ(reader->sampleRate, fileRate);
    // The length stays that of the input: the latency moves the sound later without lengthening
    // the file.
    EXPECT_EQ(reader->lengthInSamples, length);
    EXPECT_TRUE(reader->usesFloatingPointData);
    juce::AudioBuffer<float> rendered(2, length);
    reader->read(&rendered, 0, length, 0, true, true);
    for (int channel = 0; channel < 2; ++channel)
    {
        // The impulse written at 1000 must peak at 1004 in both channels, although the input has
        // one.
        EXPECT_EQ(peakIndex(rendered, channel), impulseAt + fixtureLatencyAt48k);
        // A 24-bit step is about 1.2e-7, so the tolerance covers the rounding of the input file
        // but no audible change of level.
        EXPECT_NEAR(rendered.getSample(channel, impulseAt + fixtureLatencyAt48k), 0.5f, 1.0e-6f);
    }
}

TEST_F(RenderFiles, RenderAtAnotherRateResamplesTheFile)
{
    constexpr int length = 4800;
    constexpr double renderRate = 96000.0;
    constexpr double frequency = 1000.0;
    const auto input = writeWav("in.wav", sine(2, length, frequency, fileRate, 0.5f), fileRate);
    const auto output = folder.getChildFile("out.wav");

    EXPECT_EQ(renderFile({fixtureBundle(), input, output, renderRate, 256}), "");

    auto reader = open(output);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, renderRate);
    // The same 0.1 s: 4800 samples at 48 kHz become 9600 at 96 kHz.
    EXPECT_EQ(reader->lengthInSamples, 2 * length);
    // A sine keeps its level and its frequency: 96 samples a period at 96 kHz.
    juce::AudioBuffer<float> rendered(2, 2 * length);
    reader->read(&rendered, 0, 2 * length, 0, true, true);
    // Measures samples 2400 to 7199, the middle half, away from the ends where a resampler has no
    // neighbouring input to work from.
    EXPECT_NEAR(rendered.getMagnitude(0, length / 2, length), 0.5f, 0.02f);
    int upwardCrossings = 0;
    for (int index = length / 2 + 1; index < length / 2 + 9600; ++index)
        upwardCrossings += rendered.getSample(0, index - 1) < 0.0f && rendered.getSample(0, index) >= 0.0f;
    EXPECT_NEAR(upwardCrossings, 100, 1);
}

TEST_F(RenderFiles, ProgramRefusesABadInputWithOneLine)
{
    const auto damaged = folder.getChildFile("damaged.wav");
    ASSERT_TRUE(damaged.replaceWithText("not audio"));
    // One path that does not exist and one file that exists but holds plain text, so both opening
    // and decoding are made to fail.
    for (const auto& input : {folder.getChildFile("missing.wav"), damaged})
    {
        SCOPED_TRACE(input.getFileName());
        juce::ChildProcess program;
        // Just the error stream is captured; anything on standard output is not counted in the
        // lines below.
        ASSERT_TRUE(program.start(juce::StringArray{TONEDIAL_RENDER_PROGRAM, "Kelvor", input.getFullPathName(),
                                                    folder.getChildFile("out.wav").getFullPathName()},
                                  juce::ChildProcess::wantStdErr));
        const auto errors = program.readAllProcessOutput();
        program.waitForProcessToFinish(10000); // the output can end before the exit is known
        EXPECT_NE(program.getExitCode(), 0u);
        // A debug build of JUCE announces its version on start-up; that line is JUCE's, not the program's.
        auto lines = juce::StringArray::fromLines(errors.trimEnd());
        lines.removeString(juce::SystemStats::getJUCEVersion());
        EXPECT_EQ(lines.size(), 1) << errors;
        EXPECT_TRUE(errors.contains(input.getFileName())) << errors;
        // Both passes name the same output path, so a file left by either would show here.
        EXPECT_FALSE(folder.getChildFile("out.wav").exists());
    }
}

} // namespace
} // namespace tonedial::host::testing
