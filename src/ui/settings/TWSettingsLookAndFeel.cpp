/*
 * Paints the settings controls from two shared style records: a palette common to all products,
 * and the fonts of the product given to the constructor. JUCE calls the overrides whenever a
 * control with this look paints or lays itself out, while the colour ids set in the constructor
 * serve the stock JUCE drawing that reads them. Toggle buttons, tick boxes, combo boxes and the
 * meter pass through to flatControls, so here their state just picks colours and fonts; text
 * buttons and menu items are drawn in full. Most sizes are ratios of the control's height, so
 * controls scale without further settings.
 */
#include "ui/settings/TWSettingsLookAndFeel.h"

// The palette is already there when the body runs, because its member initialiser comes first.
// setColour copies each value into the look, and a component that sets the same id on itself still
// wins over it.
TWSettingsLookAndFeel::TWSettingsLookAndFeel(const tonedial::ProductInfo& product) : fonts(getSharedTWFonts(product))
{
    setColour(juce::Label::textColourId, colours->text);
    setColour(juce::ListBox::backgroundColourId, colours->listFrame);
    setColour(juce::ListBox::outlineColourId, colours->listFrame);
    setColour(juce::ListBox::textColourId, colours->text);
    setColour(juce::ScrollBar::thumbColourId, colours->scrollBarThumb);
    setColour(juce::ComboBox::textColourId, colours->text);
    setColour(juce::ResizableWindow::backgroundColourId, colours->windowBackground);
    setColour(juce::PopupMenu::backgroundColourId, colours->pageBackground);
}

// The background colour JUCE passes in is ignored, so setting a colour id on a single button does
// not change its fill. The caption is drawn here too, as it has to move with the face.
void TWSettingsLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool down)
{
    constexpr float shadowRatio = 0.05f, cornerRatio = 0.15f, textRatio = 0.55f;
    const auto w = static_cast<float>(button.getWidth()), h = static_cast<float>(button.getHeight());
    // For a button 40 high, s is 2 and r is 6. The black strip covers 32 to 40 and the face 0 to
    // 38, which leaves a 2 pixel shadow; pressed, the face moves to 2 to 40 and hides it. The
    // strip is 4 * s high so that its own rounded top stays behind the face.
    const float s = h * shadowRatio, r = h * cornerRatio;
    const float pressOffset = down ? s : 0.0f;

    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(0.0f, h - 4 * s, w, 4 * s, r);
    const juce::Rectangle<float> face(0.0f, pressOffset, w, h - s);
    g.setColour(highlighted || down ? colours->buttonHover : colours->button);
    g.fillRoundedRectangle(face, r);

    g.setColour(colours->buttonText);
    g.setFont(fonts->medium.withHeight(h * textRatio));
    g.drawText(button.getName(), face, juce::Justification::centred, true);
}

void TWSettingsLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // Pressed is tested before hovered because a button held down is normally under the mouse as
    // well, and the hover fill would otherwise win.
    const auto fill = down          ? colours->toggleButtonPressed
                      : highlighted ? colours->toggleButtonHover
                                    : colours->toggleButton;
    flatControls::drawToggle(g, button, fill, button.isEnabled() ? colours->text : colours->textDisabled, fonts->light);
}

// Only the tick changes the drawing: the enabled, hover and pressed flags are ignored.
void TWSettingsLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                        bool ticked, bool, bool, bool)
{
    flatControls::drawTickBox(g, x, y, w, h, ticked, colours->text);
}

void TWSettingsLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // Items paint their own background over this, so black stays visible just where no item lies.
    g.setColour(juce::Colours::black);
    g.fillRect(0, 0, width, height);
}

void TWSettingsLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                              bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                              const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    constexpr float fontRatio = 0.72f, dimmedAlpha = 0.65f;
    constexpr int textInset = 6;
    g.setColour(isHighlighted ? colours->comboHighlight : colours->pageBackground);
    g.fillRect(area);

    // The font height follows the row, not getPopupMenuFont. A row 25 high gives f = 18 and i = 3
    // (3.5 cut down), so the text gets 19 pixels; cutting down keeps that box from becoming lower
    // than the font. The jmax calls stop a row narrower than 12 from giving a negative width.
    const float f = static_cast<float>(area.getHeight()) * fontRatio;
    g.setFont((isTicked ? fonts->bold : fonts->medium).withHeight(f));
    g.setColour(isTicked || isHighlighted ? colours->text : colours->text.withAlpha(dimmedAlpha));
    const int i = static_cast<int>((static_cast<float>(area.getHeight()) - f) / 2);
    g.drawText(text,
               juce::Rectangle<int>(area.getX() + textInset, area.getY() + i,
                                    juce::jmax(0, area.getWidth() - 2 * textInset),
                                    juce::jmax(0, area.getHeight() - 2 * i)),
               juce::Justification::centredLeft, true);
}

// JUCE measures menu items with this font; the height actually painted comes from the row in
// drawPopupMenuItem.
juce::Font TWSettingsLookAndFeel::getPopupMenuFont()
{
    constexpr float menuFontHeight = 15.0f;
    return fonts->regular.withHeight(menuFontHeight);
}

void TWSettingsLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // An open box keeps its highlight even when the mouse has moved into the list. Passing true to
    // isMouseOver also counts the box's child components.
    const bool open = box.isPopupActive();
    flatControls::drawComboBox(g, width, height, open,
                               open || box.isMouseOver(true) ? colours->comboHighlight : colours->pageBackground,
                               colours->text);
}

juce::Font TWSettingsLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    constexpr float fontRatio = 0.72f;
    return fonts->regular.withHeight(static_cast<float>(box.getHeight()) * fontRatio);
}

void TWSettingsLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // Starting at 1 and being 30 narrower than the box, the label leaves 29 pixels free at the
    // right. The chevron of a box 30 high begins about 25 pixels from that edge, so the text ends
    // before it.
    constexpr int arrowSpace = 30;
    label.setBounds(1, 1, box.getWidth() - arrowSpace, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
    // Lets clicks on the text fall through to the box, which opens the list.
    label.setInterceptsMouseClicks(false, false);
}

void TWSettingsLookAndFeel::drawLevelMeter(juce::Graphics& g, int width, int height, float level)
{
    flatControls::drawLevelMeter(g, width, height, level, colours->meterSegmentOn, colours->meterSegmentOff);
}
