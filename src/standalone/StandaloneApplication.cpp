#include "standalone/StandaloneApplication.h"

#include "standalone/StandaloneMainWindow.h"

#include <atomic>
#include <csignal>

namespace
{
TonedialPluginHolder::Factory productFactory = nullptr;
constexpr int signalCheckMs = 100;

// Set by SIGTERM (a desktop logging out) or SIGINT (Ctrl+C); the application then quits as when its
// window is closed: the settings are written and a running take is completed.
std::atomic<bool> quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onQuitSignal(int signalNumber)
{
    quitSignalled.store(true);
    // A second signal ends the program at once, should the clean end hang.
    std::signal(signalNumber, SIG_DFL);
}

void installSignalHandlers()
{
    std::signal(SIGTERM, onQuitSignal);
    std::signal(SIGINT, onQuitSignal);
#ifdef SIGXFSZ
    // A take that reaches a file-size limit is ended and reported; the limit must not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

class QuitSignalWatcher : private juce::Timer
{
public:
    QuitSignalWatcher() { startTimer(signalCheckMs); }

private:
    void timerCallback() override
    {
        if (quitSignalled.exchange(false))
            juce::JUCEApplicationBase::quit();
    }
};

class StandaloneApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return {}; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        // The message manager has put its own SIGINT handler over ours by now, one that quits on every
        // signal; ours again, so that SIGINT too ends the program at once the second time.
        installSignalHandlers();
        signalWatcher = std::make_unique<QuitSignalWatcher>();
        auto holder = std::make_unique<TonedialPluginHolder>(productFactory);
        if (holder->getProcessor() == nullptr)
        {
            quit();
            return;
        }
        name = holder->getProductName();
        window = std::make_unique<StandaloneMainWindow>(std::move(holder));
        window->setVisible(true);
    }

    void shutdown() override
    {
        window.reset();
        signalWatcher.reset();
    }
    void systemRequestedQuit() override { quit(); }

private:
    juce::String name{"Tonedial"};
    std::unique_ptr<StandaloneMainWindow> window;
    std::unique_ptr<QuitSignalWatcher> signalWatcher;
};
} // namespace

int runStandaloneApplication(int argc, char* argv[], TonedialPluginHolder::Factory factory)
{
    productFactory = factory;
    installSignalHandlers();
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return new StandaloneApplication(); };
#if JUCE_WINDOWS
    // JUCE reads a Windows application's command line from Windows itself.
    juce::ignoreUnused(argc, argv);
    return juce::JUCEApplicationBase::main();
#else
    return juce::JUCEApplicationBase::main(argc, (const char**)argv);
#endif
}
