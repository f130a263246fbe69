// Every picture a product's face asks for is embedded and decodes at the size of the rectangle its
// layout gives it in design units (one picture pixel a unit at the design width): a picture cut or
// rendered at another size would be stretched, and its edges would show as a seam or a box.
#include "variants/first/KelvorProduct.h"
#include "variants/second/QlxProduct.h"
#include "variants/third/OstrelProduct.h"

#include "editor/face/SkinPicture.h"

#include <gtest/gtest.h>

#include <span>

namespace
{
// One picture, by asset name, with the exact pixel size it must decode to.
struct Expected
{
    const char* asset;
    int width, height;
};

// A numbered series of pictures of one size. expectPictures() builds each name from the prefix,
// the frame number in four digits and "_png": "dial1_" and frame 7 give "dial1_0007_png".
struct Strip
{
    const char* prefix;
    int width, height;
};

// Frames are numbered from 0, so the last one is 0126. A strip with fewer frames fails at the
// first missing number, but extra frames go unnoticed.
constexpr int framesPerStrip = 127;

// The layouts' rectangles (design units), one entry a picture.
const Expected kelvorPictures[] = {{"background_jpg", 2430, 1740},
                                   {"PowerSwitchOn_png", 464, 583},
                                   {"PowerSwitchOff_png", 464, 583},
                                   {"PowerSwitchOnOff_png", 464, 583},
                                   {"Switch1_Up_jpg", 240, 236},
                                   {"Switch1_Down_jpg", 240, 236},
                                   {"Switch2_Up_jpg", 252, 236},
                                   {"Switch2_Down_jpg", 252, 236},
                                   {"PedalLampOn_png", 252, 225},
                                   {"LED_FX_on_png", 255, 223},
                                   {"Lamp_reflection_left_jpg", 229, 1237},
                                   {"Lamp_reflection_bottom_jpg", 743, 84},
                                   {"Sticker_back_png", 462, 192},
                                   {"Sticker_back_hover_png", 462, 192},
                                   {"TWM_easterEgg_png", 92, 80},
                                   // the back panel
                                   {"backpanel_jpg", 2430, 1740},
                                   {"Sticker_front_png", 516, 222},
                                   {"Sticker_front_hover_png", 516, 222},
                                   {"LED_Reverb_on_png", 366, 288},
                                   {"LED_Delay_on_png", 288, 288},
                                   {"SyncOn_png", 222, 198},
                                   {"SyncOff_png", 222, 198},
                                   {"PingPongOn_png", 222, 198},
                                   {"PingPongOff_png", 222, 198},
                                   {"PingPongDisabled_png", 222, 198}};
// Each row stands for 127 pictures, so these four rows mean 508 decodes.
const Strip kelvorStrips[] = {
    {"DialWithRef", 588, 546}, {"dial1_", 324, 324}, {"dial2_", 324, 324}, {"dial3_", 324, 324}};

// The mode switch has ten pictures, an out and an in one for each number from 0 to 4. That matches
// the picture indices 0 to 9 which the QLX editor test expects.
const Expected qlxPictures[] = {{"background_jpg", 2430, 1733},
                                {"Button_Power_On_jpg", 407, 431},
                                {"Button_Power_Off_jpg", 407, 431},
                                {"Button_Power_OnOff_jpg", 407, 431},
                                {"PowerButtonReflection_png", 1056, 1398},
                                {"Button_Mode_out_0_png", 534, 341},
                                {"Button_Mode_in_0_png", 534, 341},
                                {"Button_Mode_out_1_png", 534, 341},
                                {"Button_Mode_in_1_png", 534, 341},
                                {"Button_Mode_out_2_png", 534, 341},
                                {"Button_Mode_in_2_png", 534, 341},
                                {"Button_Mode_out_3_png", 534, 341},
                                {"Button_Mode_in_3_png", 534, 341},
                                {"Button_Mode_out_4_png", 534, 341},
                                {"Button_Mode_in_4_png", 534, 341},
                                {"Button_Pedal_off_png", 546, 336},
                                {"Button_Pedal_on_png", 546, 336},
                                {"Button_Pedal_on_power_off_png", 546, 336},
                                {"TWM_easterEgg_jpg", 103, 73}};
// All three products have a strip with this prefix, each at its own size, so a name identifies a
// picture only together with its product.
const Strip qlxStrips[] = {{"DialWithRef", 630, 582}};

// Ostrel's channel lamp is 448 x 661 fitted into its 448 x 757 rectangle at its own proportions.
const Expected ostrelPictures[] = {
    {"background_jpg", 2430, 1733},       {"PowerSwitchOn_png", 372, 372}, {"PowerSwitchOff_png", 372, 372},
    {"PowerSwitchOnOff_png", 372, 372},   {"Switch1_Up_png", 372, 372},    {"Switch1_Down_png", 372, 372},
    {"background_LED_On_png", 1001, 410}, {"PedalLampOn_png", 448, 661},   {"TWM_easterEgg_png", 118, 85}};
const Strip ostrelStrips[] = {{"DialWithRef", 584, 584}};

// Shared by the three toolbars: square fader caps, drawn at the fader's height.
const char* const squarePictures[] = {"FaderHandle_png", "FaderHandle_hover_png"};

// Refers to its data without owning it. The spans view the tables above, which live as long as the
// program; a table local to a function would have to outlive the Product made from it.
struct Product
{
    const char* name;
    const tonedial::ProductInfo& info;
    std::span<const Expected> pictures;
    std::span<const Strip> strips;
};

// A failed ASSERT leaves only this function, so the remaining products are still checked by the
// caller's loop. Validity is tested before the size, so a missing picture is reported by name and
// not as a size of 0.
void expectPictures(const Product& p)
{
    for (const auto& e : p.pictures)
    {
        const auto image = skin::decodeAsset(p.info, e.asset);
        ASSERT_TRUE(image.isValid()) << p.name << ": " << e.asset;
        EXPECT_EQ(image.getWidth(), e.width) << p.name << ": " << e.asset;
        EXPECT_EQ(image.getHeight(), e.height) << p.name << ": " << e.asset;
    }
    // The size check is an ASSERT here, unlike the one for single pictures: a strip rendered at
    // the wrong size is reported once, not 127 times. It also ends the checks for this product.
    for (const auto& s : p.strips)
        for (int frame = 0; frame < framesPerStrip; ++frame)
        {
            // Kept in a variable because toRawUTF8() points into the string, which has to live
            // through the decodeAsset() call.
            const auto name = s.prefix + juce::String(frame).paddedLeft('0', 4) + "_png";
            const auto image = skin::decodeAsset(p.info, name.toRawUTF8());
            ASSERT_TRUE(image.isValid()) << p.name << ": " << name;
            // An image's bounds start at 0, 0, so one comparison covers both width and height.
            ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(s.width, s.height)) << p.name << ": " << name;
        }
    // These are scaled to the fader's height when drawn, so no fixed size is expected, only equal
    // sides.
    for (const char* asset : squarePictures)
    {
        const auto image = skin::decodeAsset(p.info, asset);
        ASSERT_TRUE(image.isValid()) << p.name << ": " << asset;
        EXPECT_EQ(image.getWidth(), image.getHeight()) << p.name << ": " << asset;
    }
}
} // namespace

