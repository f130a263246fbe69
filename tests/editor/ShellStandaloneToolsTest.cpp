// The standalone application's tools in the editor shell: the recorder's and the metronome's buttons
// in the tool row with their popups, and "Settings" opening the tabbed settings window. A plug-in
// editor of the same product has none of them.
#include "EditorFixture.h"
#include "core/parameters/ParameterIds.h"

namespace
{
// A standalone processor with its editor, built the same way for each test. The lambda below
// captures this, so the object must stay where it was made; its unique_ptr members rule out
// copying and the declared destructor keeps the compiler from adding a move.
struct StandaloneEditor
{
    StandaloneEditor()
    {
        // juce::AudioProcessor reads this setting in its constructor, so it has to be in place
        // before make_unique. It is put back straight afterwards; otherwise a processor made later
        // in the same run, such as the plug-in one in the settings pages test, would also count as
        // standalone.
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<first::TonedialProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        // Two inputs matter beyond the audio setup: the input mode test starts from them and
        // expects its row to be there.
        processor->setPlayConfigDetails(2, 2, 48000.0, 256);
        processor->prepareToPlay(48000.0, 256);
        // createEditor() hands over a raw pointer that the caller owns, and view takes it. The
        // static_cast is unchecked and relies on this processor making exactly this editor type.
        view.reset(static_cast<first::TonedialEditor*>(processor->createEditor()));
        view->getRecorderControls().onMessage = [this](const juce::String& text) { messages.add(text); };
    }
    ~StandaloneEditor()
    {
        // The editor works on the processor, so it has to go first. The member order below would
        // destroy them in the same sequence, but only after releaseResources() had already run.
        view.reset();
        processor->releaseResources();
    }

    std::unique_ptr<first::TonedialProcessor> processor;
    std::unique_ptr<first::TonedialEditor> view;
    juce::StringArray messages;
};

// True for a direct child only; a component nested deeper gives false.
bool isChildOf(juce::Component& child, juce::Component& parent)
{
    return child.getParentComponent() == &parent;
}
} // namespace

TEST(ShellStandaloneTools, TheToolRowHoldsRecorderAndMetronomeBesideTheTuner)
{
    StandaloneEditor s;
    auto& e = *s.view;
    auto& recorder = e.getRecorderControls();
    auto& metronome = e.getMetronomeControls();
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &recorder.startRecordingButton, &recorder.recordingFolderButton, &metronome.button, &e.getTunerButton()})
    {
        EXPECT_TRUE(isChildOf(*c, e) && c->isVisible()) << c->getName();
        // The row's buttons sit in the bottom band, left to right: record, folder, metronome, tuner.
        EXPECT_NEAR(c->getBounds().toFloat().getCentreY(), 0.95f * e.getHeight(), 0.02f * e.getHeight())
            << c->getName();
    }
    // Each right edge must lie strictly left of the next button's x, so buttons that touch or
    // overlap fail too.
    EXPECT_LT(recorder.startRecordingButton.getRight(), recorder.recordingFolderButton.getX());
    EXPECT_LT(recorder.recordingFolderButton.getRight(), metronome.button.getX());
    EXPECT_LT(metronome.button.getRight(), e.getTunerButton().getX());
    EXPECT_FALSE(recorder.stopRecordingButton.isVisible());
}

