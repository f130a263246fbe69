/*
 * Draws JUCE controls in a flat style from one shared colour record, with sizes such as corner
 * radii following the control's height. Colours that JUCE's own drawing code looks up are set once
 * in the constructor, while the draw overrides read the record directly and hand toggles, tick
 * boxes, combo boxes and meters on to flatControls. The second half keeps a process-wide list of
 * claims on JUCE's default look: a claim enters it when constructed, leaves it when destroyed, and
 * may then have to choose the next default. The list has no lock, so claims must begin and end on
 * the message thread.
 */
#include "editor/face/BaseLookAndFeel.h"

#include "ui/style/FlatControls.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr float chevronThickness = 1.5f;

juce::PathStrokeType chevronStroke()
{
    return {chevronThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
}
} // namespace

template <typename Colours>
BaseLookAndFeel<Colours>::BaseLookAndFeel(const tonedial::ProductInfo& product) : fonts(getSharedTWFonts(product))
{
    setColour(juce::Label::textColourId, colours->lookText);
    setColour(juce::ListBox::backgroundColourId, colours->lookBackground);
    // The outline has the same colour as the background, so a list shows no visible border.
    setColour(juce::ListBox::outlineColourId, colours->lookBackground);
    setColour(juce::ListBox::textColourId, colours->lookText);
    setColour(juce::ScrollBar::thumbColourId, colours->lookScrollBarThumb);
    setColour(juce::ComboBox::textColourId, colours->lookText);
    setColour(juce::ResizableWindow::backgroundColourId, colours->lookBackground);
    setColour(juce::PopupMenu::backgroundColourId, colours->lookMenuBackground);
}

// A press wins over hover, and the background colour JUCE passes in is ignored. A button 40 high
// gets corners of radius 6 and text 22 high.
template <typename Colours>
void BaseLookAndFeel<Colours>::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    constexpr float cornerRatio = 0.15f, textRatio = 0.55f;
    const juce::Rectangle<float> area(static_cast<float>(button.getWidth()), static_cast<float>(button.getHeight()));
    const float h = area.getHeight();
    g.setColour(down ? colours->lookButtonPressed : highlighted ? colours->lookButtonHover : colours->lookButton);
    g.fillRoundedRectangle(area, cornerRatio * h);
    g.setColour(colours->lookButtonText);
    g.setFont(fonts->medium.withHeight(textRatio * h));
    g.drawText(button.getName(), area, juce::Justification::centred, true);
}

template <typename Colours>
void BaseLookAndFeel<Colours>::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                                bool down)
{
    // Being disabled changes only the text colour; the fill depends on press and hover alone.
    const auto fill = down ? colours->lookTogglePressed : highlighted ? colours->lookToggleHover : colours->lookToggle;
    flatControls::drawToggle(g, button, fill, button.isEnabled() ? colours->lookText : colours->lookTextDisabled,
                             fonts->light);
}

template <typename Colours>
void BaseLookAndFeel<Colours>::drawTickBox(juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                           bool ticked, bool, bool, bool)
{
    flatControls::drawTickBox(g, x, y, w, h, ticked, colours->lookText);
}

template <typename Colours>
void BaseLookAndFeel<Colours>::fillTextEditorBackground(juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    constexpr float cornerRatio = 0.06f;
    // Must return before anything is painted, or the black box would cover the background that
    // this one editor gets elsewhere.
    if (editor.getName() == ownBackgroundEditorName)
        return;
    const auto h = static_cast<float>(editor.getHeight());
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(0.0f, 0.0f, static_cast<float>(editor.getWidth()), h, cornerRatio * h);
}

