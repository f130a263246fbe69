// The recorder as the standalone amp drives it, watched from outside on a real file system: a take in
// a process of its own that is killed mid-take, that runs into a file-size limit, or whose device
// changes its rate. What counts is what a WAV reader finds on disk and what the save popup says.
#include "RecordingTestSupport.h"
#include "core/settings/SettingsManager.h"
#include "tools/recorder/RecorderControls.h"
#include "uitest_BinaryData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr int channels = 2, blockAlign = channels * 2, headerBytes = 44;

tonedial::ProductInfo productNamed(const char* name)
{
    return {.name = name,
            .settingsElementName = "TonedialUiTest",
            .version = "1.0.204",
            .assets = {uitest::BinaryData::getNamedResource, uitest::BinaryData::namedResourceList,
                       uitest::BinaryData::namedResourceListSize}};
}

// The take writer in a process of its own, read line by line.
class TakeWriter
{
public:
    TakeWriter(const juce::String& product, double seconds, long long sizeLimit, double changeAt, double speed,
               const juce::String& saveAs = {}, const juce::String& change = "rate")
    {
        started = process.start(juce::StringArray{TONEDIAL_TAKE_WRITER, product, juce::String(seconds),
                                                  juce::String(rate), juce::String(channels), juce::String(sizeLimit),
                                                  juce::String(changeAt), change, juce::String(speed), saveAs},
                                juce::ChildProcess::wantStdOut);
    }

    // The next line of its output; empty at its end.
    juce::String nextLine()
    {
        while (!pending.containsChar('\n'))
        {
            char chunk[256];
            const int n = process.readProcessOutput(chunk, sizeof(chunk));
            if (n <= 0)
            {
                auto rest = pending;
                pending.clear();
                return rest;
            }
            pending += juce::String(chunk, (size_t)n);
        }
        const auto line = pending.upToFirstOccurrenceOf("\n", false, false);
        pending = pending.fromFirstOccurrenceOf("\n", false, false);
        return line;
    }

    // Every remaining line.
    juce::StringArray rest()
    {
        juce::StringArray lines;
        for (auto line = nextLine(); line.isNotEmpty() || process.isRunning(); line = nextLine())
            if (line.isNotEmpty())
                lines.add(line);
        return lines;
    }

    juce::ChildProcess process;
    bool started = false;

private:
    juce::String pending;
};

juce::String valueOf(const juce::StringArray& lines, const juce::String& key)
{
    for (const auto& line : lines)
        if (line.startsWith(key))
            return line.fromFirstOccurrenceOf(key, false, false).trim();
    return {};
}

struct OnDisk
{
    double sampleRate = 0;
    int numChannels = 0;
    juce::int64 frames = -1;
    // The left channel holds the writer's 440 Hz sine sample for sample, in order, but for whole blocks
    // that never reached the file: a disk that stalls for longer than the take's buffer lasts drops the
    // blocks that do not fit, and the file goes on with the next block that did.
    bool sinesIntact = false;
    int droppedBlocks = 0;
};

// Whether the left channel from `frame` on follows the writer's sine from `played` on, for `count` samples.
bool followsTheSine(const juce::AudioBuffer<float>& samples, int frame, juce::int64 played, int count)
{
    for (int i = 0; i < count && frame + i < samples.getNumSamples(); ++i)
    {
        const double expected =
            recordingtest::amplitude *
            std::sin(juce::MathConstants<double>::twoPi * recordingtest::leftHz * (double)(played + i) / rate);
        if (std::abs(samples.getSample(0, frame + i) - expected) >= 2.0 / 32767.0)
            return false;
    }
    return true;
}

OnDisk readBack(const juce::File& file)
{
    OnDisk found;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return found;
    found.sampleRate = reader->sampleRate;
    found.numChannels = (int)reader->numChannels;
    found.frames = reader->lengthInSamples;
    juce::AudioBuffer<float> samples(found.numChannels, (int)found.frames);
    reader->read(&samples, 0, (int)found.frames, 0, true, true);
    found.sinesIntact = found.frames > 0;
    constexpr int samplesThatSettleIt = 24, mostBlocksInAGap = 200; // a gap of up to two seconds
    juce::int64 skipped = 0;
    for (int i = 0; i < (int)found.frames && found.sinesIntact; ++i)
    {
        if (followsTheSine(samples, i, i + skipped, 1))
            continue;
        // Dropped blocks: what follows is a later block's start.
        int blocks = 1;
        const auto missing = [&](int b) { return skipped + b * recordingtest::writerBlockFrames; };
        while (blocks <= mostBlocksInAGap && !followsTheSine(samples, i, i + missing(blocks), samplesThatSettleIt))
            ++blocks;
        found.sinesIntact = blocks <= mostBlocksInAGap && (i + skipped) % recordingtest::writerBlockFrames == 0;
        skipped = missing(blocks);
        found.droppedBlocks += blocks;
    }
    if (found.droppedBlocks > 0)
        std::cout << file.getFileName() << ": " << found.droppedBlocks
                  << " blocks did not reach the file (the disk or the writing thread stalled)" << std::endl;
    return found;
}
} // namespace