TEST(ShellStandaloneTools, SettingsOpensTheTabbedWindowAndTheVeilClosesAllButTheSavePopup)
{
    using Bits = TarnwellEditorBase;
    StandaloneEditor s;
    auto& e = *s.view;
    e.showMainMenu();
    EditorFixture::clickCentre(e.getMainMenu().settingsItem);
    EXPECT_TRUE(e.getSettingsWindow().isVisible());
    EXPECT_FALSE(e.getPreferencesWindow().isVisible());
    // The whole mask is compared, so a bit left over from another popup fails just as a missing
    // settings bit does.
    EXPECT_EQ(e.getOpenPopupMask(), Bits::settingsWindowBit);
    // The window is three quarters of the editor wide, 800 at least, and its height 0.72 of that.
    const float w = std::max(0.75f * (float)e.getWidth(), std::min(800.0f, 0.9f * (float)e.getWidth()));
    // The 0.9 factor caps the minimum on narrow editors. An editor 1200 wide gives 900, one 1000
    // wide gives 800 rather than 750, and one 800 wide gives 720, because the full 800 would fill
    // it from edge to edge.
    EXPECT_NEAR(e.getSettingsWindow().getFloatBounds().getWidth(), w, 1.0f);
    EXPECT_NEAR(e.getSettingsWindow().getFloatBounds().getHeight(), 0.72f * w, 1.0f);

    auto& metronome = e.getMetronomeControls();
    EditorFixture::clickCentre(metronome.button);
    EXPECT_TRUE(metronome.popup.isVisible());
    auto& recorder = e.getRecorderControls();
    recorder.stopRecording(); // as after a take: the save popup asks for a name
    EXPECT_EQ(e.getOpenPopupMask(), Bits::settingsWindowBit | Bits::metronomeBit | Bits::saveRecordingBit);

    EditorFixture::clickCentre(e.getVeil());
    EXPECT_FALSE(e.getSettingsWindow().isVisible());
    EXPECT_FALSE(metronome.popup.isVisible());
    EXPECT_TRUE(recorder.recordingPopup.isVisible()) << "a take ends in a save or a discard";
    EXPECT_EQ(e.getOpenPopupMask(), Bits::saveRecordingBit);
    // The veil stays up as long as one popup is open, here the save popup. It goes only when
    // discardRecording() clears the last bit.
    EXPECT_TRUE(e.getVeil().isVisible());
    recorder.discardRecording();
    EXPECT_EQ(e.getOpenPopupMask(), 0);
    EXPECT_FALSE(e.getVeil().isVisible());
}

TEST(ShellStandaloneTools, TheRKeyPressesTheRecordButton)
{
    StandaloneEditor s;
    auto& e = *s.view;
    // The return value tells whether the key was used up. Plain R is, while Ctrl+R is left for
    // others to handle.
    EXPECT_TRUE(e.keyPressed(juce::KeyPress('r')));
    EXPECT_FALSE(e.keyPressed(juce::KeyPress('r', juce::ModifierKeys::ctrlModifier, 0)));
    EditorFixture::pumpMessages(100); // the press is a posted click
    auto& recorder = e.getRecorderControls();
    // Recording may fail to start, for instance for want of a folder to write to; the messages
    // collected by the fixture then appear in the failure text.
    ASSERT_TRUE(recorder.stopRecordingButton.isVisible()) << s.messages.joinIntoString("; ");
    EXPECT_TRUE(e.keyPressed(juce::KeyPress('r')));
    EditorFixture::pumpMessages(100);
    EXPECT_TRUE(recorder.recordingPopup.isVisible());
    recorder.discardRecording();
}

TEST_F(EditorFixture, APlugInEditorHasNoStandaloneToolsAndTakesTheRKeyWithoutEffect)
{
    auto& e = editor();
    EXPECT_FALSE(e.isStandaloneEditor());
    // The controls exist as members in a plug-in editor too, so the getters can be called. What
    // marks them as left out is that they were never given a parent.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &e.getRecorderControls().startRecordingButton, &e.getRecorderControls().recordingPopup,
             &e.getMetronomeControls().button, &e.getMetronomeControls().popup, &e.getSettingsWindow()})
        EXPECT_EQ(c->getParentComponent(), nullptr) << c->getName();
    // R counts as used even here, so the return value alone would not show that nothing happened;
    // the empty mask after pumping does. Q is the contrast: a key the editor does not take.
    EXPECT_TRUE(e.keyPressed(juce::KeyPress('r')));
    EXPECT_FALSE(e.keyPressed(juce::KeyPress('q')));
    EditorFixture::pumpMessages(50);
    EXPECT_EQ(e.getOpenPopupMask(), 0);
    e.showMainMenu();
    clickCentre(e.getMainMenu().settingsItem);
    EXPECT_TRUE(e.getPreferencesWindow().isVisible());
}

