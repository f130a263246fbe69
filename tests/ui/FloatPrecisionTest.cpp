/*
 * Checks how components placed with float coordinates map to whole-pixel bounds, when they lay out
 * again, how Ctrl changes button and slider gestures, and the arithmetic of margin limits. The
 * component tests call setters and mouse handlers directly, with no window and no message loop, so
 * each result is read straight after the call.
 */
#include "ui/widgets/FloatPrecision.h"
#include "TestProduct.h"

#include <gtest/gtest.h>

namespace
{
// Records how often layout runs, since a repeated resized leaves no trace in the bounds.
class CountingComponent : public FloatPrecisionComponent
{
public:
    void resized() override { ++resizedCalls; }
    int resizedCalls = 0;
};
} // namespace

// The integer bounds enclose the float rectangle; the float rectangle is kept in local coordinates.
TEST(FloatPrecision, PlacesAtTheEnclosingIntegerRectangle)
{
    struct Case
    {
        juce::Rectangle<float> asked;
        juce::Rectangle<int> bounds;
        juce::Rectangle<float> local;
    };
    // The near edge rounds down and the far edge rounds up. In the first case x runs from 10.25 to
    // 110.75, so the bounds span 10 to 111, a width of 101, and the local x is 10.25 - 10 = 0.25.
    // Negative positions round down as well: -0.5 gives -1, not 0.
    const Case cases[] = {
        {{10.25f, 20.75f, 100.5f, 30.0f}, {10, 20, 101, 31}, {0.25f, 0.75f, 100.5f, 30.0f}},
        {{4.0f, 7.0f, 12.0f, 3.0f}, {4, 7, 12, 3}, {0.0f, 0.0f, 12.0f, 3.0f}},
        {{-0.5f, -1.25f, 2.0f, 2.0f}, {-1, -2, 3, 3}, {0.5f, 0.75f, 2.0f, 2.0f}},
        {{0.9f, 0.1f, 0.2f, 0.8f}, {0, 0, 2, 1}, {0.9f, 0.1f, 0.2f, 0.8f}}, // crosses a pixel edge
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked.toString());
        FloatPrecisionComponent component;
        component.setBoundsFloat(c.asked);
        EXPECT_EQ(component.getBounds(), c.bounds);
        EXPECT_EQ(component.getFloatBounds(), c.local);
        EXPECT_TRUE(component.getLocalBounds().toFloat().contains(component.getFloatBounds()));
    }
}

TEST(FloatPrecision, RelaysOutOnEveryPlacementAndNotOnIntegerBounds)
{
    CountingComponent component;
    component.setBounds(3, 4, 50, 60);
    EXPECT_EQ(component.getFloatBounds(), juce::Rectangle<float>());

    // Placing with setBounds has already run resized, so only calls after this baseline count.
    const int before = component.resizedCalls;
    component.setBoundsFloat(3.2f, 4.0f, 49.5f, 60.0f);
    component.setBoundsFloat(3.4f, 4.0f, 49.5f, 60.0f); // same integer bounds, moved sub-pixel
    component.setBoundsFloat(3.4f, 4.0f, 49.5f, 60.0f); // identical
    // None of the three placements changes the integer bounds: 3.2 + 49.5 = 52.7 rounds up to 53,
    // which gives x 3 and width 50 as set before. JUCE calls resized only on a size change, so
    // setBoundsFloat has to trigger the layout itself.
    EXPECT_EQ(component.resizedCalls - before, 3);
    EXPECT_NEAR(component.getOffsetX(), 0.4f, 1e-5f);
}

TEST(FloatPrecision, CentredLabelTakesItsHeightAsFontHeight)
{
    FloatPrecisionLabel label("caption", "Gate settings");
    label.setCentredWithFont(100.0f, 50.0f, 80.0f, 20.5f, juce::Font(12.0f));
    // The top edge is 50 - 20.5 / 2 = 39.75 and the bottom edge 60.25, enclosed by 39 to 61, a
    // height of 22.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(60, 39, 80, 22));
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 20.5f);
}

// A gesture with Ctrl held must not toggle, move or reset; without Ctrl the same gesture does.
TEST(FloatPrecision, CtrlGesturesLeaveTogglesAndSlidersAlone)
{
    const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    for (const bool withCtrl : {false, true})
    {
        SCOPED_TRACE(withCtrl ? "with Ctrl" : "without Ctrl");
        const auto mods = withCtrl ? ctrl : juce::ModifierKeys();

        FloatPrecisionToggleButton toggle;
        toggle.setClickingTogglesState(true);
        toggle.setBounds(0, 0, 20, 20);
        // Button::mouseUp clicks only when the button was down before, so without this line
        // neither pass would toggle.
        toggle.setState(juce::Button::buttonDown); // as after a press on it
        toggle.mouseUp(uitest::mouseEvent(toggle, {10.0f, 10.0f}, mods));
        EXPECT_EQ(toggle.getToggleState(), !withCtrl);

        FloatPrecisionHorizontalSlider slider;
        slider.setRange(0.0, 1.0);
        slider.setValue(0.0);
        slider.setDoubleClickReturnValue(true, 0.5);
        slider.setBounds(0, 0, 200, 20);
        slider.mouseDown(uitest::mouseEvent(slider, {10.0f, 10.0f}, mods));
        // Ends near the right end of the 200 pixel track, so a slider that follows lands well
        // above 0.5 and one that ignores the drag stays at 0.
        slider.mouseDrag(uitest::mouseEvent(slider, {190.0f, 10.0f}, mods));
        slider.mouseUp(uitest::mouseEvent(slider, {190.0f, 10.0f}, mods));
        EXPECT_EQ(slider.getValue() > 0.5, !withCtrl);

        slider.setValue(0.9);
        slider.mouseDoubleClick(uitest::mouseEvent(slider, {10.0f, 10.0f}, mods, 2));
        EXPECT_EQ(slider.getValue(), withCtrl ? 0.9 : 0.5);
    }
}

TEST(FloatPrecision, MarginLimitWinsOverTheLowerBound)
{
    EXPECT_FLOAT_EQ((MarginLayout{0.1f, 1000.0f, 0.0f}.constrainToMargin(370.0f, 300.0f)), 370.0f);
    // The limit is 300 - 0.1 * 300 = 270. It holds even though the lower bound of 300 lies above
    // it.
    EXPECT_FLOAT_EQ((MarginLayout{0.1f, 300.0f, 0.0f}.constrainToMargin(370.0f, 300.0f)), 270.0f);
    EXPECT_FLOAT_EQ((MarginLayout{0.1f, 300.0f, 0.0f}.constrainToMargin(370.0f, 100.0f)), 270.0f);
    EXPECT_FLOAT_EQ((MarginLayout{2.0f, 300.0f, 0.0f}.constrainToMargin(-5.0f, 10.0f)), 0.0f); // margin clamped to 1
    EXPECT_FLOAT_EQ((MarginLayout{0.0f, 100.0f, 40.0f}.getOffsetInWidth(10.0f, 20.0f, 5.0f)), 25.0f);
    EXPECT_FLOAT_EQ((MarginLayout{0.0f, 100.0f, 40.0f}.getOffsetInHeight(10.0f, 20.0f, 5.0f)), 25.0f);
}
