#pragma once
// A private desktop for end-to-end runs: an X server (Xvfb) of its own, a JACK server of its own on the
// dummy driver, a HOME of its own, and real mouse and key events through xdotool. Every program it
// starts inherits that environment and is stopped when the session ends.
//
// Test thread only.
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace e2e
{

// A program running in the background; stopped (SIGTERM, then SIGKILL) when destroyed.
class BackgroundProgram
{
public:
    explicit BackgroundProgram(const juce::StringArray& command);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool isRunning() const;
    void stop();
    // Sends the signal (SIGTERM, SIGKILL, ...) and nothing more.
    void signal(int signalNumber);
    // Waits up to `milliseconds` for the program to end by itself.
    bool waitForExit(int milliseconds);

private:
    int pid = -1;
};

struct Rectangle
{
    int x = 0, y = 0, width = 0, height = 0;
};

class DesktopSession
{
public:
    // The programs the session needs that this machine lacks; empty when it can run.
    static juce::StringArray missingPrograms();

    struct Options
    {
        int screenWidth = 1600, screenHeight = 1200;
        bool withJack = true;
    };
    DesktopSession() : DesktopSession(Options{}) {}
    explicit DesktopSession(Options options);
    ~DesktopSession();

    // False, with the reason, when the X or JACK server did not come up.
    bool isReady() const { return problem.isEmpty(); }
    juce::String getProblem() const { return problem; }
    juce::File getHome() const { return home; }

    BackgroundProgram& start(const juce::StringArray& command);
    // Polls `condition` until it holds or `timeoutMs` passes; whether it held. A busy machine draws late.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
    // Runs a command to its end; its standard output, or an empty string after `timeoutMs`.
    static juce::String run(const juce::StringArray& command, int timeoutMs = 10000);

    // The first window whose title is exactly `title`, waited for up to `timeoutMs`; 0 if none shows.
    juce::String findWindow(const juce::String& title, int timeoutMs);
    Rectangle geometry(const juce::String& window);

    // Real pointer and key events at screen coordinates.
    void click(int x, int y);
    void press(int x, int y);
    void release();
    void focus(const juce::String& window);
    void keys(const juce::String& keySequence);
    void type(const juce::String& text);
    // Writes the part of the screen to a PNG file.
    bool screenshot(Rectangle area, const juce::File& file);

private:
    juce::File home;
    juce::String display, jackServer, problem;
    std::vector<std::unique_ptr<BackgroundProgram>> programs;
};

} // namespace e2e
