/*
 * Checks how a take gets its name, is saved as WAV or OGG, and what a failed save reports. Most
 * tests put a stereo take at the path the recording gives, steer the save through the settings
 * store, call saveAs, and then look at both the returned result and the files on disk. Store and
 * recording are built from the same product, so a setting written between two saves changes where
 * or how the next one goes. The take has to be written before a save can succeed.
 */
#include "tools/recorder/TemporaryRecording.h"
#include "../ui/TestProduct.h"
#include "RecordingTestSupport.h"
#include "core/folders/UserFolders.h"
#include "core/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace
{
// The members initialise in the order they are declared: store and recording both need product, so
// it has to stay first.
struct Fixture
{
    const tonedial::ProductInfo& product = uitest::freshProduct();
    SettingsManager& store = *SettingsManager::getInstance(product);
    TemporaryRecording recording{product};
    // createTempFile only picks an unused name and creates nothing. Tests that place files there
    // themselves must call createDirectory first.
    juce::File folder = juce::File::createTempFile("recordings");

    // The folder is set after the recording was constructed, so the tests rely on saveAs reading
    // the setting when it runs.
    Fixture() { store.setString(TemporaryRecording::folderKey, folder.getFullPathName()); }
    ~Fixture() { folder.deleteRecursively(); }
};
} // namespace

TEST(TemporaryRecording, TheTakeKeepsItsNameInTheProductsOwnUserFolder)
{
    const auto& product = uitest::freshProduct();
    TemporaryRecording recording(product);
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_EQ(recording.getFile().getFileName(), "TmpRec.wav");
    // isAChildOf accepts any depth below the home directory, so only the file name and the
    // product's name in the path are pinned down.
    EXPECT_TRUE(recording.getFile().isAChildOf(home)) << recording.getFile().getFullPathName();
    EXPECT_TRUE(recording.getFile().getFullPathName().contains(product.name));
}

TEST(TemporaryRecording, EnteredNamesBecomeSafeFileNamesInsideTheFolder)
{
    // Separators, reserved characters and control characters become one underscore each, and a
    // ".." becomes a single one: "../../etc/passwd" gives four underscores, then "etc_passwd".
    // Blank names fall back to "riff", a trailing dot is dropped, and "CON", a device name on
    // Windows, gets a suffix.
    const struct
    {
        const char* entered;
        const char* safe;
    } cases[] = {
        {"riff", "riff"},
        {"a/b\\c", "a_b_c"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {"what?*<>|\":", "what_______"},
        {"  ", "riff"},
        {"", "riff"},
        {".hidden", "_hidden"},
        {"take.", "take"},
        {"CON", "CON_"},
        {"tab\there", "tab_here"},
    };
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("takes");
    for (const auto& c : cases)
    {
        const auto safe = TemporaryRecording::sanitiseName(c.entered);
        EXPECT_EQ(safe, juce::String(c.safe)) << c.entered;
        // getChildFile resolves separators and "..", so a name that still held them would end up
        // with another parent. This only computes paths; the folder need not exist.
        EXPECT_EQ(folder.getChildFile(safe + ".wav").getParentDirectory(), folder) << c.entered;
    }
}

TEST(TemporaryRecording, SavingNeverOverwritesAndCountsOnlyTheSameFormat)
{
    Fixture f;
    recordingtest::writeStereoTake(f.recording.getFile());
    f.folder.createDirectory();
    // Same name, other extension: were it counted as taken, the first save below would become
    // riff_1.wav instead of riff.wav.
    f.folder.getChildFile("riff.ogg").replaceWithText("older take");

    const auto first = f.recording.saveAs("riff");
    const auto second = f.recording.saveAs("riff");
    ASSERT_TRUE(first.saved) << first.error;
    ASSERT_TRUE(second.saved) << second.error;
    EXPECT_EQ(first.file.getFileName(), "riff.wav");
    EXPECT_EQ(second.file.getFileName(), "riff_1.wav");
    EXPECT_EQ(f.folder.getChildFile("riff.ogg").loadFileAsString(), "older take");
    // A WAV save must match the take byte for byte, so it may not be mixed or re-encoded.
    EXPECT_TRUE(first.file.hasIdenticalContentTo(f.recording.getFile()));
    EXPECT_TRUE(f.recording.getFile().existsAsFile()) << "the take stays after saving";
    if (recordingtest::soxAvailable())
    {
        EXPECT_EQ(recordingtest::soxChannels(second.file), "2");
    }
}

TEST(TemporaryRecording, OggHoldsTheMixOfBothChannels)
{
    Fixture f;
    recordingtest::writeStereoTake(f.recording.getFile());
    f.store.setBool(TemporaryRecording::oggFormatKey, true);

    const auto result = f.recording.saveAs("mix");
    ASSERT_TRUE(result.saved) << result.error;
    EXPECT_EQ(result.file.getFileName(), "mix.ogg");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(result.file));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 1u);
    juce::AudioBuffer<float> decoded(1, (int)reader->lengthInSamples);
    // The two flags ask for the left channel only, which is the whole of a mono file.
    reader->read(&decoded, 0, decoded.getNumSamples(), 0, true, false);
    // Each channel enters the mix at half gain: both sines at half their amplitude.
    const double expected = recordingtest::amplitude / 2.0;
    // Each sine is measured at its own frequency. If only the left channel were kept, leftHz would
    // come out at full amplitude and rightHz near zero. The tolerance leaves room for the lossy
    // encoding.
    EXPECT_NEAR(recordingtest::componentAmplitude(decoded, recordingtest::leftHz, reader->sampleRate), expected, 0.03);
    EXPECT_NEAR(recordingtest::componentAmplitude(decoded, recordingtest::rightHz, reader->sampleRate), expected, 0.03);
    if (recordingtest::soxAvailable())
    {
        EXPECT_EQ(recordingtest::soxChannels(result.file), "1");
    }
}

