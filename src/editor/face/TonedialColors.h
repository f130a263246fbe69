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

    // The skin's default look (BaseLookAndFeel.h), drawn wherever a control has no look of its own.
    const juce::Colour lookBackground{18, 18, 18};     // windows, lists, combo boxes
    const juce::Colour lookHighlight{25, 25, 25};      // highlighted or ticked menu items, an open or hovered combo box
    const juce::Colour lookMenuBackground{39, 40, 43}; // menus and their items
    const juce::Colour lookText{200, 200, 200};        // labels, lists, combo boxes, tick boxes, menu items
    const juce::Colour lookTextDisabled{150, 150, 150};
    const juce::Colour lookScrollBarThumb{65, 65, 65};
    const juce::Colour lookButtonPressed{100, 100, 100};
    const juce::Colour lookButtonHover{80, 80, 80};
    const juce::Colour lookButton{65, 65, 65};
    const juce::Colour lookButtonText{204, 204, 204};
    const juce::Colour lookTogglePressed{70, 70, 70}; // the three toggle fills are drawn at alpha 0.4
    const juce::Colour lookToggleHover{50, 50, 50};
    const juce::Colour lookToggle{40, 40, 40};
    const juce::Colour lookMeterSegmentOff{20, 20, 20};
    const juce::Colour lookMeterSegmentOn{162, 45, 40};
};

std::shared_ptr<TonedialColors> getSharedTonedialColors();
