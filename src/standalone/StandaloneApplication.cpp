#include "standalone/StandaloneApplication.h"

#include "standalone/StandaloneMainWindow.h"

namespace
{
TonedialPluginHolder::Factory productFactory = nullptr;

class StandaloneApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return {}; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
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

    void shutdown() override { window.reset(); }
    void systemRequestedQuit() override { quit(); }

private:
    juce::String name{"Tonedial"};
    std::unique_ptr<StandaloneMainWindow> window;
};
} // namespace

int runStandaloneApplication(int argc, char* argv[], TonedialPluginHolder::Factory factory)
{
    productFactory = factory;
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
