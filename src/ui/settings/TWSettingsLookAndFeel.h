#pragma once
// The dark, flat look of the settings page and the standalone device pages: text and toggle buttons,
// tick boxes, combo boxes and their menus, labels, list boxes, scroll bars and the input level meter.
// A page owns one and gives it to itself with setLookAndFeel; it never becomes the process's default
// look. Text buttons and toggle buttons show their component name, not their button text, and a
// toggle button looks the same on and off. Message thread only.
#include "core/product/ProductInfo.h"
#include "ui/style/FlatControls.h"
#include "ui/style/TWColors.h"
#include "ui/style/TWFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TWSettingsLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int meterSegments = flatControls::meterSegments;

    explicit TWSettingsLookAndFeel(const tonedial::ProductInfo& product);

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted,
                              bool down) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) override {}
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                     bool enabled, bool highlighted, bool down) override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    // level 0..1 lights round(level * 7) + 1 of the seven segments (halves round to even).
    void drawLevelMeter(juce::Graphics& g, int width, int height, float level) override;

private:
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};
