#include "../ui/TestProduct.h"
#include "ui/devices/TWTabbedSettingsWindow.h"

#include <gtest/gtest.h>

namespace
{
juce::BigInteger bits(std::initializer_list<int> on)
{
    juce::BigInteger b;
    for (int i : on)
        b.setBit(i);
    return b;
}
} // namespace

TEST(DeviceChannels, FlippingAChannelKeepsTheCountWithinItsLimits)
{
    // Each row gives the channels before, the one clicked, the least and most allowed, and the
    // channels after. With {1, 2}, a click on 0 and a limit of 2, adding gives {0, 1, 2}; that is
    // one too many, so 2 goes.
    const struct
    {
        std::initializer_list<int> before;
        int index, minimum, maximum;
        std::initializer_list<int> after;
        const char* what;
    } cases[] = {
        {{0}, 1, 0, 1, {1}, "one allowed input moves to the clicked channel"},
        {{0}, 1, 0, 2, {0, 1}, "Ctrl: a second input joins"},
        {{1, 2}, 0, 0, 2, {0, 1}, "at the limit, a channel below the lowest pushes out the highest"},
        {{0, 1}, 3, 0, 2, {1, 3}, "at the limit, a channel above pushes out the lowest"},
        {{2}, 2, 1, 2, {2}, "the last channel stays when one is required"},
        {{2}, 2, 0, 2, {}, "with no minimum it switches off"},
    };
    for (const auto& c : cases)
    {
        auto b = bits(c.before);
        flipChannelBit(b, c.index, c.minimum, c.maximum);
        EXPECT_EQ(b, bits(c.after)) << c.what;
    }
}

TEST(StandaloneSettingsWindow, IsThreeQuartersOfTheEditorButNeverBelowItsMinimum)
{
    const struct
    {
        // Three quarters of 1000 is 750, so 800 applies; 2000 gives 1500. At 850, a width of 800
        // would nearly fill the editor, and the result is 765, nine tenths of it. Height is 0.72
        // of the width in all three rows.
        float editorWidth, width, height;
    } cases[] = {{1000.0f, 800.0f, 576.0f}, {2000.0f, 1500.0f, 1080.0f}, {850.0f, 765.0f, 550.8f}};
    for (const auto& c : cases)
    {
        const auto b = TWTabbedSettingsWindow::boundsInEditor(c.editorWidth, 1000.0f);
        EXPECT_FLOAT_EQ(b.getWidth(), c.width) << c.editorWidth;
        EXPECT_NEAR(b.getHeight(), c.height, 1e-3) << c.editorWidth;
        // The window stays centred horizontally whichever of the limits decided its width.
        EXPECT_FLOAT_EQ(b.getCentreX(), c.editorWidth / 2);
    }
}

TEST(StandaloneSettingsWindow, OpensOnTheDeviceTabAndSwapsPagesByTab)
{
    TWTabbedSettingsWindow window(uitest::freshProduct(), true, true);
    window.setBoundsFloat(0, 0, 800, 576);
    auto& tabs = window.tabbedComponent;
    EXPECT_TRUE(tabs.inOutTab.getToggleState());
    EXPECT_TRUE(tabs.inOutSettings.isVisible());
    EXPECT_FALSE(window.settingsComponent.isVisible());

    tabs.settingsTab.triggerClick();
    // triggerClick only posts a message, so nothing has changed until the loop has run.
    uitest::runMessageLoopFor(50);
    EXPECT_FALSE(tabs.inOutSettings.isVisible());
    EXPECT_TRUE(window.settingsComponent.isVisible());
    // A second click on the selected tab must not toggle it off, which would leave no tab
    // selected.
    tabs.settingsTab.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(tabs.settingsTab.getToggleState()) << "the selected tab stays selected";
    EXPECT_TRUE(window.settingsComponent.isVisible());
}

TEST(StandaloneSettingsWindow, TheMuteToggleIsTheHoldersFlagInBothDirections)
{
    struct Holder : StandalonePluginHolder
    {
        // No device is ever opened on this manager, so the test doesn't depend on the machine's
        // audio hardware.
        juce::AudioDeviceManager manager;
        juce::Value mute{juce::var(true)};
        juce::AudioDeviceManager& getDeviceManager() override { return manager; }
        juce::Array<ChannelConfiguration> getChannelConfigurations() const override { return {{1, 1}}; }
        juce::Value& getMuteInputValue() override { return mute; }
        // Returned unchanged, so the test can look for the same text in the window.
        juce::String getDeviceProblem() const override { return "No audio device is open."; }
    } holder;

    TWTabbedSettingsWindow window(uitest::freshProduct(), true, true);
    window.setBoundsFloat(0, 0, 1000, 720);
    // The device page has to be built for a holder first; the mute button below is taken from it.
    // The holder is declared before the window and so outlives it.
    window.rebuildAudioDeviceSelector(holder, 2, 2);
    auto& mute = window.inOutComponent->getMuteButton();
    EXPECT_TRUE(mute.getToggleState());
    mute.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_FALSE((bool)holder.mute.getValue());
    holder.mute = true;
    // No message loop runs after the assignment, and juce::Value tells its listeners later. The
    // button must therefore read the shared value itself instead of waiting to be told.
    EXPECT_TRUE(mute.getToggleState());
    EXPECT_EQ(window.inOutComponent->getShownDeviceProblem(), "No audio device is open.");
    EXPECT_NE(window.inOutComponent->getDeviceSelector(), nullptr);
}
