// The popups' tests need JUCE's GUI classes, and a HOME of their own so that settings, the temporary
// take and the recordings folder stay out of the real user's.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
class ToolsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        home = juce::File::createTempFile("tools-tests-home");
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override
    {
        gui.reset();
        home.deleteRecursively();
    }

private:
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ToolsTestEnvironment);
} // namespace