TEST(TakeOnDisk, AKilledTakeKeepsAllButItsLastMomentAndIsOfferedAtTheNextStart)
{
    static const auto product = productNamed("Tonedial Take Killed");
    TakeWriter writer(product.name, 30.0, 0, 0.0, 1.0);
    ASSERT_TRUE(writer.started);
    juce::int64 played = 0;
    while (played < (juce::int64)(3.2 * rate))
    {
        const auto line = writer.nextLine();
        ASSERT_TRUE(line.isNotEmpty()) << "the writer ended early";
        if (line.startsWith("played "))
            played = line.fromFirstOccurrenceOf(" ", false, false).getLargeIntValue();
    }
    ASSERT_TRUE(writer.process.kill());
    for (const auto& line : writer.rest()) // what it said before it died
        if (line.startsWith("played "))
            played = line.fromFirstOccurrenceOf(" ", false, false).getLargeIntValue();
    writer.process.waitForProcessToFinish(5000);

    // The header follows the data about once a second, behind a buffer of under a second.
    const auto take = TemporaryRecording(product).getFile();
    const auto found = readBack(take);
    EXPECT_EQ(found.sampleRate, rate);
    EXPECT_EQ(found.numChannels, channels);
    EXPECT_GE(found.frames, played - (juce::int64)(2.0 * rate)) << "of " << played << " played";
    EXPECT_LE(found.frames, played + (juce::int64)(rate / 4)) << "it says what it played every quarter second";
    EXPECT_TRUE(found.sinesIntact);
    if (recordingtest::soxAvailable())
    {
        EXPECT_EQ(recordingtest::soxChannels(take), "2");
    }

    // The next start offers it in the save popup, whole up to the last frame that reached the disk.
    const auto onDisk = (take.getSize() - headerBytes) / blockAlign;
    Recorder recorder;
    RecorderControls controls(product, &recorder);
    juce::Component editor;
    editor.setSize(1000, 716);
    controls.addTo(editor);
    controls.placePopups(1000.0f, 716.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(600);
    EXPECT_TRUE(controls.isNaming());
    EXPECT_TRUE(controls.recordingPopup.getError().contains("from before")) << controls.recordingPopup.getError();
    EXPECT_FALSE(controls.startRecordingButton.isEnabled()) << "nothing can overwrite it before it is saved";
    EXPECT_EQ(readBack(take).frames, onDisk);

    controls.discardRecording();
    EXPECT_FALSE(take.exists());
    RecorderControls later(product, &recorder);
    juce::Component another;
    later.addTo(another);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(400);
    EXPECT_FALSE(later.isNaming()) << "a discarded take is not offered again";
}

// A file-size limit stands for a full disk: the take stops where the file stops, the popup says it was
// cut short and how long the kept part is, and what is saved is exactly that part.
TEST(TakeOnDisk, AFullDiskCutsTheTakeShortSaysSoAndKeepsWhatWasWrittenReadable)
{
    static const auto product = productNamed("Tonedial Take Full Disk");
    constexpr long long limit = 225322; // not a whole number of frames past the header
    const auto folder = juce::File::createTempFile("take-full-disk");
    {
        auto store = SettingsManager::getInstance(product);
        ASSERT_NE(store, nullptr);
        store->setString(TemporaryRecording::folderKey, folder.getFullPathName());
    }
    TakeWriter writer(product.name, 4.0, limit, 0.0, 2.0, "short take");
    ASSERT_TRUE(writer.started);
    const auto lines = writer.rest();

    const auto keptFrames = (limit - headerBytes) / blockAlign;
    const auto take = TemporaryRecording(product).getFile();
    const auto found = readBack(take);
    EXPECT_EQ(found.frames, keptFrames);
    EXPECT_TRUE(found.sinesIntact);
    EXPECT_EQ(take.getSize(), headerBytes + keptFrames * blockAlign);

    const auto notice = valueOf(lines, "notice:");
    EXPECT_TRUE(notice.contains("cut short")) << notice;
    EXPECT_TRUE(notice.contains(juce::String((double)keptFrames / rate, 1) + " s")) << notice;

    const juce::File saved(valueOf(lines, "saved:"));
    ASSERT_TRUE(saved.existsAsFile()) << lines.joinIntoString("\n");
    EXPECT_EQ(readBack(saved).frames, keptFrames);
    folder.deleteRecursively();
}

// A change of the device's rate or channels mid-take ends the take there: the file holds what was
// played before the change, as it was played, and the notice says what ended it.
TEST(TakeOnDisk, ARateOrChannelChangeEndsTheTakeAtTheChangeInItsOwnFormat)
{
    struct Case
    {
        const char* change;
        const tonedial::ProductInfo* product;
        juce::StringArray notice;
    };
    static const auto rateCase = productNamed("Tonedial Take Rate Change");
    static const auto channelsCase = productNamed("Tonedial Take Channel Change");
    for (const auto& [change, product, notice] : {Case{"rate", &rateCase, {"sample rate changed", "48000 Hz"}},
                                                  Case{"channels", &channelsCase, {"channel configuration changed"}}})
    {
        SCOPED_TRACE(change);
        TakeWriter writer(product->name, 3.0, 0, 1.5, 2.0, {}, change);
        ASSERT_TRUE(writer.started);
        const auto lines = writer.rest();
        const auto before = valueOf(lines, "changed").getLargeIntValue();
        ASSERT_GT(before, 0) << lines.joinIntoString("\n");

        const auto found = readBack(TemporaryRecording(*product).getFile());
        EXPECT_EQ(found.sampleRate, rate);
        EXPECT_EQ(found.numChannels, channels);
        EXPECT_EQ(found.frames, before) << "everything before the change, nothing after it";
        EXPECT_TRUE(found.sinesIntact);
        const auto said = valueOf(lines, "notice:");
        for (const auto& words : notice)
            EXPECT_TRUE(said.contains(words)) << said;
    }
}

// A save that runs out of space fails, says why and leaves neither a partial file nor a lost take.
TEST(TakeOnDisk, ASaveThatRunsOutOfSpaceFailsAndLeavesNothingBehind)
{
    static const auto product = productNamed("Tonedial Take Save Full");
    const auto folder = juce::File::createTempFile("take-save-full");
    SettingsManager::getInstance(product)->setString(TemporaryRecording::folderKey, folder.getFullPathName());
    const auto take = TemporaryRecording(product).getFile();
    recordingtest::writeStereoTake(take); // 96 kB
    for (const char* format : {"wav", "ogg"})
    {
        SettingsManager::getInstance(product)->setBool(TemporaryRecording::oggFormatKey, juce::String(format) == "ogg");
        TakeWriter saver(product.name, 0.0, 2000, 0.0, 1.0, "riff");
        ASSERT_TRUE(saver.started);
        const auto lines = saver.rest();
        EXPECT_TRUE(valueOf(lines, "not saved:").contains("whole recording"))
            << format << ": " << lines.joinIntoString("\n");
        EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no)
                      .size(),
                  0)
            << format;
        EXPECT_TRUE(take.existsAsFile());
    }
    folder.deleteRecursively();
}