TEST(SkinPictures, EachPictureOfEachFaceDecodesAtItsLayoutSize)
{
    const Product products[] = {{"Kelvor", first::product(), kelvorPictures, kelvorStrips},
                                {"QLX", second::product(), qlxPictures, qlxStrips},
                                {"Ostrel", third::product(), ostrelPictures, ostrelStrips}};
    for (const auto& p : products)
        expectPictures(p);
}

TEST(SkinPictures, APictureIsDecodedOnceAndSharedBetweenEditorsOfItsProduct)
{
    // The variable shares its name with the namespace. That works because a name in front of :: is
    // looked up only among namespaces, types and templates, so first::product() still finds the
    // namespace on this line and the next.
    const auto first = skin::decodeAsset(first::product(), "background_jpg");
    const auto again = skin::decodeAsset(first::product(), "background_jpg");
    ASSERT_TRUE(first.isValid());
    // Copies of a juce::Image share one pixel data object, so equal pointers mean the second call
    // did not decode again. Both images are still held here, which rules out a match through a
    // freed and reused address.
    EXPECT_EQ(first.getPixelData(), again.getPixelData()) << "the same decoded pixels";
    // The same asset name asked of another product. A cache keyed by the name alone would return
    // the first product's background here.
    const auto other = skin::decodeAsset(second::product(), "background_jpg");
    ASSERT_TRUE(other.isValid());
    EXPECT_NE(first.getPixelData(), other.getPixelData()) << "each product its own skin";
}
