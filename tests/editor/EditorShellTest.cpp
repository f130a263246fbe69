// The window shell: sizes, the veil and its popup bits, the main menu and its actions, and editors
// that leave each other and the process alone.
#include "EditorFixture.h"

#include "editor/shell/EditorSizing.h"

#include <cmath>

TEST(EditorSizing, SupportedSizesAreWholeStepsOfTheDesignWithinTheLimits)
{
    const auto sizes = sizing::computeSupportedSizes(2430, 1740, 486, 4860);
    ASSERT_EQ(sizes.size(), 55); // k = 6 .. 60 of the 81 x 58 step (gcd 30)
    EXPECT_EQ(sizes.getFirst(), juce::Point<int>(486, 348));
    EXPECT_EQ(sizes.getLast(), juce::Point<int>(4860, 3480));
    EXPECT_TRUE(sizing::computeSupportedSizes(2430, 1740, 2430, 1740).isEmpty());
}

TEST(EditorSizing, NearestSizeAndDisplayLimit)
{
    const auto sizes = sizing::computeSupportedSizes(2430, 1740, 486, 4860);
    struct Case
    {
        int width, expected;
    };
    for (auto c : {Case{891 + 40, 891}, Case{891 + 41, 972}, Case{1256, 1296}, Case{100, 486}, Case{9000, 4860}})
        EXPECT_EQ(sizing::nearestSize(sizes, c.width).x, c.expected) << c.width;
    EXPECT_EQ(sizing::nearestSize({}, 500), juce::Point<int>());
    // 0.9 of a 1000-high display over the aspect 1740 / 2430.
    EXPECT_EQ(sizing::limitWidthToDisplay(2430, 1740.0f / 2430.0f, 1000),
              static_cast<int>(900.0f / (1740.0f / 2430.0f)));
    EXPECT_EQ(sizing::limitWidthToDisplay(800, 1740.0f / 2430.0f, 1000), 800);
    // A host that scales the editor by 2 on a 1000-high primary display leaves 425 logical units.
    EXPECT_EQ(sizing::limitWidthToPrimaryDisplay(2430, 1740.0f / 2430.0f, 1000, 2.0f),
              static_cast<int>(std::floor(425.0f / (1740.0f / 2430.0f))));
    EXPECT_EQ(sizing::limitWidthToPrimaryDisplay(486, 1740.0f / 2430.0f, 1000, 2.0f), 486);
}

TEST_F(EditorFixture, KelvorOffersFiftyThreeSizesAndADefaultProjectOpensAtTheNearest)
{
    const auto& sizes = editor().getSupportedSizes();
    EXPECT_EQ(sizes.size(), 53);
    EXPECT_FALSE(sizes.contains({891, 638}));
    EXPECT_FALSE(sizes.contains({1782, 1276}));
    EXPECT_TRUE(sizes.contains({972, 696}));
    // A default project stores 891, now between 810 and 972 at equal distances: the one below wins.
    first::TonedialProcessor fresh;
    ASSERT_EQ(fresh.getUiWidth(), 891);
    std::unique_ptr<juce::AudioProcessorEditor> opened(fresh.createEditor());
    EXPECT_EQ(opened->getWidth(), 810);
    EXPECT_EQ(opened->getHeight(), 580);
}

TEST_F(EditorFixture, ResizingSnapsToASupportedSizeAndIsStored)
{
    editor().setSize(1000, 700);
    EXPECT_EQ(editor().getWidth(), 972);
    EXPECT_EQ(editor().getHeight(), 696);
    EXPECT_EQ(processor.getUiWidth(), 972);
}

TEST_F(EditorFixture, PopupBitsKeepTheVeilUntilTheLastPopupCloses)
{
    using Bits = TarnwellEditorBase;
    auto& e = editor();
    e.openAbout();
    EXPECT_TRUE(e.getVeil().isVisible());
    e.openPreferences();
    EXPECT_EQ(e.getOpenPopupMask(), Bits::aboutBit | Bits::preferencesBit);
    e.getAboutWindow().setVisible(false);
    e.getAboutWindow().onClose();
    EXPECT_TRUE(e.getVeil().isVisible());
    e.onBackgroundClicked();
    EXPECT_EQ(e.getOpenPopupMask(), 0);
    EXPECT_FALSE(e.getVeil().isVisible());
    EXPECT_FALSE(e.getPreferencesWindow().isVisible());
}

TEST_F(EditorFixture, AClickOnTheVeilClosesEveryPopup)
{
    auto& e = editor();
    e.openGateSettings();
    e.openTuner();
    clickCentre(e.getVeil());
    EXPECT_EQ(e.getOpenPopupMask(), 0);
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&e.getGateWindow(), &e.getTunerPopup(), &e.getVeil()})
        EXPECT_FALSE(c->isVisible()) << c->getName();
    EXPECT_FALSE(processor.getTunerEngine().enabled.load());
}

TEST_F(EditorFixture, TheMenuButtonOpensTheMenuAndAClickElsewhereClosesIt)
{
    auto& e = editor();
    clickCentre(e.getMenuButton());
    ASSERT_TRUE(e.getMainMenu().isVisible());
    EXPECT_EQ(e.getMainMenu().getItems().size(), 5u);
    EXPECT_FALSE(e.getVeil().isVisible()) << "the menu opens without the veil";
    clickCentre(e.getMainKnob());
    EXPECT_FALSE(e.getMainMenu().isVisible());
}

