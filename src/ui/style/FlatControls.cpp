/*
 * Stateless drawing helpers: everything they need comes in as arguments, and they leave the
 * graphics context's colour and font changed. Proportions are mostly ratios of the height, so a
 * control keeps its look at any scale.
 */
#include "ui/style/FlatControls.h"

#include <cmath>

namespace flatControls
{
void drawToggle(juce::Graphics& g, juce::ToggleButton& button, juce::Colour fill, juce::Colour text,
                const juce::Font& font)
{
    constexpr float fillAlpha = 0.4f, cornerRatio = 0.15f, textRatio = 0.6f;
    const juce::Rectangle<float> area(static_cast<float>(button.getWidth()), static_cast<float>(button.getHeight()));
    const float h = area.getHeight();
    // withAlpha replaces the alpha of the fill passed in; it does not multiply it.
    g.setColour(fill.withAlpha(fillAlpha));
    g.fillRoundedRectangle(area, cornerRatio * h);
    g.setColour(text);
    g.setFont(font.withHeight(textRatio * h));
    g.drawText(button.getName(), area, juce::Justification::centred, true);
}

void drawTickBox(juce::Graphics& g, float x, float y, float w, float h, bool ticked, juce::Colour colour)
{
    constexpr float marginRatio = 0.12f, cornerRatio = 0.05f, lineRatio = 0.07f;
    const float m = marginRatio * h, corner = cornerRatio * h;
    g.setColour(colour);
    if (ticked)
    {
        g.fillRoundedRectangle(x + m, y + m, w - 2 * m, h - 2 * m, corner);
        return;
    }
    // A stroke is centred on its path, so the path is inset by half the thickness to give both
    // states the same outer edge. With h = 20, m is 2.4 and t is 1.4: the path lies 3.1 inside and
    // its outer edge at 2.4, as for the filled square.
    const float t = lineRatio * h;
    g.drawRoundedRectangle(x + m + t / 2, y + m + t / 2, w - 2 * m - t, h - 2 * m - t, corner, t);
}

void drawComboBox(juce::Graphics& g, int width, int height, bool open, juce::Colour background, juce::Colour chevron)
{
    constexpr float cornerRatio = 0.05f, arrowRatio = 0.22f, arrowWidthFactor = 2.1f, arrowRightGap = 0.8f;
    constexpr float arrowThickness = 1.5f;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    g.setColour(background);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, cornerRatio * h);

    // For a box 100 by 25, s is 5.5 and a is 11.55, so the chevron runs from x 79.2 to 90.8 and y
    // 9.75 to 15.25. Opening the list only swaps which y the tip and the ends use.
    const float s = arrowRatio * h, a = arrowWidthFactor * s;
    const float x0 = w - a - arrowRightGap * a, y0 = (h - s) / 2;
    const float endY = open ? y0 + s : y0, tipY = open ? y0 : y0 + s;
    juce::Path path;
    path.startNewSubPath(x0, endY);
    path.lineTo(x0 + a / 2, tipY);
    path.lineTo(x0 + a, endY);
    g.setColour(chevron);
    g.strokePath(path,
                 juce::PathStrokeType(arrowThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawLevelMeter(juce::Graphics& g, int width, int height, float level, juce::Colour on, juce::Colour off)
{
    constexpr float segmentRatio = 0.1f, cornerRatio = 0.05f;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const float sw = segmentRatio * w;
    // Spreads the spare width over the six gaps: at w = 100 a segment is 10 wide and the pitch 15,
    // so the last one spans 90 to 100.
    const float pitch = (w - meterSegments * sw) / (meterSegments - 1) + sw;
    // This is the index of the last lit segment, not a count. Level 0.5 gives 3.5, rounded to 4,
    // and lights segments 0 to 4; level 0 still lights the first, and level 1 gives 7, past the
    // last index, and lights all.
    const auto lit = static_cast<int>(std::nearbyint(level * meterSegments)); // default rounding: halves to even
    for (int i = 0; i < meterSegments; ++i)
    {
        g.setColour(i <= lit ? on : off);
        g.fillRoundedRectangle(static_cast<float>(i) * pitch, 0.0f, sw, h, cornerRatio * h);
    }
}
} // namespace flatControls
