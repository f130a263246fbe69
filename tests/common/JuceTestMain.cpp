// The main of the test programs that need JUCE: it is initialised on the test thread, which is then
// the message thread, as in a host that creates plug-ins on its main thread, and HOME points at a
// scratch folder for the run, so that settings files and recording folders stay out of the real
// user's.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    const auto home = juce::File::createTempFile("tonedial-tests-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
