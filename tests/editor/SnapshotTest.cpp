// The editor renders without a display, and its skin lands where the layout puts it.
#include "EditorFixture.h"

TEST_F(EditorFixture, TheFaceRendersItsSkinAtEverySize)
{
    for (int width : {486, 891, 1782})
    {
        editor().setSize(width, static_cast<int>(width * editor().getAspect()));
        const auto picture = editor().createComponentSnapshot(editor().getLocalBounds());
        ASSERT_EQ(picture.getWidth(), editor().getWidth());
        EXPECT_GT(brightnessSpread(picture), 0.3f) << width;
    }
}
