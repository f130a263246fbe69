#pragma once
// A Kelvor processor with its editor, and mouse and key events aimed at the editor's controls.
#include "variants/first/TonedialEditor.h"

#include <gtest/gtest.h>

struct EditorFixture : ::testing::Test
{
    EditorFixture();
    ~EditorFixture() override;

    first::TonedialEditor& editor() { return *view; }
    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        return *processor.getParameterState().getParameter(id);
    }
    float plain(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    // Runs the message loop long enough for posted calls and listener timers (ParameterListener polls).
    static void pumpMessages(int milliseconds = 300);

    // A press and release at `local` (component coordinates), optionally with a drag to `dragTo`.
    static void click(juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods = {});
    static void drag(juce::Component& c, juce::Point<float> from, juce::Point<float> to);
    static void clickCentre(juce::Component& c, juce::ModifierKeys mods = {})
    {
        click(c, c.getLocalBounds().toFloat().getCentre(), mods);
    }

    first::TonedialProcessor processor;
    std::unique_ptr<first::TonedialEditor> view;
};

// A small mono WAV at 48 kHz: `seconds` long, a decaying click.
juce::File writeImpulseResponse(const juce::File& file, double seconds);

// The brightest minus the darkest of every seventh pixel a row and column: a skin drawn where it
// belongs spreads, a flat colour gives 0.
float brightnessSpread(const juce::Image& picture);