// The recorder's folder button opens recordingsFolder(): it must be where the saves went.
TEST(TemporaryRecording, AMissingFolderIsCreatedAndAnEmptySettingMeansTheDefaultFolder)
{
    Fixture f;
    recordingtest::writeStereoTake(f.recording.getFile());
    // Not even the fixture's folder exists here, so the save has to create three levels.
    const auto nested = f.folder.getChildFile("new").getChildFile("deeper");
    f.store.setString(TemporaryRecording::folderKey, nested.getFullPathName());
    const auto intoNew = f.recording.saveAs("riff");
    ASSERT_TRUE(intoNew.saved) << intoNew.error;
    EXPECT_EQ(intoNew.file.getParentDirectory(), nested);
    EXPECT_EQ(f.recording.recordingsFolder(), nested);

    f.store.setString(TemporaryRecording::folderKey, "");
    const auto intoDefault = f.recording.saveAs("riff");
    ASSERT_TRUE(intoDefault.saved) << intoDefault.error;
    EXPECT_EQ(intoDefault.file.getParentDirectory(), tonedial::folders::defaultRecordingsFolder());
    EXPECT_EQ(f.recording.recordingsFolder(), tonedial::folders::defaultRecordingsFolder());
}

TEST(TemporaryRecording, AFailedSaveSaysWhyLeavesNothingAndKeepsTheTake)
{
    Fixture f;
    recordingtest::writeStereoTake(f.recording.getFile());
    f.folder.createDirectory();
    // A folder below a plain file can never be created, whoever runs the test.
    const auto blocker = f.folder.getChildFile("not a folder");
    blocker.replaceWithText("x");
    f.store.setString(TemporaryRecording::folderKey, blocker.getChildFile("takes").getFullPathName());

    const auto result = f.recording.saveAs("riff");
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.error.contains("folder")) << result.error;
    // The search is recursive and includes directories, so a half-written file or a stray folder
    // would raise the count above one.
    EXPECT_EQ(f.folder.findChildFiles(juce::File::findFilesAndDirectories, true).size(), 1) << "only the blocker";
    EXPECT_TRUE(f.recording.getFile().existsAsFile());

    f.recording.deleteTake();
    // The folder is made valid again first, which leaves the missing take as the only reason for
    // this save to fail.
    f.store.setString(TemporaryRecording::folderKey, f.folder.getFullPathName());
    const auto nothing = f.recording.saveAs("riff");
    EXPECT_FALSE(nothing.saved);
    EXPECT_FALSE(nothing.error.isEmpty());
}
