// The standalone amps' lives as a desktop sees them, on a private X and JACK server: each registers
// with JACK under its own product's name, writes its settings when they change, ends cleanly on
// SIGTERM and SIGINT with its take complete, and offers a take that an earlier run left unsaved (after a SIGTERM
// or a SIGKILL) at its next start, before anything can overwrite it.
#include "DesktopSession.h"
#include "KelvorLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>

namespace
{
constexpr const char* kelvorTitle = "Tonedial Kelvor";
constexpr double sampleRate = 48000.0; // the session's JACK server

bool sessionMissing(juce::String& why)
{
    const auto missing = e2e::DesktopSession::missingPrograms();
    why = "needs an X server, a JACK server and X input tools; missing: " + missing.joinIntoString(", ");
    return !missing.isEmpty();
}

juce::StringArray jackPorts()
{
    return juce::StringArray::fromLines(e2e::DesktopSession::run({"jack_lsp"}, 3000));
}

// The first file of that name anywhere below the folder, hidden folders (".config") included.
juce::File findUnder(const juce::File& folder, const juce::String& name)
{
    const auto found = e2e::DesktopSession::run({"find", folder.getFullPathName(), "-name", name, "-type", "f"})
                           .upToFirstOccurrenceOf("\n", false, false);
    return found.isEmpty() ? juce::File() : juce::File(found);
}

struct Take
{
    double rate = 0;
    juce::int64 frames = 0;
};

Take readTake(const juce::File& file)
{
    if (!file.existsAsFile())
        return {};
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    return {reader->sampleRate, reader->lengthInSamples};
}

// Starts Kelvor and waits for its window and its editor's first ticks.
juce::String startKelvor(e2e::DesktopSession& session, e2e::BackgroundProgram*& program)
{
    program = &session.start({TONEDIAL_KELVOR_APP});
    const auto window = session.findWindow(kelvorTitle, 20000);
    juce::Thread::sleep(1500);
    return window;
}

// Records `seconds` with the record button, in a freshly started Kelvor.
void recordFor(e2e::DesktopSession& session, const juce::String& window, double seconds)
{
    const auto record = e2e::KelvorScreen(session.geometry(window)).recordButton();
    session.click(record.x, record.y);
    juce::Thread::sleep((int)(seconds * 1000));
}

// In a freshly started Kelvor: the save popup must be open; names the take and saves it.
juce::File saveOfferedTake(e2e::DesktopSession& session, const juce::String& window, const juce::String& name,
                           const juce::String& screenshot)
{
    const e2e::KelvorScreen editor(session.geometry(window));
    session.screenshot(session.geometry(window), juce::File(TONEDIAL_SCREENSHOTS).getChildFile(screenshot + ".png"));
    session.focus(window);
    session.click(editor.recorderPopups().fileName.x, editor.recorderPopups().fileName.y);
    juce::Thread::sleep(300);
    session.keys("ctrl+a");
    session.type(name);
    session.keys("Return");
    juce::Thread::sleep(800);
    return findUnder(session.getHome(), name + ".wav");
}
} // namespace

TEST(StandaloneLifecycle, EachAmpRegistersWithJackUnderItsOwnProductsName)
{
    juce::String why;
    if (sessionMissing(why))
        GTEST_SKIP() << why;
    e2e::DesktopSession session;
    ASSERT_TRUE(session.isReady()) << session.getProblem();
    // One after the other, and JACK asked only once the window is up: libjack (1.9.21) can deadlock
    // a process that closes a client while another registers one, and each amp opens and closes one
    // to list JACK's ports before its window opens (as does every JACK tool the test runs).
    session.start({TONEDIAL_KELVOR_APP});
    EXPECT_TRUE(session.findWindow(kelvorTitle, 20000).isNotEmpty());
    session.start({TONEDIAL_QLX_APP});
    EXPECT_TRUE(session.findWindow("Tonedial QLX", 20000).isNotEmpty());
    const bool both = e2e::DesktopSession::waitUntil(
        []
        {
            const auto ports = jackPorts();
            return ports.contains("Tonedial Kelvor:out_1") && ports.contains("Tonedial QLX:out_1");
        },
        30000);
    const auto ports = jackPorts();
    EXPECT_TRUE(both) << ports.joinIntoString(", ");
    for (const auto& port : ports)
        EXPECT_FALSE(port.startsWith("Tonedial:") || port.startsWith("Tonedial-")) << port;
}