namespace
{
// Every row title of the page shows whole: its text fits inside its label's border.
void expectTitlesFit(TWSettingsComponent& page)
{
    int rows = 0;
    for (const auto& name : page.getSectionNames())
        for (const auto& row : page.findSection(name)->getRows())
        {
            const auto& label = row->getTitleLabel();
            // The label draws its text inside its border, so the border's left and right parts
            // come off the width before the comparison.
            const float room = label.getFloatWidth() - (float)label.getBorderSize().getLeftAndRight();
            EXPECT_LE(label.getFont().getStringWidthFloat(label.getText()), room) << label.getText();
            ++rows;
        }
    // Guards against an empty pass: a page without rows would meet every width check above without
    // making one.
    EXPECT_GE(rows, 3);
}
} // namespace

TEST(ShellStandaloneTools, SettingsPagesShowEveryTitleWholeAtTheSmallestSize)
{
    StandaloneEditor s;
    auto& e = *s.view;
    e.setSize(e.getSupportedSizes().getFirst().x, e.getSupportedSizes().getFirst().y);
    e.showSettingsWindow();
    expectTitlesFit(e.getSettingsWindow().settingsComponent);

    // Declared before its editor, so it is destroyed after it.
    first::TonedialProcessor plugInProcessor;
    std::unique_ptr<first::TonedialEditor> plugIn(static_cast<first::TonedialEditor*>(plugInProcessor.createEditor()));
    plugIn->setSize(plugIn->getSupportedSizes().getFirst().x, plugIn->getSupportedSizes().getFirst().y);
    plugIn->openPreferences();
    expectTitlesFit(plugIn->getPreferencesPage().settings);
}

TEST(ShellStandaloneTools, AQualityChangeFromTheHostReachesBothSettingsPages)
{
    StandaloneEditor s;
    auto& e = *s.view;
    e.showSettingsWindow();
    auto& quality = *s.processor->getParameterState().getParameter(tonedial::ids::dspQuality.getParamID());
    // Whatever the quality is at the start, this order contains a real change in both directions.
    // If it is already high, the first step changes nothing but the next two do.
    for (const bool high : {true, false, true})
    {
        quality.setValueNotifyingHost(high ? 1.0f : 0.0f);
        EditorFixture::pumpMessages(400); // the listener delivers on the message thread
        // Only the settings window is open, yet the preferences page has to follow as well.
        for (auto* page : {&e.getSettingsWindow().settingsComponent, &e.getPreferencesPage().settings})
        {
            auto* row = page->findToggleRow(TWSettingsComponent::audioSection, TWSettingsComponent::dspQualityRow);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->isFirstOptionSelected(), high) << "the first option is \"High\"";
        }
    }
}

TEST(ShellStandaloneTools, TheInputModeRowFollowsTheInputChannelsWhileTheWindowIsOpen)
{
    StandaloneEditor s;
    auto& e = *s.view;
    e.showSettingsWindow();
    auto& page = e.getSettingsWindow().settingsComponent;
    // Looks the row up afresh at each call. The row goes away and comes back as the channels
    // change, so a pointer kept from before might no longer be valid.
    auto inputModeRow = [&]
    { return page.findRow(TWSettingsComponent::audioSection, TWSettingsComponent::inputModeRow); };
    ASSERT_NE(inputModeRow(), nullptr) << "two inputs: mono or stereo";
    // As the standalone player does when the device's input channels change.
    s.processor->setPlayConfigDetails(1, 2, 48000.0, 256);
    EditorFixture::pumpMessages(100);
    EXPECT_EQ(inputModeRow(), nullptr);
    s.processor->setPlayConfigDetails(2, 2, 48000.0, 256);
    EditorFixture::pumpMessages(100);
    EXPECT_NE(inputModeRow(), nullptr);
}
