/*
 * Tests the shared style records, the lookup of pictures and the small widgets that are drawn with
 * them. Records are handed out as shared pointers, and their lifetime is observed through the
 * holders. Widgets are painted into offscreen images whose pixels are sampled, or their mouse
 * handlers are called directly, so no message loop is needed.
 */
#include "TestProduct.h"
#include "ui/style/AssetLoaders.h"
#include "ui/style/TWColors.h"
#include "ui/style/TWComponentNames.h"
#include "ui/style/TWFonts.h"
#include "ui/widgets/KitWidgets.h"

#include <gtest/gtest.h>

TEST(StyleRecords, OneInstanceWhileHeldAndAFreshOneAfter)
{
    // A weak pointer watches the record without keeping it alive; a shared one here would defeat
    // the check after the block.
    std::weak_ptr<TWColors> first;
    {
        const auto a = getSharedTWColors();
        const auto b = getSharedTWColors();
        EXPECT_EQ(a, b);
        first = a;
    }
    EXPECT_TRUE(first.expired()); // freed with its last holder
    // Compared with null and not with the old address, since the allocator may hand out the same
    // memory again.
    EXPECT_NE(getSharedTWColors(), nullptr);
}

// Fonts carry a product's embedded faces, so each product gets its own record.
TEST(StyleRecords, FontsAreSharedPerProduct)
{
    const auto& other = uitest::freshProduct();
    // Held for the whole test so that the comparisons below are made against a living record.
    const auto mine = getSharedTWFonts(uitest::product());
    EXPECT_EQ(mine, getSharedTWFonts(uitest::product()));
    EXPECT_NE(mine, getSharedTWFonts(other));
    EXPECT_EQ(mine->bold.getTypefaceName(), "Montserrat");
    EXPECT_TRUE(mine->lightUnderlined.isUnderlined());
    EXPECT_FALSE(mine->light.isUnderlined());
}

TEST(StyleRecords, MissingAssetsGiveEmptyPictures)
{
    const auto& product = uitest::product();
    EXPECT_EQ(getAssetDrawable(product, "no_such_svg"), nullptr);
    // Shows that the product's catalogue can be reached, so the null result above comes from the
    // unknown name alone.
    EXPECT_NE(getAssetDrawable(product, "switch_normal_svg"), nullptr);
    // A missing drawable is a null pointer, while a missing image is a null juce::Image, so
    // callers have to test the two differently.
    EXPECT_TRUE(getAssetImage(product, "no_such_png").isNull());
    EXPECT_TRUE(getTWCoreAssetImage(product, TWCoreImage::mainMenu).isNull()); // not in the test catalogue

    const auto logo = getTWCoreAssetImage(product, TWCoreImage::settingsLogo);
    // Stops the test here when the picture is missing, as the checks below need a valid one.
    ASSERT_TRUE(logo.isValid());
    EXPECT_EQ(logo.getWidth(), 48);
    // The second request is served from the image cache: the very same pixels.
    EXPECT_EQ(getTWCoreAssetImage(product, TWCoreImage::settingsLogo).getPixelData(), logo.getPixelData());
}

TEST(StyleRecords, ComponentTextsNameTheControl)
{
    juce::TextButton button;
    // The returned pointer lasts only for this statement. The button keeps its own juce::String
    // copies, so the texts stay readable.
    getSharedTWComponentNames()->close.applyTo(button);
    EXPECT_EQ(button.getName(), "Close");
    EXPECT_EQ(button.getDescription(), "Close Window");
    EXPECT_EQ(button.getHelpText(), "Press to close the current window.");
}

TEST(KitWidgets, LabelsNamedAfterTheirTextIgnoreCase)
{
    // The name is the text in lower case plus a suffix, so neither capitals nor justification tell
    // these two labels apart.
    SolvaneLabel a("Gate Settings", juce::Justification::centred), b("gate SETTINGS", juce::Justification::left);
    EXPECT_EQ(a.getName(), "gate settings_label");
    EXPECT_EQ(a.getName(), b.getName());
}

