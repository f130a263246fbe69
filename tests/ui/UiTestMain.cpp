// The main of the standalone tests until they take tests/common's JuceTestMain: JUCE's GUI classes and
// message loop, and a HOME of their own so that settings and recording folders stay out of the real user's.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    auto home = juce::File::createTempFile("ui-tests-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
