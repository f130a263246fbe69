/*
 * Sliders drive a bubble they do not own: mouse events and value changes set its text, place it
 * and show or hide it. Two timers are at work: the slider's counts the hover delay, and the
 * bubble's hides it once a pin runs out. The bubble is placed before it is shown, because a text
 * update moves it only while it is visible.
 */
#include "ui/widgets/ValuePopups.h"

#include <cmath>

TWSliderValueLabel::TWSliderValueLabel(const tonedial::ProductInfo& product, juce::Colour text, juce::Colour fill,
                                       juce::Colour ring, float textHeightScale)
    : fontScale(textHeightScale), fonts(getSharedTWFonts(product)), textColour(text), fillColour(fill), ringColour(ring)
{
}

void TWSliderValueLabel::setValue(float value)
{
    // A custom formatter gets the raw value, without valueScale, and its text still goes through
    // the zero trimming below.
    if (valueToText)
        valueText = valueToText(value, decimals);
    else
    {
        // A float lies on a decimal step only to within its precision (0.7 is held as 0.69999999), so
        // a value that close under a step reads as that step instead of the one below it.
        constexpr double onStepTolerance = 1e-5; // of the value in steps, at least of one step
        const double m = std::pow(10.0, decimals);
        const double steps = static_cast<double>(value) * valueScale * m;
        // The tolerance grows with the value, as float error does: 0.7 with two decimals is about
        // 69.999999 steps, a tolerance of 0.0007 lifts it over 70, and the text 0.70 is then
        // trimmed to 0.7.
        const double tolerance = onStepTolerance * juce::jmax(1.0, std::abs(steps));
        valueText = juce::String(std::floor(steps + tolerance) / m, decimals);
    }
    // One zero of the fraction goes, never the last digit before the point nor a digit of a whole number.
    if (trimTrailingZero && valueText.containsChar('.') && valueText.endsWith("0") && !valueText.endsWith(".0"))
        valueText = valueText.dropLastCharacters(1);
    repaint();
}

void TWSliderValueLabel::pinFor(int milliseconds)
{
    pinned = true;
    startTimer(milliseconds);
}

// Cancels the pending hide but leaves the bubble visible; from then on a release or mouse exit
// hides it.
void TWSliderValueLabel::unpin()
{
    stopTimer();
    pinned = false;
}

void TWSliderValueLabel::timerCallback()
{
    unpin();
    setVisible(false);
}

void TWSliderValueLabel::paint(juce::Graphics& g)
{
    constexpr float cornerRatio = 0.18f, outerCornerFactor = 1.6f, ringCornerFactor = 1.2f;
    constexpr float ringInsetRatio = 0.06f, innerInsetRatio = 0.15f;
    const auto b = getFloatBounds();
    const float h = b.getHeight();
    const float r = h * cornerRatio;
    const auto inset = [&](float amount)
    {
        return juce::Rectangle<float>(b.getX() + amount, b.getY() + amount, juce::jmax(0.0f, b.getWidth() - 2 * amount),
                                      juce::jmax(0.0f, b.getHeight() - 2 * amount));
    };

    g.setColour(fillColour);
    g.fillRoundedRectangle(b, r * outerCornerFactor);
    if (drawRing)
    {
        // The ring is a filled shape partly covered by a second fill: at a height of 100 it is
        // inset by 6 and the cover by 15, leaving a band 9 wide.
        g.setColour(ringColour);
        g.fillRoundedRectangle(inset(h * ringInsetRatio), r * ringCornerFactor);
        g.setColour(fillColour);
        g.fillRoundedRectangle(inset(h * innerInsetRatio), r);
    }
    // A text wider than the bubble ends in an ellipsis.
    g.setColour(textColour);
    g.setFont(fonts->bold.withHeight(h * fontScale));
    g.drawText(valueText + suffix, b, juce::Justification::centred, true);
}

PopupLabelSlider::PopupLabelSlider()
{
    setValueChangeLambda();
}

// This occupies onValueChange, so assigning another handler ends the unpinning on value changes.
void PopupLabelSlider::setValueChangeLambda()
{
    onValueChange = [this]
    {
        if (valueLabel == nullptr)
            return;
        updateValueLabel();
        valueLabel->unpin();
    };
}

void PopupLabelSlider::placeValueLabel()
{
    if (valueLabel == nullptr)
        return;
    const auto b = getFloatBounds();
    const float w = valueLabel->labelWidth, h = valueLabel->labelHeight;
    // With the slider at (100, 200) and 40 wide, anchors 0.5 and 0, a 30 by 20 bubble and a gap of
    // 5, the bubble lands at (105, 175).
    valueLabel->setBoundsFloat(static_cast<float>(getX()) + anchorX * b.getWidth() - w / 2,
                               static_cast<float>(getY()) - anchorY * b.getHeight() - valueLabel->gap - h, w, h);
}

void PopupLabelSlider::updateValueLabel()
{
    if (valueLabel == nullptr)
        return;
    valueLabel->setValue(static_cast<float>(getValue()));
    if (valueLabel->isVisible())
        placeValueLabel();
}

void PopupLabelSlider::showValueLabel()
{
    if (valueLabel == nullptr)
        return;
    valueLabel->setVisible(showValuePopups);
    if (showValuePopups)
        valueLabel->toFront(false);
}

void PopupLabelSlider::timerCallback()
{
    // JUCE timers repeat until stopped, and the hover delay is to fire once per entry.
    stopTimer();
    placeValueLabel();
    updateValueLabel();
    showValueLabel();
}

void PopupLabelSlider::mouseEnter(const juce::MouseEvent& e)
{
    startTimer(hoverDelayMs);
    juce::Slider::mouseEnter(e);
}

void PopupLabelSlider::mouseExit(const juce::MouseEvent& e)
{
    stopTimer();
    if (valueLabel != nullptr && !valueLabel->isPinned())
        valueLabel->setVisible(false);
    juce::Slider::mouseExit(e);
}

void PopupLabelSlider::mouseDown(const juce::MouseEvent& e)
{
    stopTimer();
    onMouseDown();
    FloatPrecisionHorizontalSlider::mouseDown(e);
    if (!hasActiveLabel())
        return;
    placeValueLabel();
    showValueLabel();
    updateValueLabel();
    // Pinned after the slider has handled the press, since a value change in there would unpin it.
    if (e.mods.isAltDown())
        valueLabel->pinFor(pinnedHideDelayMs);
}

void PopupLabelSlider::mouseDrag(const juce::MouseEvent& e)
{
    FloatPrecisionHorizontalSlider::mouseDrag(e);
    if (hasActiveLabel())
        updateValueLabel();
}

void PopupLabelSlider::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
        return;
    FloatPrecisionHorizontalSlider::mouseUp(e);
    if (!hasActiveLabel())
        return;
    if (e.mods.isAltDown())
        valueLabel->pinFor(pinnedHideDelayMs);
    else
        valueLabel->setVisible(false);
}

void PopupLabelSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    // JUCE reports a double-click after the second release, when mouseUp has usually hidden the
    // bubble, so it is shown afresh. The pin comes last because a value change in the base call
    // would cancel it.
    FloatPrecisionHorizontalSlider::mouseDoubleClick(e);
    if (!hasActiveLabel())
        return;
    placeValueLabel();
    showValueLabel();
    updateValueLabel();
    valueLabel->pinFor(pinnedHideDelayMs);
}
