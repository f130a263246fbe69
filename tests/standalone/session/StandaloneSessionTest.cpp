// Kelvor's standalone application on a private X and JACK server, driven by real clicks and keys: unmute
// in the settings window, play a sine in, start the metronome, record a take, name and save it. The saved
// take must hold the amp's sound and none of the metronome's clicks, which the application's own output
// carries at the same time. Screenshots of both settings tabs and every popup land in the build folder.
#include "DesktopSession.h"
#include "KelvorLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <complex>
#include <iostream>

namespace
{
constexpr const char* windowTitle = "Tonedial Kelvor";
// While the input is muted the window's notice takes a band of 0.04 of the amp's height above it.
int noticeHeightAbove(int ampHeight)
{
    return static_cast<int>(0.04f * static_cast<float>(ampHeight));
}
constexpr juce::uint32 noticeColour = 0xFF8A2A22;

// On a picture of the window: the notice's band fills the rows above the amp, and the amp starts right
// below it.
void expectTheAmpRightBelowTheNotice(const juce::File& picture, int noticeHeight)
{
    const auto image = juce::ImageFileFormat::loadFrom(picture);
    ASSERT_TRUE(image.isValid()) << picture.getFullPathName();
    const int x = image.getWidth() / 4;
    EXPECT_EQ(image.getPixelAt(x, noticeHeight - 1), juce::Colour(noticeColour)) << "the notice's last row";
    EXPECT_NE(image.getPixelAt(x, noticeHeight), juce::Colour(noticeColour)) << "the amp's first row";
}
// jack_simple_client plays a 200-sample sine table, one step a sample: 240 Hz at 48 kHz, exactly periodic.
constexpr int sinePeriod = 200;
constexpr double sampleRate = 48000.0, sineHz = sampleRate / sinePeriod;
constexpr int metronomeBpm = 120; // the metronome's start tempo
constexpr double takeSeconds = 3.0;

juce::AudioBuffer<float> readWav(const juce::File& file, double& rate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    rate = reader->sampleRate;
    juce::AudioBuffer<float> samples((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read(&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

double rms(const float* x, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += (double)x[i] * x[i];
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// Amplitude of the component at `hz` (Goertzel over whole periods).
double amplitudeAt(const float* x, int n, double hz)
{
    const double w = 2 * juce::MathConstants<double>::pi * hz / sampleRate;
    std::complex<double> sum;
    for (int i = 0; i < n; ++i)
        sum += (double)x[i] * std::polar(1.0, -w * i);
    return 2 * std::abs(sum) / n;
}

// What changes from one period of the input to the next, in 5 ms windows: nearly nothing in the amp's
// steady answer to a steady sine, a burst wherever a click was added. Returns the windows' start times
// (seconds) whose change is above `share` of the signal's level.
constexpr int burstWindow = 240;
std::vector<double> burstsAbove(const float* x, int n, double share)
{
    constexpr int window = burstWindow;
    const double level = rms(x, n);
    std::vector<double> times;
    for (int start = sinePeriod; start + window <= n; start += window)
    {
        double sum = 0;
        for (int i = start; i < start + window; ++i)
            sum += juce::square((double)x[i] - x[i - sinePeriod]);
        if (std::sqrt(sum / window) > share * level)
            times.push_back(start / sampleRate);
    }
    return times;
}

// The first window of each run of bursts.
std::vector<double> onsets(const std::vector<double>& bursts)
{
    std::vector<double> first;
    for (const double t : bursts)
        if (first.empty() || t - first.back() > 0.1)
            first.push_back(t);
    return first;
}

// The first window of each run of consecutive burst windows at least `shortest` windows long. A click
// rings for some 80 ms (17 to 20 windows); an audio cycle that the server missed under load puts the
// amp's input in the output for that cycle, a burst of two or three windows.
std::vector<double> longBurstStarts(const std::vector<double>& bursts, int shortest)
{
    constexpr double windowSeconds = burstWindow / sampleRate;
    std::vector<double> starts;
    size_t runStart = 0;
    for (size_t i = 1; i <= bursts.size(); ++i)
        if (i == bursts.size() || bursts[i] - bursts[i - 1] > 1.5 * windowSeconds)
        {
            if ((int)(i - runStart) >= shortest)
                starts.push_back(bursts[runStart]);
            runStart = i;
        }
    return starts;
}

// Pairs of onsets a whole number of beats apart. Clicks in a take would make one of every pair of
// them, spaced to the sample since the take holds exactly what the amp played; the odd burst of an
// audio cycle missed under load lands anywhere.
int beatMultiplePairs(const std::vector<double>& onsetTimes, double beat, double tolerance)
{
    int pairs = 0;
    for (size_t i = 0; i < onsetTimes.size(); ++i)
        for (size_t j = i + 1; j < onsetTimes.size(); ++j)
        {
            const double beats = (onsetTimes[j] - onsetTimes[i]) / beat;
            pairs += beats > 0.5 && std::abs(beats - std::round(beats)) * beat <= tolerance ? 1 : 0;
        }
    return pairs;
}

juce::String listOf(const std::vector<double>& times)
{
    juce::StringArray texts;
    for (const double t : times)
        texts.add(juce::String(t, 3));
    return texts.joinIntoString(", ");
}

} // namespace

TEST(StandaloneSession, ATakeRecordedWithTheMetronomeOnHoldsTheAmpAndNoClick)
{
    const auto missing = e2e::DesktopSession::missingPrograms();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs an X server, a JACK server and X input tools; missing: " << missing.joinIntoString(", ")
                     << " (Debian: xvfb jackd2 xdotool imagemagick)";
    const juce::File app(TONEDIAL_KELVOR_APP);
    ASSERT_TRUE(app.existsAsFile()) << app.getFullPathName();
    const juce::File shots(TONEDIAL_SCREENSHOTS);
    shots.deleteRecursively();

    e2e::DesktopSession session;
    ASSERT_TRUE(session.isReady()) << session.getProblem();
    session.start({app.getFullPathName()});
    const auto window = session.findWindow(windowTitle, 20000);
    ASSERT_TRUE(window.isNotEmpty()) << "the application's window did not show";
    juce::Thread::sleep(1500); // the editor's first timer tick ties the settings window to the application
    auto editor = [&] { return e2e::KelvorScreen(session.geometry(window)); };
    auto shoot = [&](const char* name)
    {
        juce::Thread::sleep(600); // popups and the veil repaint
        EXPECT_TRUE(session.screenshot(session.geometry(window), shots.getChildFile(juce::String(name) + ".png")))
            << name;
    };
    auto click = [&](juce::Point<int> p, int settleMs = 300)
    {
        session.click(p.x, p.y);
        juce::Thread::sleep(settleMs);
    };

    // First start: the input is muted, and the notice above the amp says so; the amp starts right
    // below it.
    const auto noticeHeight = [&] { return noticeHeightAbove(editor().area.height); };
    const auto belowTheNotice = [&]
    { return session.geometry(window).height - editor().area.height == noticeHeight(); };
    ASSERT_TRUE(e2e::DesktopSession::waitUntil(belowTheNotice, 10000))
        << "the muted window is the amp below the notice; the notice is "
        << session.geometry(window).height - editor().area.height << " px high, not " << noticeHeight();
    shoot("01-first-start-muted");
    expectTheAmpRightBelowTheNotice(shots.getChildFile("01-first-start-muted.png"), noticeHeight());
    const auto strip = session.geometry(window);
    click({strip.x + strip.width / 2, strip.y + noticeHeight() / 2}, 600);
    shoot("02-settings-input-output");
    // On a heavily loaded machine the window may take the first press before its page is laid out:
    // one more press, only if the first has not unmuted it within five seconds.
    const auto unmuted = [&] { return session.geometry(window).height == editor().area.height; };
    click(editor().settingsWindow().muteToggle);
    if (!e2e::DesktopSession::waitUntil(unmuted, 5000))
        click(editor().settingsWindow().muteToggle);
    EXPECT_TRUE(e2e::DesktopSession::waitUntil(unmuted, 5000)) << "the notice goes once the input is unmuted";
    shoot("03-settings-input-output-unmuted");
    click(editor().settingsWindow().settingsTab);
    shoot("04-settings-settings");
    click(editor().veil());

    // A steady sine into the amp's first input, and nowhere else.
    session.start({"jack_simple_client", "tonedial-sine"});
    bool connected = false;
    for (int attempt = 0; attempt < 50 && !connected; ++attempt, juce::Thread::sleep(100))
    {
        juce::ChildProcess connect;
        connected = connect.start(juce::StringArray{"jack_connect", "tonedial-sine:output1", "Tonedial Kelvor:in_1"}) &&
                    connect.waitForProcessToFinish(5000) && connect.getExitCode() == 0;
    }
    ASSERT_TRUE(connected) << "the sine could not be connected to the amp";
    for (const char* side : {"1", "2"})
        e2e::DesktopSession::run(
            {"jack_disconnect", juce::String("tonedial-sine:output") + side, juce::String("system:playback_") + side});

    click(editor().metronomeButton(), 500);
    shoot("05-metronome");
    click(editor().metronome().trainer);
    shoot("06-speed-trainer");
    click(editor().metronome().trainer);
    click(editor().metronome().play);
    click(editor().veil());

    // The application's own output while the take runs: the amp with the metronome mixed in.
    const auto output = session.getHome().getChildFile("output.wav");
    auto& capture = session.start(
        {"jack_rec", "-f", output.getFullPathName(), "-d", juce::String(takeSeconds + 1), "Tonedial Kelvor:out_1"});
    // R starts a take from the keyboard; the record button ends it.
    session.focus(window);
    session.keys("r");
    juce::Thread::sleep((int)(takeSeconds * 1000));
    shoot("07-recording");
    click(editor().recordButton(), 500);
    shoot("08-save-recording");
    click(editor().recorderPopups().dontSave);
    shoot("09-discard-confirmation");
    click(editor().recorderPopups().cancelDiscard);
    session.focus(window);
    click(editor().recorderPopups().fileName);
    session.keys("ctrl+a");
    session.type("e2e take");
    session.keys("Return");
    juce::Thread::sleep(500);
    shoot("10-saved");
    EXPECT_TRUE(capture.waitForExit(5000));
    output.copyFileTo(shots.getChildFile("output.wav")); // kept beside the screenshots, to listen to or plot

    // The other popups, each closed on the veil again.
    click(editor().menuButton());
    shoot("11-main-menu");
    click(editor().menuItem(3));
    shoot("12-about");
    click(editor().veil());
    click(editor().menuButton());
    click(editor().menuItem(1));
    shoot("13-gate");
    click(editor().veil());
    click(editor().tunerButton());
    shoot("14-tuner");
    click(editor().veil());
    click(editor().cabButton());
    shoot("15-cab-menu");
    click(editor().veil());
    const auto knob = editor().gainKnob();
    session.press(knob.x, knob.y);
    shoot("16-value-bubble");
    session.release();

    juce::Array<juce::File> takes;
    session.getHome().findChildFiles(takes, juce::File::findFiles, true, "e2e take.wav");
    ASSERT_EQ(takes.size(), 1) << "the named take was not saved";
    takes[0].copyFileTo(shots.getChildFile("take.wav"));
    double takeRate = 0, outputRate = 0;
    const auto take = readWav(takes[0], takeRate);
    const auto heard = readWav(output, outputRate);
    ASSERT_EQ(takeRate, sampleRate);
    ASSERT_EQ(outputRate, sampleRate);
    ASSERT_GT(take.getNumSamples(), (int)(0.8 * takeSeconds * sampleRate));
    ASSERT_GT(heard.getNumSamples(), (int)(takeSeconds * sampleRate));

    // The amp: a loud answer to the sine with its harmonics at least 30 dB up on the fundamental's
    // (the table sine itself has them more than 100 dB down, so a dry or bypassed take fails).
    const float* x = take.getReadPointer(0);
    const int n = sinePeriod * (take.getNumSamples() / sinePeriod); // whole periods
    EXPECT_GT(rms(x, n), 0.01);
    double harmonics = 0;
    for (int k = 2; k <= 10; ++k)
        harmonics += juce::square(amplitudeAt(x, n, k * sineHz));
    EXPECT_GT(std::sqrt(harmonics) / amplitudeAt(x, n, sineHz), 0.03) << "the take sounds like the dry sine";

    // The clicks: the output carries one every beat, the take none. A machine under load may drop an
    // audio cycle now and then, which breaks the period in both files: so the output must show at
    // least four beat-spaced pairs of clicks (bursts as long as a click rings), and the take's
    // bursts, if any, must not keep the beat: clicks in it would put at least six pairs of its
    // onsets a whole number of beats apart.
    const double beat = 60.0 / metronomeBpm, beatTolerance = 0.011;
    const auto clicks = longBurstStarts(burstsAbove(heard.getReadPointer(0), heard.getNumSamples(), 0.3), 10);
    int beatSpaced = 0;
    for (size_t i = 1; i < clicks.size(); ++i)
        beatSpaced += std::abs(clicks[i] - clicks[i - 1] - beat) <= beatTolerance ? 1 : 0;
    EXPECT_GE(beatSpaced, 4) << "the metronome did not play: " << clicks.size() << " bursts in the output";
    const auto inTake = onsets(burstsAbove(x, take.getNumSamples(), 0.05));
    constexpr double takeBeatTolerance = 0.006; // seconds: a burst window's length, and a little
    EXPECT_LE(beatMultiplePairs(inTake, beat, takeBeatTolerance), 2)
        << "bursts in the take keep the beat, at " << listOf(inTake);
    std::cout << "screenshots: " << shots.getFullPathName() << std::endl;
}

// The later faces size freely at their own aspect; muted, they sit below the notice by the same rule.
TEST(StandaloneSession, QlxsAmpSitsBelowTheMutedInputsNoticeToo)
{
    const auto missing = e2e::DesktopSession::missingPrograms();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs an X server, a JACK server and X input tools; missing: " << missing.joinIntoString(", ");
    constexpr float qlxAspect = 1733.0f / 2430.0f;
    e2e::DesktopSession session;
    ASSERT_TRUE(session.isReady()) << session.getProblem();
    session.start({TONEDIAL_QLX_APP});
    const auto window = session.findWindow("Tonedial QLX", 20000);
    ASSERT_TRUE(window.isNotEmpty()) << "the application's window did not show";
    const auto ampHeight = [&]
    { return static_cast<int>(static_cast<float>(session.geometry(window).width) * qlxAspect); };
    const auto belowTheNotice = [&]
    { return session.geometry(window).height - ampHeight() == noticeHeightAbove(ampHeight()); };
    EXPECT_TRUE(e2e::DesktopSession::waitUntil(belowTheNotice, 10000)) << "a first start is muted";
    juce::Thread::sleep(600); // the first paint
    const auto area = session.geometry(window);
    const int noticeHeight = noticeHeightAbove(ampHeight());
    const auto picture = juce::File(TONEDIAL_SCREENSHOTS).getChildFile("qlx-first-start-muted.png");
    ASSERT_TRUE(session.screenshot(area, picture));
    expectTheAmpRightBelowTheNotice(picture, noticeHeight);
}
