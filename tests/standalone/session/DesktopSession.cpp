/*
 * Builds a throwaway desktop by changing the test process's own environment (HOME, DISPLAY,
 * JACK_DEFAULT_SERVER) and then spawning programs that inherit it. The constructor therefore sets
 * each variable before it starts what depends on it, and leaves a reason in `problem` when a
 * server does not come up. Long-lived programs are kept in a list and stopped in reverse order,
 * while short tools such as xdotool go through run(), which bounds their time. Window lookup,
 * input events and screenshots are all built on run(), so they act on whichever display was set
 * last.
 */
#include "DesktopSession.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e
{
namespace
{
constexpr int firstDisplay = 140, lastDisplay = 199;
constexpr int serverStartMs = 10000, pollMs = 50, lostServerMs = 200;
const char* const neededPrograms[] = {"Xvfb",     "jackd",     "jack_connect", "jack_disconnect", "jack_simple_client",
                                      "jack_rec", "jack_wait", "xdotool",      "import"};

bool onPath(const juce::String& program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens(juce::SystemStats::getEnvironmentVariable("PATH", {}), ":", {}))
        if (juce::File(folder).getChildFile(program).existsAsFile())
            return true;
    return false;
}

// Checks before the first sleep and once more after the last, so 0 ms means one check without
// sleeping and 3000 ms means at most 60 sleeps. Only the sleeps are counted: a slow condition
// lengthens the wait.
bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += pollMs)
    {
        if (condition())
            return true;
        juce::Thread::sleep(pollMs);
    }
    return condition();
}
} // namespace

bool DesktopSession::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return waitFor(condition, timeoutMs);
}

