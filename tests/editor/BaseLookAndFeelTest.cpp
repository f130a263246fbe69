// The skin's look as every plain JUCE control on an open face draws with it: its colours, buttons that
// show their name, menu items that name a category, text fields, combo boxes and the segment meter.
// The controls are added to the real editor with no look of their own, as a popup or page would be.
#include "EditorFixture.h"
#include "GlyphRecorder.h"

namespace
{
// A plain control inside the open editor, removed again when the test ends.
template <typename Control>
struct OnTheFace
{
    template <typename... Args>
    OnTheFace(juce::Component& face, juce::Rectangle<int> bounds, Args&&... args) : control(args...)
    {
        face.addAndMakeVisible(control);
        control.setBounds(bounds);
    }
    ~OnTheFace()
    {
        if (auto* parent = control.getParentComponent())
            parent->removeChildComponent(&control);
    }
    Control control;
};

const juce::Colour textColour{200, 200, 200};

// A colour drawn at `alpha` over opaque black.
juce::Colour overBlack(juce::Colour c, float alpha)
{
    return juce::Colours::black.overlaidWith(c.withAlpha(alpha));
}

juce::Image paintedOnBlack(juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
    c.paint(g);
    return image;
}

// The brightest green of the pixels within `radius` of a point: a thin stroke's antialiased pixels.
int brightestNear(const juce::Image& image, juce::Point<float> p, int radius = 1)
{
    int brightest = 0;
    for (int y = juce::roundToInt(p.y) - radius; y <= juce::roundToInt(p.y) + radius; ++y)
        for (int x = juce::roundToInt(p.x) - radius; x <= juce::roundToInt(p.x) + radius; ++x)
            brightest = std::max(brightest, (int)image.getPixelAt(x, y).getGreen());
    return brightest;
}

void expectColourNear(juce::Colour seen, juce::Colour wanted, const juce::String& what)
{
    EXPECT_NEAR(seen.getRed(), wanted.getRed(), 2) << what;
    EXPECT_NEAR(seen.getGreen(), wanted.getGreen(), 2) << what;
    EXPECT_NEAR(seen.getBlue(), wanted.getBlue(), 2) << what;
}
} // namespace

