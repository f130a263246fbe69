#pragma once
// The flat drawing that the amp face's look and the settings pages' look share: toggle buttons, tick
// boxes, combo boxes and the seven-segment level meter. Each look passes its own colours and fonts.
#include <juce_gui_basics/juce_gui_basics.h>

namespace flatControls
{
inline constexpr int meterSegments = 7;

// A rounded fill at 0.4 opacity with the button's name centred on it.
void drawToggle(juce::Graphics& g, juce::ToggleButton& button, juce::Colour fill, juce::Colour text,
                const juce::Font& font);
// Ticked: a filled rounded square; not ticked: its outline.
void drawTickBox(juce::Graphics& g, float x, float y, float w, float h, bool ticked, juce::Colour colour);
// A rounded box with a chevron at the right that points down, or up while the list is open.
void drawComboBox(juce::Graphics& g, int width, int height, bool open, juce::Colour background, juce::Colour chevron);
// Level 0..1 lights the segments up to round(level * 7), halves to even.
void drawLevelMeter(juce::Graphics& g, int width, int height, float level, juce::Colour on, juce::Colour off);
} // namespace flatControls
