/*
 * Places widgets at fractional coordinates within JUCE's integer bounds and filters out mouse
 * events made with Ctrl held. setBoundsFloat records the float rectangle, and layout and paint
 * code reads it back through getFloatBounds. The mouse overrides test the modifiers of the event
 * at hand and remember nothing between events. MarginLayout is plain arithmetic over its own
 * fields.
 */
#include "ui/widgets/FloatPrecision.h"

#include <cmath>

void FloatPrecisionPositioner::setBoundsFloat(float x, float y, float width, float height)
{
    // x = 10.3 with width 20.5 gives left 10, right 31 and an offset of 0.3. floor matters for
    // negative positions: -0.4 goes to -1, where a plain cast would give 0 and cut off the edge.
    const auto left = static_cast<int>(std::floor(x));
    const auto top = static_cast<int>(std::floor(y));
    const auto right = static_cast<int>(std::ceil(x + width));
    const auto bottom = static_cast<int>(std::ceil(y + height));
    const auto offsetX = juce::jlimit(-1.0f, 1.0f, x - static_cast<float>(left));
    const auto offsetY = juce::jlimit(-1.0f, 1.0f, y - static_cast<float>(top));
    // Stored before setBounds, which calls resized itself when the size changes, and resized reads
    // these bounds. Such a change runs resized twice, so overrides must bear repeated calls.
    floatBounds = {offsetX, offsetY, width, height};
    owner.setBounds(left, top, right - left, bottom - top);
    // JUCE only calls resized when the integer size changed; children may still need to follow a
    // float rectangle that moved inside unchanged integer bounds.
    owner.resized();
}

// The cast selects the positioner's owner constructor; a bare *this is a positioner too and would
// also match its copy constructor.
FloatPrecisionLabel::FloatPrecisionLabel(const juce::String& name, const juce::String& labelText,
                                         juce::Justification textJustification)
    : juce::Label(name, labelText), FloatPrecisionPositioner(static_cast<juce::Component&>(*this))
{
    setJustificationType(textJustification);
}

void FloatPrecisionLabel::setCentredWithFont(float centreX, float centreY, float width, float height,
                                             const juce::Font& labelFont)
{
    setBoundsFloat(centreX - width * 0.5f, centreY - height * 0.5f, width, height);
    setFont(labelFont.withHeight(height));
}

FloatPrecisionTextButton::FloatPrecisionTextButton(const juce::String& buttonText)
    : juce::TextButton(buttonText), FloatPrecisionPositioner(static_cast<juce::Component&>(*this))
{
    setWantsKeyboardFocus(true);
}

void FloatPrecisionToggleButton::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::ToggleButton::mouseDown(e);
}

void FloatPrecisionToggleButton::mouseDrag(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::ToggleButton::mouseDrag(e);
}

void FloatPrecisionToggleButton::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::ToggleButton::mouseUp(e);
}

FloatPrecisionSlider::FloatPrecisionSlider(juce::Slider::SliderStyle style)
    : juce::Slider(style, juce::Slider::NoTextBox), FloatPrecisionPositioner(static_cast<juce::Component&>(*this))
{
    // Key presses go to the focused component, so keyboard control of the slider depends on this.
    setWantsKeyboardFocus(true);
}

void FloatPrecisionSlider::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::Slider::mouseDown(e);
}

void FloatPrecisionSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::Slider::mouseDrag(e);
}

void FloatPrecisionSlider::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::Slider::mouseUp(e);
}

void FloatPrecisionSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isCtrlDown())
        juce::Slider::mouseDoubleClick(e);
}

// With margin 0.1 and width 200 the limit is 180: for a lower of 20, the value 5 becomes 20 and
// 190 becomes 180. jmin comes last, so a lower of 190 also gives 180.
float MarginLayout::constrainToMargin(float lower, float value) const
{
    const float limit = (1.0f - juce::jlimit(0.0f, 1.0f, margin)) * width;
    return juce::jmin(limit, juce::jmax(lower, value));
}

// Apart from rounding this is a + b - c: 30, 50 and 10 give 70 at any width. Simplifying it could
// change the last bits.
float MarginLayout::getOffsetInWidth(float a, float b, float c) const
{
    return width - ((width - (a + b)) + c);
}

float MarginLayout::getOffsetInHeight(float a, float b, float c) const
{
    return height - ((height - (a + b)) + c);
}