TEST(KitWidgets, VeilCornersFollowTheShorterSideUnlessFixed)
{
    SolvaneBackgroundVeil veil(0.025f);
    veil.setBoundsFloat(0.0f, 0.0f, 400.0f, 200.0f);
    juce::Image image(juce::Image::ARGB, 400, 200, true);
    juce::Graphics g(image);
    veil.paint(g);
    // The shorter side counts: 0.025 * 200 = 5, where the width would give 10. The size is read
    // after a paint both here and below.
    EXPECT_FLOAT_EQ(veil.getCornerSize(), 5.0f);

    veil.setFixedCornerSize(12.0f);
    veil.paint(g);
    EXPECT_FLOAT_EQ(veil.getCornerSize(), 12.0f);

    int clicks = 0;
    veil.onClick = [&] { ++clicks; };
    // The veil reacts to the press itself, with no release needed.
    veil.mouseDown(uitest::mouseEvent(veil, {5.0f, 5.0f}));
    EXPECT_EQ(clicks, 1);
}

TEST(KitWidgets, SvgImageClicksOnReleaseWhereverItHappens)
{
    SVGImage image(uitest::product(), "picture", "switch_normal_svg");
    image.setBoundsFloat(0.0f, 0.0f, 40.0f, 20.0f);
    int clicks = 0;
    image.onClick = [&] { ++clicks; };
    image.mouseDown(uitest::mouseEvent(image, {5.0f, 5.0f}));
    EXPECT_EQ(clicks, 0);
    // JUCE keeps sending the release to the component where the press began, even when the pointer
    // has left it, so this handler really sees such positions.
    image.mouseUp(uitest::mouseEvent(image, {500.0f, -30.0f})); // released far outside
    EXPECT_EQ(clicks, 1);
}

// An on, unhovered switch still shows its normal picture: the toggle state never picks the picture.
TEST(KitWidgets, SvgToggleButtonDrawsHoverPictureOnlyWhenHoveredOrPressed)
{
    SVGToggleButton button(uitest::product(), "switch", "switch_normal_svg", "switch_hover_svg");
    button.setBoundsFloat(0.0f, 0.0f, 40.0f, 20.0f);
    button.setToggleState(true, juce::dontSendNotification);
    // Each call paints into a fresh, cleared image, so one state's picture cannot show through in
    // the next.
    const auto centreColour = [&](bool highlighted, bool down)
    {
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        juce::Graphics g(image);
        button.paintButton(g, highlighted, down);
        return image.getPixelAt(20, 10); // the track: grey normally, green when hovered
    };
    EXPECT_EQ(centreColour(false, false), juce::Colour(0xFF414141));
    EXPECT_EQ(centreColour(true, false), juce::Colour(0xFF13C87C));
    EXPECT_EQ(centreColour(false, true), juce::Colour(0xFF13C87C));
}

// The dot's diameter is 0.23 of the item's height and it starts 2.8 % of its width from the left.
TEST(KitWidgets, MenuItemDotScalesWithTheItem)
{
    // The text is left empty so that the dot alone puts opaque pixels into the scanned row.
    TWMenuTextButton item(uitest::product(), "");
    item.setShowDot(true);
    item.setBoundsFloat(0.0f, 0.0f, 400.0f, 40.0f);
    juce::Image image(juce::Image::ARGB, 400, 40, true);
    juce::Graphics g(image);
    item.paintButton(g, false, false);

    // If nothing is painted both stay at -1, which fails the position check below.
    int first = -1, last = -1;
    // Scans the item's middle row, where the dot is widest. The alpha limit skips faint edge
    // pixels, which is why the checks allow one pixel either way.
    for (int x = 0; x < 400; ++x)
        if (image.getPixelAt(x, 20).getAlpha() > 127)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    EXPECT_NEAR(first, 0.028 * 400, 1.0);          // 11.2
    EXPECT_NEAR(last - first + 1, 0.23 * 40, 1.0); // 9.2
    // Four pixels in from the left edge is about the middle of a 9 pixel dot, clear of the blended
    // rim.
    EXPECT_EQ(image.getPixelAt(first + 4, 20), juce::Colour(0xFFF80D1B));
}
