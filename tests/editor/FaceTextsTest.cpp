// The face's texts as they are drawn: the labels' fonts, and a value bubble whose text does not fit.
#include "EditorFixture.h"
#include "GlyphRecorder.h"

namespace
{
juce::Label* labelNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getName() == name)
            return label;
    return nullptr;
}
} // namespace

// IN and OUT in the font record's second font (Medium), PAN in its third (Regular), each at its
// label's own height: the three labels are equally high.
TEST_F(EditorFixture, ThePanLabelIsInTheThirdFontBesideTheGainLabelsInTheSecond)
{
    const auto fonts = getSharedTWFonts(processor.getProduct());
    auto& pan = editor().getPanLabel();
    auto* in = labelNamed(editor(), "Input Gain");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(pan.getText(), "PAN");
    EXPECT_EQ(pan.getFont().getTypefacePtr(), fonts->regular.getTypefacePtr());
    EXPECT_EQ(pan.getFont().getTypefaceStyle(), "Regular");
    EXPECT_EQ(in->getFont().getTypefacePtr(), fonts->medium.getTypefacePtr());
    EXPECT_EQ(in->getFont().getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ(pan.getFont().getHeight(), in->getFont().getHeight());
    EXPECT_NEAR(pan.getFloatBounds().getHeight(), 0.0285f * static_cast<float>(editor().getHeight()), 0.01f);
}

// A bubble's value and suffix are drawn whole when they fit; a text too wide for the bubble ends in an
// ellipsis inside the bubble.
TEST_F(EditorFixture, AValueBubblesTextTooWideForItEndsInAnEllipsis)
{
    const auto fonts = getSharedTWFonts(processor.getProduct());
    auto& fader = editor().getOutputFader();
    auto* bubble = fader.getValueLabel();
    ASSERT_NE(bubble, nullptr);
    fader.setValue(-12.0, juce::sendNotificationSync);
    const auto value = bubble->getValueText(); // "-12.0"
    const auto font = fonts->bold.withHeight(bubble->getFloatBounds().getHeight() * 0.75f);
    const auto dot = glyphsOf(font, ".").front();

    const RecordedPaint fitting(*bubble);
    EXPECT_EQ(fitting.recorder.numbers(), glyphsOf(font, value));

    bubble->suffix = " dB at the output, after the cabinet";
    const RecordedPaint tooWide(*bubble);
    const auto drawn = tooWide.recorder.numbers();
    const auto whole = glyphsOf(font, value + bubble->suffix);
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_LT(drawn.size(), whole.size()) << "shortened";
    EXPECT_EQ(std::vector<int>(drawn.end() - 3, drawn.end()), std::vector<int>(3, dot)) << "three dots at the end";
    EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.end() - 3),
              std::vector<int>(whole.begin(), whole.begin() + (long)drawn.size() - 3))
        << "the text's start";
    const auto area = bubble->getFloatBounds();
    const auto& last = tooWide.recorder.glyphs.back();
    EXPECT_GE(tooWide.recorder.glyphs.front().x, area.getX());
    EXPECT_LE(last.x + font.getStringWidthFloat("."), area.getRight() + 0.5f) << "within the bubble";
    bubble->suffix.clear();
}
