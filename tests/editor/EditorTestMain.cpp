// The editor's tests need JUCE's GUI classes and message loop, and a HOME of their own so that the
// settings file stays out of the real user's.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    auto home = juce::File::createTempFile("editor-tests-home");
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
