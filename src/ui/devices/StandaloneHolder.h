#pragma once
// What the editor may use of the standalone application: its main window (found among the desktop's
// top-level windows) and the plug-in holder behind it, which owns the audio device manager, the list
// of channel configurations, the input-mute flag of feedback protection and a callback that asks the
// editor to show its audio settings. The standalone application implements both; in a plug-in neither
// exists and findStandalonePluginHolder returns null. Message thread only.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

struct ChannelConfiguration
{
    short numIns = 0;
    short numOuts = 0;
};

class StandalonePluginHolder
{
public:
    // While the input is muted the application's window shows its notice above the editor, in a band
    // of this share of the editor's height; the editor keeps itself below it.
    static constexpr float mutedNoticeShareOfEditor = 0.04f;
    static int mutedNoticeHeight(int editorHeight)
    {
        return static_cast<int>(mutedNoticeShareOfEditor * static_cast<float>(editorHeight));
    }

    virtual ~StandalonePluginHolder() = default;

    virtual juce::AudioDeviceManager& getDeviceManager() = 0;
    virtual juce::Array<ChannelConfiguration> getChannelConfigurations() const = 0;
    // A bool: true while the input is muted so that a badly set-up interface cannot feed back.
    virtual juce::Value& getMuteInputValue() = 0;
    // Why no audio device is open ("" while one is): shown on the device tab.
    virtual juce::String getDeviceProblem() const = 0;

    // Called when the user asks for the audio settings (the window's notice strip); the editor sets it
    // to open its settings window. Empty until then.
    std::function<void()> onSettingsRequested;
};

// The standalone application's main window.
class TarnwellStandaloneFilterWindow
{
public:
    virtual ~TarnwellStandaloneFilterWindow() = default;
    virtual StandalonePluginHolder* getPluginHolder() = 0;
};

// The holder of the standalone main window, or null in a plug-in or without such a window.
StandalonePluginHolder* findStandalonePluginHolder();
