#pragma once
// The amp face's palette: one immutable record shared by the face's widgets (one instance per process
// while any widget holds it).
#include <juce_graphics/juce_graphics.h>

#include <memory>

struct TonedialColors
{
    const juce::Colour meterBackground{68, 68, 68};
    const juce::Colour meterFill{158, 158, 158};
    const juce::Colour clipMark{228, 49, 49};
    const juce::Colour valueText{200, 200, 200};
    const juce::Colour labelText{180, 180, 180};
    const juce::Colour knobPointer{238, 238, 238};
    const juce::Colour cabPanel{39, 40, 43};
    const juce::Colour cabFrame{94, 94, 94};
    const juce::Colour cabSeparator{60, 60, 60};
    const juce::Colour cabHighlight{50, 50, 50};
    const juce::Colour cabPressed{70, 70, 70};
    const juce::Colour cabPanelLine{65, 65, 65};
    const juce::Colour cabButtonDisabled{105, 105, 105};
    const juce::Colour cabItemText{230, 230, 230};
    const juce::Colour notificationDot{248, 13, 27};
};

std::shared_ptr<TonedialColors> getSharedTonedialColors();
