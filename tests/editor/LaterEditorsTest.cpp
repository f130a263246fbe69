// What QLX's and Ostrel's faces share: free sizing at a fixed aspect, the size and the hidden 11
// coming back with the project, the two-cabinet menu, the reverb knob, names and keyboard order.
// And all three products' editors in one process.
#include "LaterEditorFixture.h"

#include "core/parameters/ParameterIds.h"

namespace ids = tonedial::ids;

// The tests run once for each fixture type in the list below. The base class depends on the
// template parameter, so inherited members are only found through `this->`.
template <typename Fixture>
struct LaterEditors : Fixture
{
};
using LaterFixtures = ::testing::Types<QlxEditorFixture, OstrelEditorFixture>;
TYPED_TEST_SUITE(LaterEditors, LaterFixtures);

// The asked height of 100 plays no part: the height follows from the width, so 1000 gives 1000 x
// 0.7132 = 713 after truncation. Widths below 502 are raised to it and widths above 5020 lowered
// to it. The fixture's 5000-high display leaves 4250 at a share of 0.85, more than the 3580 of the
// largest face, so the display sets no limit here.
TYPED_TEST(LaterEditors, AnyWidthWithinTheLimitsAtTheDesignsAspect)
{
    auto& e = this->editor();
    constexpr float aspect = 1733.0f / 2430.0f;
    struct Case
    {
        int askedWidth, width;
    };
    for (auto c : {Case{1000, 1000}, Case{1333, 1333}, Case{300, 502}, Case{9000, 5020}})
    {
        e.setSize(c.askedWidth, 100);
        EXPECT_EQ(e.getWidth(), c.width) << c.askedWidth;
        EXPECT_EQ(e.getHeight(), static_cast<int>(static_cast<float>(c.width) * aspect)) << c.askedWidth;
        // The processor keeps the width that was granted, not the one asked for: 502 after a
        // request for 300.
        EXPECT_EQ(this->processor.getUiWidth(), c.width);
    }
}

TYPED_TEST(LaterEditors, InAHostTheFaceFitsWithinMostOfTheDisplaysHeightAsTheHostShowsIt)
{
    auto& e = this->editor();
    constexpr float aspect = 1733.0f / 2430.0f;
    // This display replaces the fixture's roomy one until the end of the test, when the destructor
    // puts the roomy one back.
    const ScopedDisplay display({0, 0, 1600, 1000});
    struct Case
    {
        float hostScale;
        int askedWidth, width;
    };
    // 0.85 of the 1000-high display, over the aspect; a host that shows the window twice as large
    // leaves half of that; a face that fits keeps its width.
    for (auto c : {Case{1.0f, 5000, 1191}, Case{2.0f, 5000, 595}, Case{1.0f, 800, 800}})
    {
        // The host's scale goes in before the size, because the size request is where the limit
        // for that scale is checked.
        e.setTransform(juce::AffineTransform::scale(c.hostScale));
        e.setSize(c.askedWidth, 100);
        EXPECT_EQ(e.getWidth(), c.width) << c.hostScale << " " << c.askedWidth;
        EXPECT_NEAR(static_cast<float>(e.getHeight()), static_cast<float>(e.getWidth()) * aspect, 1.0f);
    }
    e.setTransform({});
}

// On a tall second display the plug-in's own display allows more, but the primary display's 0.85 holds.
TYPED_TEST(LaterEditors, InAHostTheFaceFitsItsOwnDisplayThenThePrimaryOne)
{
    auto& e = this->editor();
    // The second display starts at x = 1600, so moving the editor to x = 1700 puts it there. Its
    // 3000 height alone would allow 2550 / 0.7132 = 3575, which makes a result of 1191 proof that
    // the primary display was applied as well. The move has to come before the resize.
    const ScopedDisplay display({0, 0, 1600, 1000}, {1600, 0, 1600, 3000});
    e.setTopLeftPosition(1700, 10);
    e.setSize(5000, 100);
    EXPECT_EQ(e.getWidth(), 1191) << "0.85 of the 1000-high primary display, over the aspect";
    e.setTopLeftPosition(0, 0);
}

TYPED_TEST(LaterEditors, AsAnApplicationTheFaceTakesUpToNineTenthsOfTheDisplaysHeight)
{
    const ScopedDisplay display({0, 0, 1600, 1000});
    // JUCE reads this setting while a processor is being constructed, so it must be set just
    // before and put back just after. Left in place, it would make processors created later on
    // this thread count as standalone too.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    auto application = std::make_unique<decltype(this->processor)>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    std::unique_ptr<juce::AudioProcessorEditor> window(application->createEditor());
    EXPECT_EQ(window->getWidth(), 1000) << "an application opens wider than a plug-in";
    // The limit is 900 / 0.7132 = 1261.9, cut to 1261, against 1191 for a plug-in on the same
    // display.
    window->setSize(5000, 100);
    EXPECT_EQ(window->getWidth(), 1261) << "0.9 of the 1000-high display, over the aspect";
    window.reset();
}