// Two windows of one amp share its take: while one records, the other neither overwrites the take nor
// offers it as left from before; once the first has gone, the take is offered.
TEST(TakeOnDisk, ASecondAmpNeitherOverwritesNorOffersARunningTake)
{
    static const auto product = productNamed("Tonedial Take Two Windows");
    TakeWriter first(product.name, 30.0, 0, 0.0, 1.0);
    ASSERT_TRUE(first.started);
    for (auto line = first.nextLine(); !line.startsWith("played"); line = first.nextLine())
        ASSERT_TRUE(line.isNotEmpty()) << "the first window ended early";

    Recorder recorder;
    recorder.setSampleRate(rate);
    RecorderControls second(product, &recorder);
    juce::StringArray messages;
    second.onMessage = [&](const juce::String& text) { messages.add(text); };
    juce::Component editor;
    editor.setSize(1000, 716);
    second.addTo(editor);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    EXPECT_FALSE(second.isNaming()) << "a take still being recorded was offered";
    second.startRecording();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(messages.size(), 1);

    const auto take = TemporaryRecording(product).getFile();
    const auto before = readBack(take).frames;
    juce::Thread::sleep(1500);
    EXPECT_GT(readBack(take).frames, before) << "the first window's take stopped growing";

    first.process.kill();
    first.process.waitForProcessToFinish(5000);
    EXPECT_TRUE(second.offerUnsavedTake()) << "the take is free once its window has gone";
}
