// The cab menu's measures and texts as the list draws them: the list's width and scale for the
// editor's width, the wrapped entries' heights, the custom row's shortened name, the middle-shortened
// file names, the logo dimmed for "No cab" and the cab button's pictures.
#include "EditorFixture.h"
#include "editor/cab/CabPopup.h"

TEST(CabMenuParts, TheListIsAFixedShareOfTheEditorsWidth)
{
    struct Case
    {
        float editorWidth, listWidth;
    };
    for (auto c : {Case{1000.0f, 370.0f}, Case{700.0f, 300.0f}, Case{300.0f, 270.0f}, Case{2000.0f, 740.0f}})
        EXPECT_FLOAT_EQ(MicSelectorLookAndFeel::listWidthFor(c.editorWidth), c.listWidth) << c.editorWidth;
}

TEST(CabMenuParts, ACustomNamePastSixtyCharactersKeepsItsEnds)
{
    const auto sixty = juce::String::repeatedString("a", 51) + "12345.wav";
    EXPECT_EQ(VantorCustomIRToggleButton::shownText(sixty), sixty);
    const auto sixtyOne = "b" + sixty;
    EXPECT_EQ(VantorCustomIRToggleButton::shownText(sixtyOne), "baaaaaaaa...12345.wav");
}

TEST(CabMenuParts, ShorteningCutsTheMiddleAndLeavesAFittingTextAlone)
{
    const juce::Font font(14.0f);
    auto fits = juce::String("short.wav");
    shortenTextToFit(fits, font, 1000.0f);
    EXPECT_EQ(fits, "short.wav");
    auto a = juce::String::repeatedString("Greyhall 4x12 Closed ", 8) + "Dyn57 A.wav";
    auto b = juce::String::repeatedString("Greyhall 4x12 Closed ", 8) + "Dyn57 B.wav";
    shortenTextToFit(a, font, 150.0f);
    shortenTextToFit(b, font, 150.0f);
    EXPECT_LE(font.getStringWidthFloat(a), 150.0f);
    EXPECT_TRUE(a.startsWith("Greyhall") && a.endsWith("A.wav") && a.contains("...")) << a;
    EXPECT_NE(a, b) << "names that differ at their end stay apart";
}

TEST_F(EditorFixture, TheWrappedEntriesTakeTheirShareOfTheListsWidth)
{
    auto& menu = editor().getCabMenu();
    std::function<int()> width = [] { return 1000; }, cabs = [] { return 3; };
    const std::pair<juce::Component*, int> entries[] = {
        {&menu.cabDropDownMenu, static_cast<int>(370 * 0.10666666f * 4)},
        {&menu.customIrItem, static_cast<int>(370 * 0.10666666f * 4 * 0.17f)},
        {&menu.cabDropDownMenu.noCabButton, 39}};
    for (auto [content, height] : entries)
    {
        auto* parent = content->getParentComponent();
        PresetButtonComponentWrapper wrapper(width, cabs, 0.1f, false, *content);
        int w = 0, h = 0;
        wrapper.getIdealSize(w, h);
        EXPECT_EQ(w, 370);
        EXPECT_EQ(h, height) << content->getName();
        if (parent != nullptr)
            parent->addChildComponent(content);
    }
}

TEST_F(EditorFixture, NoCabDimsTheLogoAndTheCabButtonShowsEachChoice)
{
    auto& menu = editor().getCabMenu();
    menu.cabDropDownMenu.noCabButton.triggerClick();
    pumpMessages(50);
    EXPECT_FLOAT_EQ(menu.cabDropDownMenu.logoOpacity(), 0.1f);
    EXPECT_EQ(menu.cabMenuButton.imageIndex(), 5);
    menu.cabMenuButton.hovered = true;
    EXPECT_EQ(menu.cabMenuButton.imageIndex(), 4) << "the off picture's hover form comes first";
    menu.cabMenuButton.hovered = false;
    menu.cabDropDownMenu.cab2Button->triggerClick();
    pumpMessages(50);
    EXPECT_FLOAT_EQ(menu.cabDropDownMenu.logoOpacity(), 1.0f);
    EXPECT_EQ(menu.cabMenuButton.imageIndex(), 2);
    EXPECT_TRUE(menu.cabDropDownMenu.cab2Button->getToggleState());
    EXPECT_FALSE(menu.cabDropDownMenu.noCabButton.getToggleState());
}

// A plain item of the list (a file, the folder) for the standard height S: its font is the popup
// font (12) but at most S / 1.3, its height round(S × scale) (the font's 1.3 times without S), its
// width int(2 × height + 1.5 × the text's width in that font), a text past 30 characters measured
// as its first 14, "..." and its last 14.
TEST(CabMenuParts, APlainItemIsMeasuredInItsCappedFont)
{
    MicSelectorLookAndFeel look;
    const juce::Font font(20.0f);
    const juce::String shortName = "Room 57.wav", longName = "Greyhall 4x12 Closed Dyn57 Cap Edge 2in.wav";
    const juce::String longMeasured = longName.substring(0, 14) + "..." + longName.substring(longName.length() - 14);
    struct Case
    {
        int standard;
        float scale, fontHeight;
        int height;
    };
    // 12 × 1.3 = 15.6; 13 × 300 / 259 = 15.06.
    for (auto c : {Case{0, 1.0f, 12.0f, 16}, Case{10, 1.0f, 10.0f / 1.3f, 10}, Case{13, 300.0f / 259.0f, 10.0f, 15},
                   Case{30, 1.0f, 12.0f, 30}})
    {
        SCOPED_TRACE(c.standard);
        look.popupScale = c.scale;
        const int height = c.height;
        EXPECT_EQ(look.itemHeight(c.standard), height);
        for (auto [text, measured] : {std::pair{shortName, shortName}, std::pair{longName, longMeasured}})
            EXPECT_EQ(look.itemWidth(text, c.standard, font),
                      static_cast<int>(2.0f * static_cast<float>(height) +
                                       font.withHeight(c.fontHeight).getStringWidthFloat(measured) * 1.5f))
                << text;
    }
}
