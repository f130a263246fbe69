#pragma once
// The amp skin's look-and-feel: the dark, flat drawing of every JUCE control on the face that has no
// look of its own (text and toggle buttons, tick boxes, text fields, popup menus, combo boxes, level
// meters, labels, lists and scroll bars). Each editor holds one and makes it the process's default
// look while it is open (DefaultLookAndFeelClaim below). Text buttons and toggle buttons show their
// component name, not their button text, and a toggle button looks the same on and off. Message
// thread only.
#include "core/product/ProductInfo.h"
#include "editor/face/TonedialColors.h"
#include "ui/style/FlatControls.h"
#include "ui/style/TWFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Over the skin's colour record; the skins' record is TonedialColors, the one instantiation.
template <typename Colours>
class BaseLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int meterSegments = flatControls::meterSegments;
    // The tuner's reference-pitch field keeps the background its own look gives it.
    static constexpr const char* ownBackgroundEditorName = "pitchValueEditor";

    explicit BaseLookAndFeel(const tonedial::ProductInfo& product);

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted,
                              bool down) override;
    // The text is drawn with the background.
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) override {}
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                     bool enabled, bool highlighted, bool down) override;

    void fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) override {}

    // A text holding "category" names a sub-menu: only its part before the first "_" shows, with a
    // chevron at the right.
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;

    // Seven segments; level 0..1 lights the segments up to round(level * 7) (halves to even).
    void drawLevelMeter(juce::Graphics& g, int width, int height, float level) override;

private:
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<Colours> colours = getSharedTonedialColors();
};

extern template class BaseLookAndFeel<TonedialColors>;

// Makes a look the process's default while its owner lives. Several owners may hold claims at once
// (two editors open in one host): the latest claim's look is the default, and when a claim ends the
// default goes back to the latest claim still held, or, after the last one, to the look that was the
// default before the first. A look that somebody else made the default meanwhile is left as it is.
class DefaultLookAndFeelClaim
{
public:
    explicit DefaultLookAndFeelClaim(juce::LookAndFeel& look);
    ~DefaultLookAndFeelClaim();
    DefaultLookAndFeelClaim(const DefaultLookAndFeelClaim&) = delete;
    DefaultLookAndFeelClaim& operator=(const DefaultLookAndFeelClaim&) = delete;

private:
    juce::LookAndFeel& look;
};
