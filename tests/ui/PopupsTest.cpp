/*
 * Tests popup geometry, closing, button colours and the text field's length limit. Components are
 * painted into offscreen images or handed synthetic clicks, so nothing needs to appear on screen.
 * Both ways of closing, the close button and a press beside wrapped content, hide the popup and
 * report through onClose.
 */
#include "TestProduct.h"
#include "ui/popups/TWPopupWindow.h"

#include <gtest/gtest.h>

namespace
{
// Runs only the component's own paint, not its children's. The lower limit of 1 avoids asking for
// an empty image when the component has no size yet.
void paint(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()), juce::jmax(1, component.getHeight()),
                      true);
    juce::Graphics g(image);
    component.paint(g);
}
} // namespace

TEST(Popups, PanelInsetCornerAndCloseButtonFollowTheSize)
{
    TWPopupWindow popup(uitest::product());
    popup.setBoundsFloat(0.0f, 0.0f, 1000.0f, 600.0f);
    paint(popup);
    EXPECT_FLOAT_EQ(popup.getMargin(), 6.0f);
    EXPECT_NEAR(popup.getCornerSize(), 8.82f, 1e-4f);
    EXPECT_EQ(popup.getPanelBounds(), juce::Rectangle<float>(6.0f, 6.0f, 988.0f, 588.0f));
    // Without a parent the close button's side is 0.06 of the popup's height, inset 0.75 sides.
    EXPECT_EQ(popup.getQuitButton().getFloatBounds().getWidth(), 36.0f);
    // The inset is 0.75 * 36 = 27, so x is 1000 - 27 - 36 = 937 and y is 27.
    EXPECT_EQ(popup.getQuitButton().getBounds(), juce::Rectangle<int>(937, 27, 36, 36));

    // Goes out of scope before the popup. A parent component does not own its children, so the
    // popup is merely detached.
    juce::Component editor;
    editor.setBounds(0, 0, 1400, 1000);
    editor.addAndMakeVisible(popup);
    // Repeats the same placement to lay the popup out again now that it has a parent: 0.023 * 1000
    // = 23.
    popup.setBoundsFloat(0.0f, 0.0f, 1000.0f, 600.0f);
    EXPECT_FLOAT_EQ(popup.getQuitButton().getFloatWidth(), 23.0f); // 0.023 of the parent's height
    EXPECT_FLOAT_EQ(popup.getUnit(), 52.0f);
}

TEST(Popups, CloseButtonHidesThenReportsOnce)
{
    TWPopupWindow popup(uitest::product());
    popup.setVisible(true);
    int closes = 0;
    popup.onClose = [&]
    {
        // Checked inside the callback, because afterwards the order of hiding and reporting could
        // no longer be told.
        EXPECT_FALSE(popup.isVisible());
        ++closes;
    };
    popup.getQuitButton().onClick();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(popup.getQuitButton().getName(), "Close");
}

// A click beside the content closes the wrapper; a click on the content does not.
TEST(Popups, WrapperClosesOnlyWhenClickedBesideItsContent)
{
    PopupWrapper wrapper(uitest::product(), std::make_unique<FloatPrecisionComponent>("content"));
    wrapper.setPlacement({0.2f, 0.06f, -1.5f, 0.2f});
    wrapper.setBoundsFloat(0.0f, 0.0f, 500.0f, 300.0f);
    wrapper.setVisible(true);
    int closes = 0;
    wrapper.onClose = [&] { ++closes; };

    auto& content = wrapper.getContent();
    // The band is 0.2 * 500 = 100 high and rests on the bottom edge, at 300 - 100 = 200.
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 200, 500, 100)); // a band 0.2 of the width high
    wrapper.mouseDown(uitest::mouseEvent(content, {10.0f, 10.0f}));
    EXPECT_EQ(closes, 0);
    // Same position values as the press above; only the component the event belongs to differs.
    wrapper.mouseDown(uitest::mouseEvent(wrapper, {10.0f, 10.0f}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(wrapper.isVisible());
    // A negative x offset brings the close button inside the right edge.
    EXPECT_LT(wrapper.getQuitButton().getRight(), wrapper.getWidth());
}

TEST(Popups, ButtonStylesTakeThePaletteAndUnknownStylesStayTransparent)
{
    const auto faceColour = [](TWPopupButton::Style style, bool enabled)
    {
        TWPopupButton button(uitest::product(), "Save", style);
        button.setEnabled(enabled);
        button.setBoundsFloat(0.0f, 0.0f, 200.0f, 50.0f);
        juce::Image image(juce::Image::ARGB, 200, 50, true);
        juce::Graphics g(image);
        button.paintButton(g, false, false);
        return image.getPixelAt(10, 10); // the face, clear of the text
    };
    EXPECT_EQ(faceColour(TWPopupButton::Style::primary, true), juce::Colour(0xFFD9D9D9));
    EXPECT_EQ(faceColour(TWPopupButton::Style::destructive, true), juce::Colour(0xFFB01D1E));
    EXPECT_EQ(faceColour(TWPopupButton::Style::neutral, false), juce::Colour(0xFF2D2D2D));
    // A scoped enum can hold a value without an enumerator. The image starts out transparent, so
    // alpha 0 means that no face was painted.
    EXPECT_EQ(faceColour(static_cast<TWPopupButton::Style>(3), true).getAlpha(), 0);
}

TEST(Popups, TextFieldRefusesThe35thCharacter)
{
    TWPopupTextEditor field(false);
    field.setBounds(0, 0, 300, 30);
    const juce::String thirtyFour = juce::String::repeatedString("a", 34);
    // All 35 characters arrive in one insertion, and the field must keep the first 34 instead of
    // rejecting the whole text.
    field.insertTextAtCaret(thirtyFour + "b");
    EXPECT_EQ(field.getText(), thirtyFour);

    TWPopupTextEditor secret(true);
    EXPECT_EQ(secret.getPasswordCharacter(), static_cast<juce::juce_wchar>(0x2022));
}
