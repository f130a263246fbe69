#pragma once
// Fine-tune controls: a value shown as a number with a small up and down button beside it (the
// slider itself draws nothing), and the keyboard handling it shares with the amp's main knob:
// Delete returns to the default, Home and End go to the ends of the range, Page Up and Page Down move
// by one interval; keys with Shift, Ctrl or Alt do nothing here. The arrow keys keep JUCE's handling
// and travel on to the parents. Users wire the pictures, callbacks and range. Message thread only.
#include "ui/widgets/FloatPrecision.h"
#include "ui/widgets/KitWidgets.h"

#include <functional>

// The shared key handling; true when the key was used. Changes notify synchronously.
bool handleFineTuneKey(juce::Slider& slider, const juce::KeyPress& key);

class FineTuneSlider : public FloatPrecisionVerticalSlider
{
public:
    bool keyPressed(const juce::KeyPress& key) override { return handleFineTuneKey(*this, key); }
};

// A picture button: the pressed, hover or normal picture, inset by 0.175 of its height. onMouseDown
// runs before the button reacts to a press, Ctrl or not.
class FineTuneUpDownButton : public FloatPrecisionTextButton
{
public:
    std::function<void()> onMouseDown = [] {};

    juce::Image normalImage;
    juce::Image hoverImage;
    juce::Image pressedImage;

    void mouseDown(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

class FineTuneSliderExtended : public FineTuneSlider
{
public:
    // valueFont: the number's typeface; it is drawn at 0.617 of the control's height.
    explicit FineTuneSliderExtended(const juce::Font& valueFont);

    // Runs on every double-click (Ctrl or not); the value is never reset by one.
    std::function<void()> onDoubleClick = [] {};

    FineTuneUpDownButton upButton;
    FineTuneUpDownButton downButton;
    SolvaneLabel valueLabel{"fineTuneValueLabel", juce::String(), juce::Justification::centredLeft};

    void mouseDoubleClick(const juce::MouseEvent&) override { onDoubleClick(); }
    void paint(juce::Graphics&) override {}
    void resized() override;

private:
    juce::Font font;
};
