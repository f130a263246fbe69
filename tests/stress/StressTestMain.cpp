// The stress tests run with JUCE initialised on the test thread, which is then the message thread, as
// in a host that creates plug-ins on its main thread. HOME points at a scratch folder so that no test
// touches the real settings.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const auto home = juce::File::createTempFile("tonedial-stress-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
