#pragma once
// How the cab menu's list looks: the rounded grey frame of its windows, the text shortening that keeps
// names apart which differ only at their end, and the sizes and drawing of its plain items (the folder
// entry and the impulse-response files). Message thread only.
#include "editor/face/TonedialColors.h"
#include "ui/style/TWFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shortens `text` in its middle ("first...last") until it is at most `maxWidth` wide in `font`; a text
// that fits is left alone.
void shortenTextToFit(juce::String& text, const juce::Font& font, float maxWidth);

// Draws a list window inside a 2-pixel grey frame with rounded corners. One instance serves every
// editor of the process.
class RoundedCornersImageEffectFilter : public juce::ImageEffectFilter
{
public:
    static RoundedCornersImageEffectFilter& instance();
    void applyEffect(juce::Image& source, juce::Graphics& g, float scaleFactor, float alpha) override;

private:
    RoundedCornersImageEffectFilter() = default;
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
};

// The look of the invisible combo box over the cab button (it draws nothing) and of its list: the
// list's measures and its plain items, sized from the editor's current size.
struct MicSelectorLookAndFeel : juce::LookAndFeel_V4
{
    MicSelectorLookAndFeel();
    void drawComboBox(juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    std::function<int()> editorHeightSource = [] { return 0; };
    std::function<int()> editorWidthSource = [] { return 0; };
    std::function<bool()> customActiveSource = [] { return false; };
    float popupFontHeight = 12.0f;
    // The list's width over its width at 0.37 of the editor; set each time the list opens.
    float popupScale = 1.0f;

    // The list's width for an editor `editorWidth` wide: 0.37 of it, at least 300, at most 0.9 of it.
    static float listWidthFor(float editorWidth);
    // The font height a plain item is measured in: the popup font's, at most 1/1.3 of the standard item
    // height (0: none, no cap).
    float itemFontHeight(int standardHeight) const;
    // The height of a plain item for the standard item height (0: none) and the text's ideal width.
    int itemHeight(int standardHeight) const;
    int itemWidth(const juce::String& text, int standardHeight, const juce::Font& font) const;
    // A plain item: a file (ticked: the current one) or, with a sub-menu, the folder entry.
    void drawItem(juce::Graphics& g, juce::Rectangle<int> area, bool highlighted, bool ticked, bool hasSubMenu,
                  const juce::String& text, const TWFonts& fonts) const;

    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
};
