#pragma once
// The kit's palettes: `TWColors` for pages, menus, meters and settings controls, `PopupColors` for the
// popup windows. Plain immutable records, shared through the getters below (one instance per process
// while any widget holds it).
#include <juce_graphics/juce_graphics.h>

#include <memory>

struct TWColors
{
    const juce::Colour windowBackground{0xFF000000};
    const juce::Colour pageBackground{0xFF27282B}; // settings page, lists, combo boxes, menus, gate page
    const juce::Colour panelBorder{0xFF5E5E5E};    // main menu and popup panel outlines
    const juce::Colour listFrame{0xFF141414};
    const juce::Colour comboHighlight{0xFF191919}; // combo box while hovered or open, highlighted menu item
    const juce::Colour menuItemText{0xFFE6E6E6};
    const juce::Colour menuSeparator{0xFF414141};
    const juce::Colour sectionPanel{0xFF131313};
    const juce::Colour tabOn{0xFF343434};
    const juce::Colour text{0xFFC8C8C8}; // labels, links, lists, tick boxes, combo arrow
    const juce::Colour textDisabled{0xFF969696};
    const juce::Colour textInactive{0xFF646464};

    const juce::Colour gateThumb{0xFFE43131};
    const juce::Colour gateThumbDisabled{0xFF7F0000};
    const juce::Colour gateGlow{0xFF13C87C};
    const juce::Colour gateMeterTrack{0xFFA9A9A9};
    const juce::Colour gateMeterTrackInactive{0xFF2A2A2A};
    const juce::Colour gateMeterLevel{0xFF373737};
    const juce::Colour gateMeterClip{0xFFE43131};
    const juce::Colour gateDotPressed{0xFF787878};
    const juce::Colour gateDotHover{0xFF646464};
    const juce::Colour gateDot{0xFF494949};

    const juce::Colour buttonPressed{0xFF646464};
    const juce::Colour buttonHover{0xFF505050};
    const juce::Colour button{0xFF414141};
    const juce::Colour buttonText{0xFFCCCCCC};

    const juce::Colour menuItemPressed{0xFF464646}; // drawn at alpha 0.8
    const juce::Colour menuItemHover{0xFF323232};   // drawn at alpha 0.8
    const juce::Colour notificationDot{0xFFF80D1B};
    const juce::Colour linkTextHover{0xFFE6E6E6};

    const juce::Colour meterSegmentOff{0xFF141414};
    const juce::Colour meterSegmentOn{0xFFA22D28};
    const juce::Colour scrollBarThumb{0xFF414141};
    const juce::Colour toggleButtonPressed{0xFF464646}; // the three toggle fills are drawn at alpha 0.4
    const juce::Colour toggleButtonHover{0xFF323232};
    const juce::Colour toggleButton{0xFF282828};
};

// The five colours of one popup action button style.
struct PopupButtonColours
{
    juce::Colour fillActive; // hovered or pressed
    juce::Colour fill;
    juce::Colour fillDisabled;
    juce::Colour text;
    juce::Colour textDisabled;
};

struct PopupColors
{
    const juce::Colour panel{0xFF27282B};
    const juce::Colour editorText{0xFFFAFAFA};
    const juce::Colour editorBackground{0xFF373737};
    const juce::Colour editorHighlight{0xFF464646};
    const juce::Colour closePressed{0xFFEF5350};
    const juce::Colour closeHover{0xFFF44336};
    const juce::Colour close{0xFFE53935};
    // Indexed by TWPopupButton::Style.
    const PopupButtonColours buttonStyles[3]{
        {juce::Colour(0xFF505050), juce::Colour(0xFF595959), juce::Colour(0xFF2D2D2D), juce::Colour(0xFFE6E6E6),
         juce::Colour(0xFF9A9A9A)},
        {juce::Colour(0xFFEAEAEA), juce::Colour(0xFFD9D9D9), juce::Colour(0xFF9A9A9A), juce::Colour(0xFF565656),
         juce::Colour(0xFF282828)},
        {juce::Colour(0xFF871D1D), juce::Colour(0xFFB01D1E), juce::Colour(0xFF461414), juce::Colour(0xFFE6E6E6),
         juce::Colour(0xFF9A9A9A)},
    };
    const juce::Colour title{0xFF3FAF6C}; // titles of the recorder's popups
};

std::shared_ptr<TWColors> getSharedTWColors();
std::shared_ptr<PopupColors> getSharedPopupColors();
