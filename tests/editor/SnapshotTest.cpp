// The editor renders without a display, and its skin lands where the layout puts it.
#include "EditorFixture.h"

TEST_F(EditorFixture, TheFaceRendersItsSkinAtEverySize)
{
    for (int width : {486, 891, 1782})
    {
        editor().setSize(width, static_cast<int>(width * editor().getAspect()));
        const auto picture = editor().createComponentSnapshot(editor().getLocalBounds());
        ASSERT_EQ(picture.getWidth(), editor().getWidth());
        // The skin is no flat colour: its pixels spread.
        float lo = 1.0f, hi = 0.0f;
        for (int y = 0; y < picture.getHeight(); y += 7)
            for (int x = 0; x < picture.getWidth(); x += 7)
            {
                const float b = picture.getPixelAt(x, y).getBrightness();
                lo = std::min(lo, b), hi = std::max(hi, b);
            }
        EXPECT_GT(hi - lo, 0.3f) << width;
    }
}