// A desktop logging out sends SIGTERM, Ctrl+C in a terminal SIGINT: either ends the amp as closing
// its window does.
TEST(StandaloneLifecycle, AQuitSignalEndsTheAmpCleanlyAndItsTakeIsOfferedAtTheNextStart)
{
    juce::String why;
    if (sessionMissing(why))
        GTEST_SKIP() << why;
    for (const auto& [signalNumber, name] : {std::pair{SIGTERM, "sigterm"}, std::pair{SIGINT, "sigint"}})
    {
        SCOPED_TRACE(name);
        e2e::DesktopSession session;
        ASSERT_TRUE(session.isReady()) << session.getProblem();
        e2e::BackgroundProgram* amp = nullptr;
        const auto window = startKelvor(session, amp);
        ASSERT_TRUE(window.isNotEmpty());

        // The settings are written while the amp runs, not only at its end.
        const auto hasSettings = [&]
        { return findUnder(session.getHome(), "Standalone.settings").loadFileAsString().contains("ampState"); };
        EXPECT_TRUE(e2e::DesktopSession::waitUntil(hasSettings, 5000)) << "no settings while the amp runs";

        constexpr double seconds = 3.0;
        recordFor(session, window, seconds);
        amp->signal(signalNumber);
        ASSERT_TRUE(amp->waitForExit(10000)) << "the amp did not end on the signal";

        const auto tmp = findUnder(session.getHome(), "TmpRec.wav");
        const auto take = readTake(tmp);
        EXPECT_EQ(take.rate, sampleRate) << tmp.getFullPathName();
        EXPECT_GE(take.frames, (juce::int64)((seconds - 1.0) * sampleRate)) << "the take was not completed";
        EXPECT_TRUE(findUnder(session.getHome(), "Standalone.settings").loadFileAsString().contains("ampState"));

        const auto again = startKelvor(session, amp);
        ASSERT_TRUE(again.isNotEmpty());
        const auto saved = saveOfferedTake(session, again, juce::String("after ") + name,
                                           juce::String("17-unsaved-take-after-") + name);
        ASSERT_TRUE(saved.existsAsFile()) << "the take from before was not offered";
        EXPECT_EQ(readTake(saved).frames, take.frames);
    }
}

TEST(StandaloneLifecycle, ATakeKilledWithTheAmpIsOfferedAtTheNextStart)
{
    juce::String why;
    if (sessionMissing(why))
        GTEST_SKIP() << why;
    e2e::DesktopSession session;
    ASSERT_TRUE(session.isReady()) << session.getProblem();
    e2e::BackgroundProgram* amp = nullptr;
    const auto window = startKelvor(session, amp);
    ASSERT_TRUE(window.isNotEmpty());
    constexpr double seconds = 4.0;
    recordFor(session, window, seconds);
    amp->signal(SIGKILL);
    ASSERT_TRUE(amp->waitForExit(5000));

    // The header follows the data about once a second.
    const auto killed = readTake(findUnder(session.getHome(), "TmpRec.wav"));
    EXPECT_GE(killed.frames, (juce::int64)((seconds - 2.0) * sampleRate)) << "an interrupted take lost too much";

    const auto again = startKelvor(session, amp);
    ASSERT_TRUE(again.isNotEmpty());
    const auto saved = saveOfferedTake(session, again, "after kill", "18-unsaved-take-after-kill");
    ASSERT_TRUE(saved.existsAsFile()) << "the take from before was not offered";
    EXPECT_GE(readTake(saved).frames, killed.frames);
}

// The amp under a file-size limit, as on a disk that fills up: the take stops where its file stops,
// the save popup opens by itself and says how much was kept, and what is saved is that part.
TEST(StandaloneLifecycle, AFullDiskEndsTheTakeAndTheSavePopupSaysSo)
{
    juce::String why;
    if (sessionMissing(why))
        GTEST_SKIP() << why;
    if (e2e::DesktopSession::run({"prlimit", "--version"}).isEmpty())
        GTEST_SKIP() << "needs prlimit (util-linux)";
    e2e::DesktopSession session;
    ASSERT_TRUE(session.isReady()) << session.getProblem();
    constexpr int limit = 400000; // bytes: about two seconds of a stereo take at 48 kHz
    session.start({"prlimit", "--fsize=" + juce::String(limit), TONEDIAL_KELVOR_APP});
    const auto window = session.findWindow(kelvorTitle, 20000);
    ASSERT_TRUE(window.isNotEmpty());
    juce::Thread::sleep(1500);
    recordFor(session, window, 4.0);

    const auto tmp = findUnder(session.getHome(), "TmpRec.wav");
    const auto take = readTake(tmp);
    constexpr int headerBytes = 44, blockAlign = 4;
    EXPECT_EQ(take.frames, (limit - headerBytes) / blockAlign) << "the take does not hold what reached the disk";
    const auto saved = saveOfferedTake(session, window, "full disk take", "19-full-disk-take-cut-short");
    ASSERT_TRUE(saved.existsAsFile()) << "the save popup did not open by itself";
    EXPECT_EQ(readTake(saved).frames, take.frames);
}