TEST_F(EditorFixture, PlainControlsOnTheFaceTakeTheSkinsColours)
{
    OnTheFace<juce::Component> plain(editor(), {10, 10, 50, 20});
    struct Case
    {
        int colourId;
        juce::Colour expected;
        const char* what;
    };
    const Case cases[] = {
        {juce::Label::textColourId, textColour, "label text"},
        {juce::ListBox::backgroundColourId, juce::Colour(18, 18, 18), "list background"},
        {juce::ListBox::outlineColourId, juce::Colour(18, 18, 18), "list outline"},
        {juce::ListBox::textColourId, textColour, "list text"},
        {juce::ScrollBar::thumbColourId, juce::Colour(65, 65, 65), "scroll bar thumb"},
        {juce::ComboBox::textColourId, textColour, "combo box text"},
        {juce::ResizableWindow::backgroundColourId, juce::Colour(18, 18, 18), "window background"},
        {juce::PopupMenu::backgroundColourId, juce::Colour(39, 40, 43), "menu background"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain.control.findColour(c.colourId), c.expected) << c.what;
}

// Both kinds show their component name, never their button text, and only the mouse changes the fill.
TEST_F(EditorFixture, ButtonsOnTheFaceShowTheirNameOverAFillThatFollowsTheMouse)
{
    const auto fonts = getSharedTWFonts(processor.getProduct());
    OnTheFace<juce::TextButton> text(editor(), {10, 10, 200, 40}, "Load", "tooltip");
    OnTheFace<juce::ToggleButton> toggle(editor(), {10, 60, 200, 40});
    text.control.setButtonText("not shown");
    toggle.control.setName("Mono");
    toggle.control.setButtonText("not shown");
    struct Case
    {
        juce::Button::ButtonState state;
        juce::Colour textFill, toggleFill; // the toggle's fills are drawn at alpha 0.4
    };
    const Case cases[] = {
        {juce::Button::buttonNormal, juce::Colour(65, 65, 65), overBlack(juce::Colour(40, 40, 40), 0.4f)},
        {juce::Button::buttonOver, juce::Colour(80, 80, 80), overBlack(juce::Colour(50, 50, 50), 0.4f)},
        {juce::Button::buttonDown, juce::Colour(100, 100, 100), overBlack(juce::Colour(70, 70, 70), 0.4f)},
    };
    for (const auto& c : cases)
        for (bool on : {false, true})
        {
            text.control.setState(c.state);
            toggle.control.setState(c.state);
            toggle.control.setToggleState(on, juce::dontSendNotification);
            // Beside the centred text, inside the rounded corners.
            expectColourNear(paintedOnBlack(text.control).getPixelAt(12, 20), c.textFill, "text button");
            expectColourNear(paintedOnBlack(toggle.control).getPixelAt(12, 20), c.toggleFill,
                             juce::String("toggle, on ") + (on ? "yes" : "no"));
        }
    EXPECT_EQ(RecordedPaint(text.control).recorder.numbers(), glyphsOf(fonts->medium.withHeight(0.55f * 40), "Load"));
    EXPECT_EQ(RecordedPaint(toggle.control).recorder.numbers(), glyphsOf(fonts->light.withHeight(0.6f * 40), "Mono"));
    toggle.control.setEnabled(false);
    const auto disabled = paintedOnBlack(toggle.control);
    const auto centre = disabled.getBounds().getCentre();
    juce::uint8 brightest = 0;
    for (int x = 0; x < disabled.getWidth(); ++x)
        brightest = std::max(brightest, disabled.getPixelAt(x, centre.y).getGreen());
    EXPECT_NEAR(brightest, 150, 12) << "a disabled toggle's text is dimmed";
}

TEST_F(EditorFixture, AMenuItemNamingACategoryShowsItsWordAndAChevron)
{
    const auto fonts = getSharedTWFonts(processor.getProduct());
    auto& look = editor().getBaseLookAndFeel();
    constexpr int w = 240, h = 30;
    struct Case
    {
        const char* text;
        const char* shown;
        bool chevron;
    };
    for (auto c : {Case{"Presets_category", "Presets", true}, Case{"category", "category", true},
                   Case{"Presets_Category_x", "Presets", true}, Case{"Plain", "Plain", false}})
        for (bool highlighted : {false, true})
        {
            juce::Image image(juce::Image::ARGB, w, h, true);
            GlyphRecorder recorder(image);
            {
                juce::Graphics g(recorder);
                look.drawPopupMenuItem(g, {0, 0, w, h}, false, true, highlighted, false, false, c.text, {}, nullptr,
                                       nullptr);
            }
            EXPECT_EQ(recorder.numbers(), glyphsOf(fonts->light.withHeight(0.5f * h), c.shown)) << c.text;
            expectColourNear(image.getPixelAt(3, 3), highlighted ? juce::Colour(25, 25, 25) : juce::Colour(39, 40, 43),
                             juce::String(c.text) + " fill");
            // The chevron's tip: s = 0.3 h, a = 0.6 s, at x = w - 0.8 a, halfway down; in the text's
            // colour, dimmed unless highlighted.
            const float s = 0.3f * h, a = 0.6f * s;
            const int background = image.getPixelAt(3, 3).getGreen();
            const int tip = brightestNear(image, {w - 0.8f * a, 0.5f * h});
            EXPECT_EQ(tip > background + 40, c.chevron) << c.text << ": " << tip << " over " << background;
        }
    EXPECT_EQ(look.getPopupMenuFont().getHeight(), 15.0f);
    EXPECT_EQ(look.getPopupMenuFont().getTypefaceStyle(), fonts->regular.getTypefaceStyle());
}

TEST_F(EditorFixture, TextFieldsGetABlackRoundedFieldButTheTunersKeepsItsOwn)
{
    OnTheFace<juce::TextEditor> field(editor(), {10, 10, 200, 40}, "fileName");
    OnTheFace<juce::TextEditor> pitch(editor(), {10, 60, 200, 40}, "pitchValueEditor");
    const auto fieldPicture = RecordedPaint(field.control).image;
    EXPECT_EQ(fieldPicture.getPixelAt(100, 20), juce::Colour(juce::Colours::black));
    EXPECT_LT(fieldPicture.getPixelAt(0, 0).getAlpha(), 128) << "rounded corners";
    EXPECT_EQ(RecordedPaint(pitch.control).image.getPixelAt(100, 20).getAlpha(), 0);
}

TEST_F(EditorFixture, AComboBoxLightsWhileOpenOrHoveredAndPointsItsChevronAccordingly)
{
    OnTheFace<juce::ComboBox> box(editor(), {10, 10, 200, 40}, "box");
    const auto fonts = getSharedTWFonts(processor.getProduct());
    auto& look = editor().getBaseLookAndFeel();
    juce::Image image(juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g(image);
        look.drawComboBox(g, 200, 40, false, 0, 0, 200, 40, box.control);
    }
    expectColourNear(image.getPixelAt(10, 20), juce::Colour(18, 18, 18), "closed, pointer away");
    // s = 0.22 h, a = 2.1 s, x0 = w - 1.8 a: closed, the chevron's tip is at the bottom, its ends at the top.
    const float s = 0.22f * 40, a = 2.1f * s, x0 = 200 - 1.8f * a, y0 = (40 - s) / 2;
    EXPECT_GT(brightestNear(image, {x0 + a / 2, y0 + s}), 120) << "the tip";
    EXPECT_LT(brightestNear(image, {x0 + a / 2, y0}), 40) << "between the ends";
    EXPECT_EQ(look.getComboBoxFont(box.control).getHeight(), 0.72f * 40);
    EXPECT_EQ(look.getComboBoxFont(box.control).getTypefaceStyle(), fonts->regular.getTypefaceStyle());
}

TEST_F(EditorFixture, TheSegmentMeterLightsUpToTheRoundedShareOfSevenSegments)
{
    auto& look = editor().getBaseLookAndFeel();
    constexpr int w = 280, h = 12;
    const float sw = 0.1f * w, pitch = sw + (w - 7 * sw) / 6;
    struct Case
    {
        float level;
        int lastLit; // round(level * 7), halves to the even neighbour: 3.5 lights up to 4
    };
    for (auto c : {Case{0.0f, 0}, Case{0.3f, 2}, Case{0.5f, 4}, Case{0.95f, 6}, Case{1.0f, 6}})
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g(image);
            look.drawLevelMeter(g, w, h, c.level);
        }
        for (int i = 0; i < 7; ++i)
            expectColourNear(image.getPixelAt(juce::roundToInt(i * pitch + sw / 2), h / 2),
                             i <= c.lastLit ? juce::Colour(162, 45, 40) : juce::Colour(20, 20, 20),
                             juce::String(c.level) + " segment " + juce::String(i));
    }
}