// From the smallest size up, the menu and the shell's windows lie inside the editor (the preferences
// window as high as its rows), and the menu stays above the tool row whose button opens it.
TEST_F(EditorFixture, TheMenuAndTheWindowsStayInsideTheEditorAtEverySize)
{
    auto& e = editor();
    for (const int width : {486, 891, 1944})
    {
        e.setSize(width, width);
        SCOPED_TRACE(e.getWidth());
        const auto inside = e.getLocalBounds();
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 &e.getMainMenu(), &e.getAboutWindow(), &e.getGateWindow(), &e.getPreferencesWindow()})
            EXPECT_TRUE(inside.contains(c->getBounds())) << c->getName() << " " << c->getBounds().toString();
        EXPECT_LE(e.getMainMenu().getBottom(), e.getMenuButton().getY());
    }
}

TEST_F(EditorFixture, MenuItemsOpenTheirWindows)
{
    auto& e = editor();
    const std::pair<TWMenuTextButton*, juce::Component*> items[] = {
        {&e.getMainMenu().settingsItem, &e.getPreferencesWindow()},
        {&e.getMainMenu().gateItem, &e.getGateWindow()},
        {&e.getMainMenu().aboutItem, &e.getAboutWindow()}};
    for (auto [item, window] : items)
    {
        e.showMainMenu();
        clickCentre(*item);
        EXPECT_TRUE(window->isVisible()) << item->getName();
        EXPECT_FALSE(e.getMainMenu().isVisible());
        e.onBackgroundClicked();
    }
}

TEST_F(EditorFixture, WithoutWebAddressesNothingIsFetchedOrOpened)
{
    ASSERT_STREQ(processor.getProduct().website, "");
    EXPECT_TRUE(editor().getProductsPageUrl().isEmpty());
    EXPECT_TRUE(editor().getAboutWindow().getLinkUrl().isEmpty());
    editor().openProductsPage(); // must not launch anything
    pumpMessages(2700);          // past the news check's delay and wait
    EXPECT_FALSE(editor().getMenuButton().isNotificationDotShown());
}

TEST_F(EditorFixture, TheAboutWindowNamesTheProductAndItsRights)
{
    auto& about = editor().getAboutWindow();
    EXPECT_EQ(about.productLabel.getText(), "Tonedial Kelvor");
    const auto year = juce::String(__DATE__).fromLastOccurrenceOf(" ", false, false);
    EXPECT_EQ(about.rightsLabel.getText(),
              juce::String(juce::CharPointer_UTF8("\xc2\xa9 ")) + year + " Tarnwell Digital");
}

// Each open editor makes its skin's look the default; two open in one host close in either order, and
// the default is always a look that is still alive: the other editor's, then the one from before.
TEST(EditorLifetime, TheNewestOpenEditorsLookIsTheDefaultAndTheOneFromBeforeComesBack)
{
    auto* const before = &juce::LookAndFeel::getDefaultLookAndFeel();
    const auto defaultLook = [] { return &juce::LookAndFeel::getDefaultLookAndFeel(); };
    first::TonedialProcessor a, b;
    for (bool newestClosesFirst : {true, false})
    {
        std::unique_ptr<first::TonedialEditor> older(static_cast<first::TonedialEditor*>(a.createEditor()));
        EXPECT_EQ(defaultLook(), &older->getBaseLookAndFeel());
        std::unique_ptr<first::TonedialEditor> newer(static_cast<first::TonedialEditor*>(b.createEditor()));
        EXPECT_EQ(defaultLook(), &newer->getBaseLookAndFeel());
        auto& closing = newestClosesFirst ? newer : older;
        auto& staying = newestClosesFirst ? older : newer;
        closing.reset();
        EXPECT_EQ(defaultLook(), &staying->getBaseLookAndFeel()) << newestClosesFirst;
        EXPECT_TRUE(staying->createComponentSnapshot(staying->getLocalBounds()).isValid());
        staying.reset();
        EXPECT_EQ(defaultLook(), before) << newestClosesFirst;
    }
}

TEST_F(EditorFixture, ControlsCarryNamesTipsAndAKeyboardOrder)
{
    auto& e = editor();
    std::vector<juce::Component*> controls{&e.getMainKnob(),    &e.getPowerSwitch(),        e.getChannelSwitch(),
                                           e.getFxSwitch(),     &e.getInputFader(),         &e.getOutputFader(),
                                           &e.getTunerButton(), &e.getCabMenu().irComboBox, &e.getMenuButton()};
    int lastOrder = 0;
    for (auto* c : controls)
    {
        EXPECT_TRUE(c->getTitle().isNotEmpty()) << c->getName();
        EXPECT_TRUE(c->getDescription().isNotEmpty()) << c->getName();
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*>(c))
        {
            EXPECT_EQ(tip->getTooltip(), c->getHelpText()) << c->getName();
        }
        EXPECT_GT(c->getExplicitFocusOrder(), lastOrder) << c->getName();
        lastOrder = c->getExplicitFocusOrder();
    }
}