TYPED_TEST(LaterEditors, TheSizeAndTheHiddenElevenComeBackWithTheProject)
{
    auto& eleven = this->editor().getGoToElevenLamp();
    ASSERT_FALSE(eleven.isLit()) << "a new project opens with the 11 hidden";
    EXPECT_EQ(this->processor.getAdditionalState().getProperty(GoToElevenLamp::property), juce::var(false));
    EditorFixture::clickCentre(eleven);
    EXPECT_TRUE(eleven.isLit());
    this->editor().setSize(1300, 927);
    juce::MemoryBlock saved;
    this->processor.getStateInformation(saved);

    // A second processor of the same type takes the saved bytes, so whatever its editor shows can
    // only have come through them and not through state left in the first one.
    decltype(this->processor) reopened;
    reopened.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    std::unique_ptr<juce::AudioProcessorEditor> reopenedView(reopened.createEditor());
    auto& editor = static_cast<std::remove_reference_t<decltype(this->editor())>&>(*reopenedView);
    EXPECT_EQ(editor.getWidth(), 1300);
    EXPECT_TRUE(editor.getGoToElevenLamp().isLit());

    // Two clicks return it; a project restored under an open editor shows its own value.
    EditorFixture::clickCentre(eleven);
    EXPECT_FALSE(eleven.isLit());
    // The bytes were saved while the lamp was lit, so restoring them must light it again after the
    // click above put it out. The message loop then runs for a moment so that an update posted by
    // the restore can arrive before the check.
    this->processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EditorFixture::pumpMessages(50);
    EXPECT_TRUE(eleven.isLit());
}

TYPED_TEST(LaterEditors, TheCabMenuOffersTwoCabinets)
{
    auto& panel = this->editor().getCabMenu().cabDropDownMenu;
    EXPECT_EQ(panel.collectItems().size(), 3) << "two cabinets and load";
    EXPECT_EQ(panel.cab2Button->getButtonText(), "Vintage Cab");
    // The missing cabinet is a null pointer, not a hidden button, so code that walks the three
    // buttons has to check each one.
    EXPECT_EQ(panel.cab3Button, nullptr);
    EXPECT_EQ(panel.noCabButton.getButtonText(), "No cab");
}

TYPED_TEST(LaterEditors, TheReverbKnobMovesReverbAndItsBubbleShowsWholeNumbers)
{
    auto& reverb = this->editor().getReverb();
    const float before = this->plain(ids::reverbLevel);
    const auto centre = reverb.knob.getLocalBounds().toFloat().getCentre();
    // Component y grows downwards, so a drag of -60 is an upward one and must raise the value.
    EditorFixture::drag(reverb.knob, centre, centre.translated(0.0f, -60.0f));
    EXPECT_GT(this->plain(ids::reverbLevel), before);
    for (auto [value, text] : {std::pair{0.0f, "0"}, std::pair{10.0f, "10"}, std::pair{100.0f, "100"}})
    {
        this->setPlain(ids::reverbLevel, value);
        EXPECT_EQ(reverb.bubble.getValueText(), juce::String(text));
    }
    // The bubble's place from the knob's anchor fractions 0.53 and -0.07: x + 0.53 w - bw/2 across and
    // y - 0.07 h - gap - bh down, so it sits just above the knob.
    const auto k = reverb.knob.getFloatBounds();
    const auto& bubble = reverb.bubble;
    // Component positions are whole pixels. The bubble keeps the remaining fraction as an offset,
    // and only the sum of both can meet the exact position within 0.01.
    EXPECT_NEAR(static_cast<float>(bubble.getX()) + bubble.getOffsetX(),
                static_cast<float>(reverb.knob.getX()) + 0.53f * k.getWidth() - bubble.labelWidth / 2, 0.01f);
    EXPECT_NEAR(static_cast<float>(bubble.getY()) + bubble.getOffsetY(),
                static_cast<float>(reverb.knob.getY()) - 0.07f * k.getHeight() - bubble.gap - bubble.labelHeight,
                0.01f);
}

TYPED_TEST(LaterEditors, AGainOnAStepReadsAsThatStep)
{
    auto& knob = this->editor().getMainKnob();
    // Each value travels to the normalised range and back before it is shown, which may leave it
    // slightly off. The label must still round to the step, such as "2.3".
    for (float value : {2.3f, 4.0f, 6.7f, 8.1f})
    {
        this->setPlain(ids::ampGain, value);
        EXPECT_EQ(knob.getValueLabel()->getValueText(), juce::String(value, 1)) << value;
    }
}

