#pragma once
// The standalone application's main window: a strip above the amp that tells when the input is muted
// by feedback protection or no audio device is open (a click opens the audio settings), and below it
// the processor's editor. While a product has no editor the amp area stays empty. While the editor does
// not offer the practice tools itself, the window adds a tool row below it with the recorder and the
// metronome, whose popups open over the editor, and opens the audio settings itself.
// Message thread only.
#include "standalone/TonedialPluginHolder.h"
#include "tools/metronome/MetronomeControls.h"
#include "tools/recorder/RecorderControls.h"
#include "ui/devices/TWTabbedSettingsWindow.h"

class TarnwellProcessorBase;

// The strip above the editor; shown only while it has something to say.
class StandaloneNoticeStrip : public juce::Component, private juce::Timer
{
public:
    explicit StandaloneNoticeStrip(TonedialPluginHolder& holder);

    std::function<void()> onClick = [] {};
    juce::String getText() const { return text; }
    // The notice for the holder's present state; empty when all is well.
    static juce::String noticeFor(TonedialPluginHolder& holder);

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent&) override { onClick(); }

private:
    void timerCallback() override;
    TonedialPluginHolder& holder;
    juce::String text;
};

// A layer over the amp area and the tool row below it: the recorder's and the metronome's buttons, their
// popups and the settings window, with the veil behind open popups. Clicks elsewhere reach the editor
// beneath; without an editor the layer paints the empty amp area itself.
class StandaloneToolLayer : public juce::Component
{
public:
    static constexpr int toolRowHeight = 44;

    StandaloneToolLayer(const tonedial::ProductInfo& product, TarnwellProcessorBase& processor,
                        TonedialPluginHolder& holder, bool paintsEmptyAmp);

    void showSettingsWindow();
    TWTabbedSettingsWindow& getSettingsWindow() noexcept { return settingsWindow; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void setPopupOpen(int bit, bool open);

    enum PopupBit
    {
        settingsBit = 2,
        saveRecordingBit = 64,
        metronomeBit = 128
    };

    TonedialPluginHolder& holder;
    const bool paintsEmptyAmp;
    SolvaneBackgroundVeil veil{0.0f};
    RecorderControls recorder;
    MetronomeControls metronome;
    TWTabbedSettingsWindow settingsWindow;
    int openPopupMask = 0;
};

class StandaloneMainWindow : public juce::DocumentWindow, public TarnwellStandaloneFilterWindow
{
public:
    explicit StandaloneMainWindow(std::unique_ptr<TonedialPluginHolder> holder);
    ~StandaloneMainWindow() override;

    StandalonePluginHolder* getPluginHolder() override { return holder.get(); }
    void closeButtonPressed() override;

private:
    class Content;
    std::unique_ptr<TonedialPluginHolder> holder;
};
