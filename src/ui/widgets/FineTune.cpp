/*
 * Turns key presses into slider values and lays out a number beside two picture buttons. The key
 * handler offers the press to JUCE first and then tries its own keys; a value it sets reaches the
 * listeners before the handler returns. The layout reads the fractional bounds that setBoundsFloat
 * has stored, so it is meaningful once that has been called.
 */
#include "ui/widgets/FineTune.h"

bool handleFineTuneKey(juce::Slider& slider, const juce::KeyPress& key)
{
    // The qualified call skips the keyPressed override, which would lead straight back into this
    // function.
    slider.juce::Slider::keyPressed(key); // the arrow keys; its answer is not ours
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const auto code = key.getKeyCode();
    const auto set = [&](double value)
    {
        slider.setValue(value, juce::sendNotificationSync);
        return true;
    };
    if (code == juce::KeyPress::deleteKey)
        return set(slider.getDoubleClickReturnValue());
    if (code == juce::KeyPress::homeKey)
        return set(slider.getMinimum());
    if (code == juce::KeyPress::endKey)
        return set(slider.getMaximum());

    // With an interval of 0.5 and a value of 3, Page Up gives 3.5 and Page Down 2.5. A slider with
    // interval 0 has no step, so the key is reported as unused.
    const double step = code == juce::KeyPress::pageUpKey     ? slider.getInterval()
                        : code == juce::KeyPress::pageDownKey ? -slider.getInterval()
                                                              : 0.0;
    if (step == 0.0)
        return false;
    return set(slider.getValue() + step);
}

void FineTuneUpDownButton::mouseDown(const juce::MouseEvent& e)
{
    onMouseDown();
    juce::Button::mouseDown(e);
}

void FineTuneUpDownButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float insetRatio = 0.175f;
    const auto b = getFloatBounds();
    const float i = insetRatio * b.getHeight();
    // down is tested first, because a pressed button can be highlighted as well.
    const auto& image = down ? pressedImage : highlighted ? hoverImage : normalImage;
    g.drawImage(image, {b.getX() + i, b.getY() + i, b.getWidth() - 2 * i, b.getHeight() - 2 * i},
                juce::RectanglePlacement::stretchToFit, false);
}

FineTuneSliderExtended::FineTuneSliderExtended(const juce::Font& valueFont) : font(valueFont)
{
    addAndMakeVisible(valueLabel);
    addAndMakeVisible(upButton);
    addAndMakeVisible(downButton);
}

void FineTuneSliderExtended::resized()
{
    // At w = 200 and h = 40 the number is 24.68 high, and the buttons are 14.67 wide and 15 high,
    // meeting at half height. Measured from x, they end at 188, a gap g = 12 from the edge, and
    // the label ends at 161.33, the same gap before them.
    const float w = getFloatWidth(), h = getFloatHeight(), x = getOffsetX(), y = getOffsetY();
    const float a = 0.75f * h;
    const float b = 0.48889f * a;
    const float f = 0.617f * h;
    const float t = 0.1f * f;
    const float g = 0.4f * a;
    valueLabel.setFont(font.withHeight(f));
    valueLabel.setBoundsFloat(x + t, 0.56f * h + y - 0.5f * f, w - g - b - g - t, f);
    upButton.setBoundsFloat(x + w - g - b, 0.5f * h + y - 0.5f * a, b, 0.5f * a);
    downButton.setBoundsFloat(x + w - g - b, 0.5f * h + y, b, 0.5f * a);
}
