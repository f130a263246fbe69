#pragma once
// The standalone application's main window: a strip above the amp that tells when the input is muted
// by feedback protection or no audio device is open (a click opens the audio settings), and below it
// the processor's editor, which carries the practice tools and the settings window itself and opens
// that window when the strip asks for it. While a product has no editor the amp area stays empty.
// Message thread only.
#include "standalone/TonedialPluginHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
