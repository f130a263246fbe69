/*
 * Draws and measures the parts of the cab list: the rounded frame of its windows, the combo box
 * that paints nothing, and the rows. The measuring functions take the standard row height from the
 * combo box and multiply row heights by popupScale, which the box sets before it builds the list.
 * drawItem works from the size of the row it is given, so text and chevron grow with the row.
 */
#include "editor/cab/CabPopupLook.h"

// Cuts from the middle and changes the text in place, so both ends of a name stay readable. Each
// step drops one more character on either side: "abcdefgh" becomes "abc...fgh", then "ab...gh". If
// nothing fits, the shortest attempt remains; a single character is left as it is.
void shortenTextToFit(juce::String& text, const juce::Font& font, float maxWidth)
{
    if (font.getStringWidthFloat(text) <= maxWidth)
        return;
    const juce::String original = text;
    const int half = original.length() / 2;
    for (int k = 1; half - k >= 0; ++k)
    {
        text = original.substring(0, half - k) + "..." + original.substring(half + k);
        if (font.getStringWidthFloat(text) <= maxWidth)
            return;
    }
}

// A component does not own its effect, so one object that lives as long as the program can serve
// both windows.
RoundedCornersImageEffectFilter& RoundedCornersImageEffectFilter::instance()
{
    static RoundedCornersImageEffectFilter filter;
    return filter;
}

void RoundedCornersImageEffectFilter::applyEffect(juce::Image& source, juce::Graphics& g, float, float alpha)
{
    const float w = static_cast<float>(source.getWidth()), h = static_cast<float>(source.getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    // Windows less than twice as wide as high get a corner of 1.5 * 5 = 7.5. Flatter ones scale
    // with their area: 800 by 160 gives sqrt(4 * 4) = 4 and a corner of 6, while 400 by 80 gives
    // 3, raised to the minimum of 4.
    const float radius = w / h < 2.0f ? 5.0f : std::sqrt((h / 40.0f) * (w / 200.0f));
    const float corner = std::max(1.5f * radius, 4.0f);
    g.setColour(colours->cabFrame);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, corner);
    g.setColour(colours->cabPanel);
    g.fillRoundedRectangle(2.0f, 2.0f, std::max(w - 4.0f, 0.0f), std::max(h - 4.0f, 0.0f), corner);
    const juce::Graphics::ScopedSaveState state(g);
    juce::Path inside;
    inside.addRoundedRectangle(2.0f, 2.0f, w - 4.0f, h - 4.0f, corner);
    // The window's image is clipped 2 inside the edge, so the frame painted before stays visible
    // around it. The windows keep the same 2 free of rows.
    g.reduceClipRegion(inside);
    g.setOpacity(alpha);
    g.drawImageAt(source, 0, 0);
}

MicSelectorLookAndFeel::MicSelectorLookAndFeel()
{
    setColour(juce::Label::textColourId, colours->valueText);
    setColour(juce::ComboBox::textColourId, colours->valueText);
    setColour(juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
}

void MicSelectorLookAndFeel::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox&)
{
    // Nothing is painted for the box itself; the button beneath it shows through.
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
}

void MicSelectorLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    const int h = box.getHeight();
    label.setBounds(h, 0, std::max(0, box.getWidth() - 2 * h), h);
    // The label keeps the selected text but is fully transparent.
    label.setAlpha(0.0f);
}

float MicSelectorLookAndFeel::listWidthFor(float editorWidth)
{
    // A host 1000 wide gives 370, one 600 wide gives the minimum of 300, and one 300 wide gives
    // 270, because the list may not exceed nine tenths of the host.
    return 300.0f > 0.9f * editorWidth ? 0.9f * editorWidth : std::max(0.37f * editorWidth, 300.0f);
}

