#pragma once
// A product for the kit's tests: its own catalogue, and a settings store of its own per call, so no
// test sees another's settings.
#include "core/product/ProductInfo.h"
#include "core/settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest
{
// The product whose catalogue holds the test assets. Its name is fixed, so its settings store is
// shared by every test that uses it; tests that read settings use freshProduct instead.
const tonedial::ProductInfo& product();

// A product with the same assets and a settings store that no other test has touched.
const tonedial::ProductInfo& freshProduct();

// A mouse event at `position` in component's coordinates, with the given modifiers.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {},
                            int clicks = 1);

// Runs the message loop for that long, so that timers and posted messages run.
void runMessageLoopFor(int milliseconds);
} // namespace uitest
