#pragma once
// Value popups: a small rounded bubble above a slider that shows its value while the user hovers
// (after 1000 ms), presses, drags or double-clicks it. A press or release with Alt held, and a
// double-click, pin the bubble for 400 ms after the release; moving the value cancels the pin.
// PopupLabelSlider::showValuePopups switches the bubbles off process-wide (their text still follows).
// Message thread only.
#include "core/product/ProductInfo.h"
#include "ui/style/TWColors.h"
#include "ui/style/TWFonts.h"
#include "ui/widgets/FloatPrecision.h"

#include <functional>

class TWSliderValueLabel : public FloatPrecisionComponent, private juce::Timer
{
public:
    // fontScale: the text's height as a fraction of the bubble's height.
    TWSliderValueLabel(const tonedial::ProductInfo& product, juce::Colour textColour, juce::Colour fillColour,
                       juce::Colour ringColour, float fontScale);

    // Formats (value, decimals) in place of the default number text when set.
    std::function<juce::String(float value, int decimals)> valueToText;

    juce::String suffix;          // drawn after the value
    bool drawRing = true;         //
    float labelWidth = 1.0f;      // the bubble's size and its distance above the slider, set by the owner
    float labelHeight = 1.0f;     //
    float gap = 1.0f;             //
    float valueScale = 1.0f;      // the value is multiplied by this before the default formatting
    bool trimTrailingZero = true; // one trailing "0" of the fraction goes: 12.50 shows as 12.5, 12.0 stays
    int decimals = 2;

    // The default text truncates towards minus infinity: 0.1234 shows as 0.12, -0.005 as -0.01; a
    // value on a step (to within float precision) shows as that step.
    virtual void setValue(float value);
    const juce::String& getValueText() const noexcept { return valueText; }

    bool isPinned() const noexcept { return pinned; }
    // Keeps the bubble up after the mouse is released, and hides it after `milliseconds`.
    void pinFor(int milliseconds);
    void unpin();

    void paint(juce::Graphics& g) override;

private:
    void timerCallback() override;

    juce::String valueText;
    bool pinned = false;
    float fontScale;
    std::shared_ptr<TWFonts> fonts;
    juce::Colour textColour, fillColour, ringColour;
};

class PopupLabelSlider : public FloatPrecisionHorizontalSlider, private juce::Timer
{
public:
    static constexpr int hoverDelayMs = 1000;
    static constexpr int pinnedHideDelayMs = 400;

    // Process-wide: whether bubbles are shown at all. Set from the value-popups preference.
    static inline bool showValuePopups = true;

    PopupLabelSlider();

    std::function<void()> onMouseDown = [] {};

    // The bubble's anchor, as fractions of the slider's float width and height.
    float anchorX = 0.0f;
    float anchorY = 0.0f;

    // Not owned; it is placed in the coordinates of this slider's parent, so its owner makes it a
    // child of that same parent.
    void setValueLabel(TWSliderValueLabel* label) { valueLabel = label; }
    TWSliderValueLabel* getValueLabel() const noexcept { return valueLabel; }

    virtual void placeValueLabel();
    virtual void updateValueLabel();

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

protected:
    void setValueChangeLambda();
    std::shared_ptr<TWColors> colours = getSharedTWColors();

private:
    void timerCallback() override;
    void showValueLabel();
    bool hasActiveLabel() const { return isEnabled() && valueLabel != nullptr; }

    TWSliderValueLabel* valueLabel = nullptr;
};