BackgroundProgram::BackgroundProgram(const juce::StringArray& command)
{
    std::vector<std::string> words;
    for (const auto& word : command)
        words.push_back(word.toStdString());
    // The pointers are taken only once `words` is complete, because growing that vector could move
    // the strings they point into.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    // On failure pid stays -1, which the other methods treat as a program that has already ended.
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        pid = child;
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProgram::~BackgroundProgram()
{
    stop();
}

void BackgroundProgram::stop()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (!waitForExit(3000))
    {
        // SIGKILL cannot be ignored, so the blocking waitpid only collects the ended child and
        // leaves no zombie.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

void BackgroundProgram::signal(int signalNumber)
{
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (pid > 0)
        kill(pid, signalNumber);
}

bool BackgroundProgram::isRunning() const
{
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

bool BackgroundProgram::waitForExit(int milliseconds)
{
    if (pid <= 0)
        return true;
    // A successful waitpid also reaps the child. Its number may then be reused by the system, so
    // pid is cleared to keep later signals from hitting a stranger.
    const bool ended = waitFor([this] { return waitpid(pid, nullptr, WNOHANG) == pid; }, milliseconds);
    if (ended)
        pid = -1;
    return ended;
}

juce::StringArray DesktopSession::missingPrograms()
{
    juce::StringArray missing;
    for (const char* program : neededPrograms)
        if (!onPath(program))
            missing.add(program);
    return missing;
}

DesktopSession::DesktopSession(Options options)
{
    // createTempFile only picks an unused name; the directory is made by the next call.
    home = juce::File::createTempFile("standalone-session");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);

    // Sessions of several test programs may start at once: a server that lost a display number to
    // another one ends at once, and the next free number is tried.
    bool serving = false;
    for (int number = firstDisplay; number <= lastDisplay && !serving; ++number)
    {
        // A lock file marks a number that an X server has claimed, so it is skipped without
        // spending a start on it.
        if (juce::File("/tmp/.X" + juce::String(number) + "-lock").exists())
            continue;
        display = ":" + juce::String(number);
        setenv("DISPLAY", display.toRawUTF8(), 1);
        auto& server = start({"Xvfb", display, "-screen", "0",
                              juce::String(options.screenWidth) + "x" + juce::String(options.screenHeight) + "x24",
                              "-nolisten", "tcp"});
        const auto answers = [] { return run({"xdotool", "getdisplaygeometry"}, 2000).isNotEmpty(); };
        bool ended = false;
        // Ends early in both cases: when the server has exited, which moves on to the next number,
        // or when the display answers.
        waitFor([&] { return (ended = server.waitForExit(0)) || answers(); }, serverStartMs);
        juce::Thread::sleep(lostServerMs); // the other session's server may have answered for ours
        serving = !ended && !server.waitForExit(0) && answers();
    }
    if (!serving)
    {
        problem = "Xvfb did not start on " + display;
        return;
    }
    if (!options.withJack)
        return;

    // The process id keeps the servers of test programs running at the same time apart.
    jackServer = "tonedial-session-" + juce::String(getpid());
    setenv("JACK_DEFAULT_SERVER", jackServer.toRawUTF8(), 1);
    start({"jackd", "-n", jackServer, "-d", "dummy", "-r", "48000", "-p", TONEDIAL_SESSION_JACK_PERIOD});
    juce::ChildProcess wait;
    // jack_wait itself gives up after 10 seconds; the 15 seconds here are the outer bound. The
    // exit code is read last because it means something only once the tool has finished.
    if (!wait.start(juce::StringArray{"jack_wait", "-w", "-t", "10"}) || !wait.waitForProcessToFinish(15000) ||
        wait.getExitCode() != 0)
        problem = "jackd did not start";
}

DesktopSession::~DesktopSession()
{
    // The last started stops first: the programs before the servers they use.
    while (!programs.empty())
        programs.pop_back();
    // Comes after all programs have stopped, as a running one could still write into this folder.
    home.deleteRecursively();
}

BackgroundProgram& DesktopSession::start(const juce::StringArray& command)
{
    // The list holds pointers, so a returned reference stays valid when later starts make the
    // vector grow.
    programs.push_back(std::make_unique<BackgroundProgram>(command));
    return *programs.back();
}

juce::String DesktopSession::run(const juce::StringArray& command, int timeoutMs)
{
    // The output is read to its end before the wait, so a program that hangs (a JACK tool while the
    // server is wedged) would hold the read for ever: coreutils' timeout ends it at the deadline.
    juce::StringArray bounded{"timeout", "--kill-after=2", juce::String(timeoutMs / 1000.0, 3)};
    bounded.addArray(command);
    juce::ChildProcess process;
    if (!process.start(bounded, juce::ChildProcess::wantStdOut))
        return {};
    juce::String output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish(5000))
    {
        process.kill();
        return {};
    }
    constexpr juce::uint32 timedOut = 124, killedAfterTimeout = 137; // what timeout exits with then
    const auto exitCode = process.getExitCode();
    // Other exit codes still return the output, so a failed command that printed nothing looks the
    // same as a timeout.
    return exitCode == timedOut || exitCode == killedAfterTimeout ? juce::String() : output;
}

juce::String DesktopSession::findWindow(const juce::String& title, int timeoutMs)
{
    juce::String window;
    waitFor(
        [&]
        {
            // xdotool takes the name as a regular expression: the anchors demand the whole title,
            // and special characters in it would act as a pattern. Only the first match is kept;
            // with none, the result is an empty string.
            window = run({"xdotool", "search", "--name", "^" + title + "$"})
                         .trim()
                         .upToFirstOccurrenceOf("\n", false, false);
            return window.isNotEmpty();
        },
        timeoutMs);
    return window;
}

Rectangle DesktopSession::geometry(const juce::String& window)
{
    // The tool prints lines such as WIDTH=810, split here at the equals sign. A missing key reads
    // as 0, so a failed query gives an all-zero rectangle.
    juce::StringPairArray values;
    for (const auto& line :
         juce::StringArray::fromLines(run({"xdotool", "getwindowgeometry", "--shell", window}).trim()))
        values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
    return {values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
            values["HEIGHT"].getIntValue()};
}

void DesktopSession::click(int x, int y)
{
    run({"xdotool", "mousemove", juce::String(x), juce::String(y), "click", "1"});
}

void DesktopSession::press(int x, int y)
{
    // The button stays down after this call until release() lets it go.
    run({"xdotool", "mousemove", juce::String(x), juce::String(y), "mousedown", "1"});
}

void DesktopSession::release()
{
    run({"xdotool", "mouseup", "1"});
}

void DesktopSession::focus(const juce::String& window)
{
    run({"xdotool", "windowfocus", window});
}

void DesktopSession::keys(const juce::String& keySequence)
{
    run({"xdotool", "key", "--clearmodifiers", keySequence});
}

void DesktopSession::type(const juce::String& text)
{
    run({"xdotool", "type", "--delay", "25", text});
}

bool DesktopSession::screenshot(Rectangle area, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Builds width x height + x + y, for example 810x580+395+310 for an 810 by 580 area at (395,
    // 310).
    const auto crop = juce::String(area.width) + "x" + juce::String(area.height) + "+" + juce::String(area.x) + "+" +
                      juce::String(area.y);
    run({"import", "-window", "root", "-crop", crop, "+repage", file.getFullPathName()});
    return file.existsAsFile();
}

} // namespace e2e