// The sub-menu style is chosen by the item's text, not by the flag JUCE passes for it. Highlighted
// and ticked items look the same.
template <typename Colours>
void BaseLookAndFeel<Colours>::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                                 bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                                 const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    constexpr float dimmedAlpha = 0.65f, chevronRatio = 0.3f, chevronWidthFactor = 0.6f, chevronRightGap = 0.8f;
    constexpr float fontRatio = 0.5f;
    constexpr int textInset = 2;
    const bool marked = isHighlighted || isTicked;
    g.setColour(marked ? colours->lookHighlight : colours->lookMenuBackground);
    g.fillRect(area);
    const auto textColour = marked ? colours->lookText : colours->lookText.withAlpha(dimmedAlpha);
    // Set before the chevron is stroked, so the chevron and the text share this colour, dimmed or
    // not.
    g.setColour(textColour);

    auto shown = text;
    const auto w = static_cast<float>(area.getWidth()), h = static_cast<float>(area.getHeight());
    if (text.containsIgnoreCase("category"))
    {
        // "Room_category" shows as "Room". A text without "_" is shown whole, because JUCE then
        // returns the full string.
        shown = text.upToFirstOccurrenceOf("_", false, true);
        const float s = chevronRatio * h, a = chevronWidthFactor * s;
        // The gap on the right is 0.8 of the chevron's width. For an item 200 wide and 20 high at
        // x 0, s is 6 and a is 3.6, so the chevron starts at 193.52 and ends 2.88 before the edge.
        const float x0 = static_cast<float>(area.getX()) + w - a - chevronRightGap * a;
        const float y0 = static_cast<float>(area.getY()) + (h - s) / 2;
        juce::Path chevron;
        chevron.startNewSubPath(x0, y0);
        chevron.lineTo(x0 + a, y0 + s / 2);
        chevron.lineTo(x0, y0 + s);
        g.strokePath(chevron, chevronStroke());
    }
    g.setFont(fonts->light.withHeight(fontRatio * h));
    // Clamped at zero: an item 3 pixels wide would otherwise give a text area of width -1.
    const juce::Rectangle<int> textArea(area.getX() + textInset, area.getY() + textInset,
                                        std::max(0, area.getWidth() - 2 * textInset),
                                        std::max(0, area.getHeight() - 2 * textInset));
    g.drawText(shown, textArea, juce::Justification::centred, true);
}

// Has no effect on the text drawn by drawPopupMenuItem, which uses the light face at half the
// item's height; JUCE's standard item sizing reads this font.
template <typename Colours>
juce::Font BaseLookAndFeel<Colours>::getPopupMenuFont()
{
    constexpr float menuFontHeight = 15.0f;
    return fonts->regular.withHeight(menuFontHeight);
}

template <typename Colours>
void BaseLookAndFeel<Colours>::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                            juce::ComboBox& box)
{
    const bool open = box.isPopupActive();
    // isMouseOver(true) counts child components too. The box's text label is a child, so without
    // it the highlight would vanish while the mouse is over the text.
    flatControls::drawComboBox(g, width, height, open,
                               open || box.isMouseOver(true) ? colours->lookHighlight : colours->lookBackground,
                               colours->lookText);
}

template <typename Colours>
juce::Font BaseLookAndFeel<Colours>::getComboBoxFont(juce::ComboBox& box)
{
    constexpr float fontRatio = 0.72f;
    return fonts->regular.withHeight(fontRatio * static_cast<float>(box.getHeight()));
}

template <typename Colours>
void BaseLookAndFeel<Colours>::drawLevelMeter(juce::Graphics& g, int width, int height, float level)
{
    flatControls::drawLevelMeter(g, width, height, level, colours->lookMeterSegmentOn, colours->lookMeterSegmentOff);
}

// The member templates are defined in this .cpp and the header declares this instantiation extern,
// so the linker finds their code only through this line. Another colour record would need its own.
template class BaseLookAndFeel<TonedialColors>;

namespace
{
// The claims still held, oldest first, and the default before the first of them. Message thread only.
struct DefaultLookClaims
{
    std::vector<juce::LookAndFeel*> held;
    // Weak, because the earlier default belongs to someone else and may be deleted while claims
    // are held; it then reads as null.
    juce::WeakReference<juce::LookAndFeel> before;
};

DefaultLookClaims& claims()
{
    static DefaultLookClaims all;
    return all;
}
} // namespace

// The look must outlive its claim, since the list holds plain pointers. The earlier default is
// read before it is replaced, and only for the first claim; a second one would record the first
// claimant's look instead.
DefaultLookAndFeelClaim::DefaultLookAndFeelClaim(juce::LookAndFeel& l) : look(l)
{
    auto& all = claims();
    if (all.held.empty())
        all.before = &juce::LookAndFeel::getDefaultLookAndFeel();
    all.held.push_back(&look);
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
}

// With A claimed before B, ending A first leaves B as the default, and ending B then brings back
// the look from before A. Ending B first makes A the default again.
DefaultLookAndFeelClaim::~DefaultLookAndFeelClaim()
{
    auto& all = claims();
    all.held.erase(std::remove(all.held.begin(), all.held.end(), &look), all.held.end());
    // Compared by address, so the default is changed only if it is still this claim's look.
    const bool isTheDefault = &juce::LookAndFeel::getDefaultLookAndFeel() == &look;
    // If the earlier look has been deleted, this passes null, which makes JUCE fall back to its
    // built-in default look.
    if (isTheDefault)
        juce::LookAndFeel::setDefaultLookAndFeel(all.held.empty() ? all.before.get() : all.held.back());
    if (all.held.empty())
        all.before = nullptr;
}
