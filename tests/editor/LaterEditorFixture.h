#pragma once
// QLX's or Ostrel's processor with its editor, for the tests of the later amp face. The mouse and key
// helpers are EditorFixture's.
#include "EditorFixture.h"
#include "variants/second/TonedialEditor.h"
#include "variants/third/TonedialEditor.h"

// Puts one display with the given usable area in place of the machine's for its lifetime, so that
// fitting the window to the display gives the same sizes on any screen, and without one.
class ScopedDisplay
{
public:
    // The primary display's user area, and optionally a second display's.
    explicit ScopedDisplay(juce::Rectangle<int> userArea, juce::Rectangle<int> secondArea = {})
        : displays(const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays())), saved(displays.displays)
    {
        const auto make = [](juce::Rectangle<int> area, bool main)
        {
            juce::Displays::Display display;
            display.isMain = main;
            display.totalArea = display.userArea = area;
            display.topLeftPhysical = area.getTopLeft();
            display.scale = 1.0;
            display.dpi = 96.0;
            return display;
        };
        displays.displays = {make(userArea, true)};
        if (!secondArea.isEmpty())
            displays.displays.add(make(secondArea, false));
    }
    ~ScopedDisplay() { displays.displays = saved; }
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> saved;
};

template <typename Processor, typename Editor>
struct LaterEditorFixture : ::testing::Test
{
    LaterEditorFixture()
    {
        processor.setPlayConfigDetails(2, 2, 48000.0, 256);
        processor.prepareToPlay(48000.0, 256);
        view.reset(static_cast<Editor*>(processor.createEditor()));
    }
    ~LaterEditorFixture() override
    {
        view.reset();
        processor.releaseResources();
    }

    Editor& editor() { return *view; }
    juce::RangedAudioParameter& parameter(const juce::ParameterID& id)
    {
        return *processor.getParameterState().getParameter(id.getParamID());
    }
    float plain(const juce::ParameterID& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    void setPlain(const juce::ParameterID& id, float value)
    {
        parameter(id).setValueNotifyingHost(parameter(id).convertTo0to1(value));
    }
    // The component that a click at `local` (editor coordinates) lands on, as JUCE's dispatch finds it.
    // A host shows the editor; hidden, it finds nothing.
    juce::Component* componentAt(juce::Point<float> local)
    {
        editor().setVisible(true);
        return editor().getComponentAt(local.roundToInt());
    }
    // A point of `c`'s rectangle at the given shares of its width and height, in editor coordinates.
    static juce::Point<float> pointIn(juce::Component& c, float xShare, float yShare)
    {
        const auto b = c.getBounds().toFloat();
        return {b.getX() + xShare * b.getWidth(), b.getY() + yShare * b.getHeight()};
    }

    // Room for the largest face (5020 x 3580) within a host's share of the height.
    ScopedDisplay roomyDisplay{{0, 0, 8000, 5000}};
    Processor processor;
    std::unique_ptr<Editor> view;
};

using QlxEditorFixture = LaterEditorFixture<second::TonedialProcessor, second::TonedialEditor>;
using OstrelEditorFixture = LaterEditorFixture<third::TonedialProcessor, third::TonedialEditor>;

// Counts the gestures a host hears from one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float) override { ++changes, changesInsideGesture += open ? 1 : 0; }
    void parameterGestureChanged(int, bool starting) override
    {
        open = starting;
        (starting ? begins : ends)++;
    }
    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0, changesInsideGesture = 0;
    bool open = false;
};