float MicSelectorLookAndFeel::itemFontHeight(int standardHeight) const
{
    // Text is at most the row height divided by 1.3, so a row of 26 limits it to 20. A height of 0
    // or less means no limit.
    const float cap = static_cast<float>(standardHeight) / 1.3f;
    return standardHeight > 0 && popupFontHeight > cap ? cap : popupFontHeight;
}

int MicSelectorLookAndFeel::itemHeight(int standardHeight) const
{
    const float h = standardHeight > 0 ? static_cast<float>(standardHeight) : itemFontHeight(standardHeight) * 1.3f;
    // A standard height of 25 at a scale of 1.35 becomes 34.
    return juce::roundToInt(h * popupScale);
}

int MicSelectorLookAndFeel::itemWidth(const juce::String& text, int standardHeight, const juce::Font& font) const
{
    // Long names are measured as their two ends, so one long name does not widen the whole list.
    const auto measured =
        text.length() > 30 ? text.substring(0, 14) + "..." + text.substring(text.length() - 14) : text;
    const int height = itemHeight(standardHeight);
    return static_cast<int>(2.0f * static_cast<float>(height) +
                            font.withHeight(itemFontHeight(standardHeight)).getStringWidthFloat(measured) * 1.5f);
}

void MicSelectorLookAndFeel::drawItem(juce::Graphics& g, juce::Rectangle<int> area, bool highlighted, bool ticked,
                                      bool hasSubMenu, const juce::String& text, const TWFonts& fonts) const
{
    const float w = static_cast<float>(area.getWidth()), h = static_cast<float>(area.getHeight());
    // A ticked file gets no highlight, as its bold white text marks it already; the folder row
    // does get one.
    if (highlighted && (!ticked || hasSubMenu))
    {
        const juce::Rectangle<float> shape(2.0f, 0.0f, w - 4.0f, h);
        g.setColour(colours->cabPanel);
        g.fillRoundedRectangle(shape, 0.05f * h);
        g.setColour(colours->cabHighlight.withAlpha(0.8f));
        g.fillRoundedRectangle(shape, 0.05f * h);
    }
    auto shown = text;
    if (shown.endsWithChar('*'))
        shown = shown.dropLastCharacters(1);
    const bool active = customActiveSource();
    const auto font = (ticked ? fonts.bold : fonts.regular).withHeight(0.58f * h);
    g.setColour(ticked || active ? juce::Colours::white : colours->cabItemText.withAlpha(0.5f));
    g.setFont(font);
    // Half a row height stays free at each side: a row of 200 by 40 has its text from 20 to 180.
    // File names are shortened to that same width.
    const juce::Rectangle<int> textArea(juce::roundToInt(0.5f * h), 0, juce::roundToInt(w - h), area.getHeight());
    if (!hasSubMenu)
    {
        shortenTextToFit(shown, font, w - h);
        g.drawText(shown, textArea, juce::Justification::centredLeft, true);
        return;
    }
    g.drawText(text, textArea, juce::Justification::centred, true);
    // Damps the chevron's growth on enlarged lists. The factor falls in a straight line from 1 at
    // scale 1 to 0.67 at 1.45, for example 0.835 at 1.225, and stays there.
    const float g1 = popupScale <= 1.0f   ? 1.0f
                     : popupScale > 1.45f ? 0.67f
                                          : 1.0f - (popupScale - 1.0f) / 0.45000005f * 0.32999998f;
    // With h = 40 and scale 1, v is 16 and t is 12, so the chevron runs from (35.84, 12) to its
    // tip at (24.64, 20) and back to (35.84, 28), pointing left.
    const float v = 0.4f * h * popupScale * g1, t = (h - v) / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath(2.24f * v, t);
    chevron.lineTo(1.54f * v, t + v / 2.0f);
    chevron.lineTo(2.24f * v, t + v);
    // White when exactly one of active and highlighted holds, and the label colour when both or
    // neither do.
    g.setColour(active == highlighted ? colours->labelText : juce::Colours::white);
    g.strokePath(chevron, juce::PathStrokeType(0.08f * h, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