TYPED_TEST(LaterEditors, ControlsCarryNamesTipsAndAKeyboardOrder)
{
    auto& e = this->editor();
    // The list is written in the expected keyboard order, since the loop below compares each
    // control with the one before it. The effects switch may be null, in which case it is left
    // out.
    std::vector<juce::Component*> controls{&e.getMainKnob(), &e.getPowerSwitch()};
    if (auto* fx = e.getFxSwitch())
        controls.push_back(fx);
    controls.insert(controls.end(), {e.getChannelSwitch(), &e.getInputFader(), &e.getOutputFader(), &e.getReverb().knob,
                                     &e.getTunerButton(), &e.getCabMenu().irComboBox, &e.getMenuButton()});
    int lastOrder = 0;
    for (auto* c : controls)
    {
        // The reverb knob is the one control without an accessibility title.
        EXPECT_EQ(c->getTitle().isEmpty(), c == &e.getReverb().knob) << c->getName();
        EXPECT_TRUE(c->getDescription().isNotEmpty()) << c->getName();
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*>(c))
        {
            EXPECT_EQ(tip->getTooltip(), c->getHelpText()) << c->getName();
        }
        // Starting from 0, a strict increase also proves that every control has an order at all,
        // because JUCE uses 0 for none. Gaps are fine: on QLX the reverb knob is 7 and the tuner
        // 11, with the recorder's buttons and the metronome between them.
        EXPECT_GT(c->getExplicitFocusOrder(), lastOrder) << c->getName();
        lastOrder = c->getExplicitFocusOrder();
    }
}

TYPED_TEST(LaterEditors, TheFaceRendersItsSkinAtEverySize)
{
    auto& e = this->editor();
    // These are the smallest width, half the design width and the design width itself; the height
    // of 1 is replaced by the one that fits the aspect.
    for (int width : {502, 1215, 2430})
    {
        e.setSize(width, 1);
        const auto picture = e.createComponentSnapshot(e.getLocalBounds());
        ASSERT_EQ(picture.getWidth(), width);
        EXPECT_GT(brightnessSpread(picture), 0.3f) << width;
    }
}

// While any editor is open the default look is the skin's look of an open one, never of a closed one;
// after the last the look from before the first comes back.
TEST(ProductEditors, AllThreeOpenAtOnceAndCloseInAnyOrderWithAnOpenOnesLookAsTheDefault)
{
    // Taken before any editor exists, this is the look that must be back after each round.
    auto* const before = &juce::LookAndFeel::getDefaultLookAndFeel();
    first::TonedialProcessor kelvor;
    second::TonedialProcessor qlx;
    third::TonedialProcessor ostrel;
    std::array<juce::AudioProcessor*, 3> processors{&kelvor, &qlx, &ostrel};
    // Each round opens the three editors in the same sequence and closes them by these indices, so
    // the first, the middle and the last one opened each get to close first.
    for (auto order : {std::array{0, 1, 2}, std::array{1, 2, 0}, std::array{2, 0, 1}, std::array{1, 0, 2}})
    {
        std::array<std::unique_ptr<TonedialEditorBase>, 3> editors;
        for (size_t i = 0; i < editors.size(); ++i)
            editors[i].reset(static_cast<TonedialEditorBase*>(processors[i]->createEditor()));
        for (int closing : order)
        {
            editors[(size_t)closing].reset();
            // Any open editor's look will do: after closing 1, the look of 0 or of 2 passes. The
            // snapshot makes the remaining editors paint, which would fail if they relied on
            // something the closed one took with it.
            bool anOpenOnesLook = false;
            for (auto& open : editors)
                if (open != nullptr)
                {
                    anOpenOnesLook |= &juce::LookAndFeel::getDefaultLookAndFeel() == &open->getBaseLookAndFeel();
                    EXPECT_TRUE(open->createComponentSnapshot(open->getLocalBounds()).isValid());
                }
            const bool allClosed = std::all_of(editors.begin(), editors.end(), [](auto& e) { return e == nullptr; });
            EXPECT_TRUE(allClosed ? &juce::LookAndFeel::getDefaultLookAndFeel() == before : anOpenOnesLook)
                << "after closing " << closing;
        }
    }
}

TYPED_TEST(LaterEditors, HostsShowTheGainInItsStepOfAHundredth)
{
    auto* gain = this->processor.getParameterState().getParameter(tonedial::ids::ampGain.getParamID());
    // getDefaultValue() is normalised, as getText() expects, so this covers both the default gain
    // of 4 and its two decimals.
    EXPECT_EQ(gain->getText(gain->getDefaultValue(), 16), "4.00");
    EXPECT_FLOAT_EQ(gain->getNormalisableRange().interval, 0.01f);
}

TYPED_TEST(LaterEditors, OpeningOnACabinetTheFaceLacksLeavesTheProjectAsItWas)
{
    // The fixture's editor has to close first, so that the new one opens on a choice that is
    // already set. The first state is saved between the two steps, which leaves opening the editor
    // and its timer tick as the only possible causes of a difference.
    this->view.reset();
    this->processor.requestCabChoice(cabchoice::cab3); // a third cabinet, as a Kelvor project names it
    juce::MemoryBlock before, after;
    this->processor.getStateInformation(before);
    this->view.reset(static_cast<std::remove_reference_t<decltype(this->editor())>*>(this->processor.createEditor()));
    // Calling the timer directly runs one tick at once, without waiting for the message loop.
    this->editor().timerCallback();
    EXPECT_EQ(this->processor.getRequestedCabChoice(), cabchoice::cab3) << "only the picture changes";
    EXPECT_EQ(this->editor().getCabButton().choice, cabchoice::cab3);
    this->processor.getStateInformation(after);
    EXPECT_EQ(before, after) << "the host sees no change";
}
