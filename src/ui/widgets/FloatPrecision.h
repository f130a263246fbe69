#pragma once
// Widgets placed at fractional positions. Layouts compute every rectangle in floating point from the
// parent's size, but JUCE components have integer bounds: setBoundsFloat gives a component the
// smallest integer rectangle that encloses the float one and remembers where inside it the float
// rectangle lies (getFloatBounds, in the component's own coordinates). Widgets paint into that
// rectangle, so drawings stay exactly where the float layout puts them at every window size.
//
// Own toggle buttons and sliders ignore mouse presses, drags, releases (and, for sliders,
// double-clicks) made while Ctrl is held: such a gesture neither toggles nor moves nor resets them,
// though it still reaches mouse listeners and subclasses.
//
// Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

class FloatPrecisionPositioner
{
public:
    explicit FloatPrecisionPositioner(juce::Component& ownerComponent) : owner(ownerComponent) {}

    // (x, y) is the top-left corner in the parent's coordinates. Calls the owner's resized every time,
    // also when only the sub-pixel position changed.
    virtual void setBoundsFloat(float x, float y, float width, float height);
    void setBoundsFloat(juce::Rectangle<float> bounds)
    {
        setBoundsFloat(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    }

    // (offsetX, offsetY, floatWidth, floatHeight); all zero until setBoundsFloat is first used.
    juce::Rectangle<float> getFloatBounds() const noexcept { return floatBounds; }
    float getOffsetX() const noexcept { return floatBounds.getX(); }
    float getOffsetY() const noexcept { return floatBounds.getY(); }
    float getFloatWidth() const noexcept { return floatBounds.getWidth(); }
    float getFloatHeight() const noexcept { return floatBounds.getHeight(); }

protected:
    ~FloatPrecisionPositioner() = default; // never deleted through this mix-in

private:
    juce::Component& owner;
    juce::Rectangle<float> floatBounds;
};

class FloatPrecisionComponent : public juce::Component, public FloatPrecisionPositioner
{
public:
    FloatPrecisionComponent() : FloatPrecisionPositioner(static_cast<juce::Component&>(*this)) {}
    explicit FloatPrecisionComponent(const juce::String& name)
        : juce::Component(name), FloatPrecisionPositioner(static_cast<juce::Component&>(*this))
    {
    }
};

class FloatPrecisionLabel : public juce::Label, public FloatPrecisionPositioner
{
public:
    FloatPrecisionLabel(const juce::String& name, const juce::String& labelText,
                        juce::Justification textJustification = juce::Justification::centredLeft);

    // Centres the label on (centreX, centreY) at the given size and sets its font to `font` at the
    // label's height, so the text is as tall as the label.
    void setCentredWithFont(float centreX, float centreY, float width, float height, const juce::Font& labelFont);
};

class FloatPrecisionTextButton : public juce::TextButton, public FloatPrecisionPositioner
{
public:
    FloatPrecisionTextButton() : FloatPrecisionTextButton(juce::String()) {}
    explicit FloatPrecisionTextButton(const juce::String& buttonText);
};

class FloatPrecisionToggleButton : public juce::ToggleButton, public FloatPrecisionPositioner
{
public:
    FloatPrecisionToggleButton() : FloatPrecisionPositioner(static_cast<juce::Component&>(*this)) {}

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
};

// The kit's slider: no text box, keyboard focus wanted, the Ctrl rule. The named classes below fix
// its style.
class FloatPrecisionSlider : public juce::Slider, public FloatPrecisionPositioner
{
public:
    explicit FloatPrecisionSlider(juce::Slider::SliderStyle style);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
};

class FloatPrecisionHorizontalSlider : public FloatPrecisionSlider
{
public:
    FloatPrecisionHorizontalSlider() : FloatPrecisionSlider(juce::Slider::LinearHorizontal) {}
};

class FloatPrecisionVerticalSlider : public FloatPrecisionSlider
{
public:
    FloatPrecisionVerticalSlider() : FloatPrecisionSlider(juce::Slider::LinearVertical) {}
};

class FloatPrecisionMinimalSlider : public FloatPrecisionSlider
{
public:
    FloatPrecisionMinimalSlider() : FloatPrecisionSlider(juce::Slider::RotaryVerticalDrag) {}
};

class FloatPrecisionRotarySlider : public FloatPrecisionMinimalSlider
{
};

class FloatPrecisionTextEditor : public juce::TextEditor, public FloatPrecisionPositioner
{
public:
    FloatPrecisionTextEditor()
        : juce::TextEditor(juce::String(), 0), FloatPrecisionPositioner(static_cast<juce::Component&>(*this))
    {
    }
};

class FloatPrecisionComboBox : public juce::ComboBox, public FloatPrecisionPositioner
{
public:
    explicit FloatPrecisionComboBox(const juce::String& name)
        : juce::ComboBox(name), FloatPrecisionPositioner(static_cast<juce::Component&>(*this))
    {
    }
};

// Menu item layout over {margin (a fraction of the width), width, height}.
struct MarginLayout
{
    float margin = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // value limited to [lower, (1 - margin) * width]; the upper limit wins when lower exceeds it.
    float constrainToMargin(float lower, float value) const;
    // width - ((width - (a + b)) + c), in this order in single precision; likewise with the height.
    float getOffsetInWidth(float a, float b, float c) const;
    float getOffsetInHeight(float a, float b, float c) const;
};
