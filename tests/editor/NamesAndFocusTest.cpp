// Every product's face names its controls for screen readers and hover help (name, title,
// description, help text as the product's texts read, typos included), takes the keyboard through
// its controls in the product's order, and lists its built-in cabinets by their names.
#include "LaterEditorFixture.h"

#include <algorithm>

namespace
{
// The expected strings are plain pointers to literals, so the constants below need no JUCE object
// at start-up. The help text doubles as the expected tooltip.
struct Texts
{
    const char* name;
    const char* title;
    const char* description;
    const char* helpText;
};

// `what` only labels a failure. The control is not owned and may be null, since some switches
// exist on certain products only, so a list of these must not outlive its editor.
struct NamedControl
{
    const char* what;
    juce::Component* control;
    Texts texts;
};

// The same text as name and title.
Texts triple(const char* name, const char* description, const char* helpText)
{
    return {name, name, description, helpText};
}

// Strings are compared exactly, so a change to a product's wording has to be made here as well. A
// null control ends this function at once, before it is used: the controls after it go unchecked,
// but the calling test carries on.
void expectTexts(const std::vector<NamedControl>& controls)
{
    for (const auto& [what, control, texts] : controls)
    {
        ASSERT_NE(control, nullptr) << what;
        EXPECT_EQ(control->getName(), texts.name) << what;
        EXPECT_EQ(control->getTitle(), texts.title) << what;
        EXPECT_EQ(control->getDescription(), texts.description) << what;
        EXPECT_EQ(control->getHelpText(), texts.helpText) << what;
        // Not every control can hold a tooltip. Those that can must show the same words on hover
        // that a screen reader gets as help.
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*>(control))
        {
            EXPECT_EQ(tip->getTooltip(), texts.helpText) << what;
        }
    }
}

using FocusList = std::vector<std::pair<int, juce::String>>;

// Every control with an explicit keyboard order, sorted by it: the editor's children at any depth and
// the tool row's buttons (which only the standalone application puts on the face).
FocusList focusOrderOf(TonedialEditorBase& e)
{
    // The walk starts with the editor itself and goes depth first. It does not ask whether a
    // component is visible, so controls of a panel that is not showing are counted too.
    std::vector<juce::Component*> found;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c)
    {
        found.push_back(&c);
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(e);
    auto& recorder = e.getRecorderControls();
    // The tools are looked up through their owners because in a plug-in the walk may not reach
    // them. Where it does, the search in the list keeps them from being entered twice, which would
    // double their numbers in the result.
    for (juce::Component* tool : {static_cast<juce::Component*>(&recorder.startRecordingButton),
                                  static_cast<juce::Component*>(&recorder.recordingFolderButton),
                                  static_cast<juce::Component*>(&e.getMetronomeControls().button)})
        if (std::find(found.begin(), found.end(), tool) == found.end())
            found.push_back(tool);
    FocusList order;
    for (auto* c : found)
        if (c->getExplicitFocusOrder() > 0)
            order.emplace_back(c->getExplicitFocusOrder(), c->getName());
    // Pairs sort by number and then by name, so the result is the same whatever order the children
    // are in. Two controls sharing a number both stay in the list and make the comparison with the
    // expected one fail.
    std::sort(order.begin(), order.end());
    return order;
}

// The cab menu's entries as their buttons read: the cabinets, "No cab", "Load IR...".
std::vector<juce::String> cabRows(CabMenu& menu)
{
    // The rows come out in the fixed order of this code, not by their place on the screen.
    // Cabinets a product lacks are null and skipped, which gives five rows for Kelvor and four for
    // QLX and Ostrel.
    std::vector<juce::String> rows;
    auto& panel = menu.cabDropDownMenu;
    for (auto* entry : {panel.cab1Button.get(), panel.cab2Button.get(), panel.cab3Button.get()})
        if (entry != nullptr)
            rows.push_back(entry->getButtonText());
    rows.push_back(panel.noCabButton.getButtonText());
    rows.push_back(panel.customCabButton.getButtonText());
    return rows;
}

const Texts gainTexts = triple("Gain", "Set the amount of amp gain", "Settgs the amount of amp gain and distortion.");
const Texts powerTexts = triple("Power", "Toggle amp power switch", "Turns the amp on or off.");
const Texts menuTexts = triple("Menu", "Menu button", "Menu button with various options.");
const Texts cabMenuTexts =
    triple("Cab Menu", "Open cab menu", "Open cab menu to pick from stock cab, no cab, or custom IR.");
const Texts inputTexts = triple("Input Level", "Input Level setting", "Set the level of your input signal.");
const Texts outputTexts = triple("Output Level", "Output Level setting", "Set the level of your output signal.");
const Texts pedalTexts = triple("Pedal", "Pedal On/Off", "Switch the pedal on or off.");
// Written out in full because triple() would repeat the name as the title, and this knob's title
// must be empty.
const Texts reverbKnobTexts{"Reverb", "", "Reverb knob", "Adjust the amount of reverb effect applied to the sound."};

// The controls every face names the same way.
std::vector<NamedControl> commonControls(TonedialEditorBase& e)
{
    // The cab menu's button and its list are two components that share one set of texts. The
    // channel and effects switches are missing here because their wording differs between
    // products; each test adds its own.
    return {{"main knob", &e.getMainKnob(), gainTexts},
            {"power switch", &e.getPowerSwitch(), powerTexts},
            {"menu button", &e.getMenuButton(), menuTexts},
            {"cab menu button", &e.getCabButton(), cabMenuTexts},
            {"cab menu list", &e.getCabMenu().irComboBox, cabMenuTexts},
            {"input fader", &e.getInputFader(), inputTexts},
            {"output fader", &e.getOutputFader(), outputTexts}};
}

// The tool row's numbers, from `first` on: record, recording folder, metronome, tuner. In a plug-in
// the recorder's buttons keep their widget names (the standalone application names them as it adds
// them to the face).
FocusList toolRow(int first)
{
    // The row takes four numbers in succession, so the entry after it must start at first + 4:
    // toolRow(9) fills 9 to 12 and the cab menu follows at 13.
    return {{first, "StartRecording"},
            {first + 1, "RecordingFolderButton"},
            {first + 2, "Metronome"},
            {first + 3, "Tuner"}};
}

// The parts are strung together without sorting. They must be passed in ascending order, because
// focusOrderOf() returns a sorted list and the two are compared entry by entry.
FocusList joined(std::initializer_list<FocusList> parts)
{
    FocusList all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace

TEST_F(EditorFixture, KelvorNamesEveryControlOfFrontAndBack)
{
    auto& e = editor();
    auto& back = e.getBackPanel();
    auto controls = commonControls(e);
    // Some entries share a name on purpose: a label and its lamp act as one switch, and the two
    // delay time knobs differ only in title, description and help. The row's `what` is therefore
    // what tells them apart in a failure message.
    const std::vector<NamedControl> own{
        {"channel switch", e.getChannelSwitch(), pedalTexts},
        {"effects switch", e.getFxSwitch(), triple("FX Switch", "Toggle Effects", "Turn the effects on/off")},
        {"flip button",
         &e.getBackPanelButton(),
         {"FX Panel Button", "FX Panel Button", "FX Panel Button", "Show the FX panel"}},
        {"pan knob",
         &e.getPanSlider(),
         {"Stereo pan", "Pan Knob", "Sets the dry signal pan",
          "Pan the dry signal left or right while keeping the stereo effects balanced."}},
        {"reverb label", &back.reverbLabel, {"Reverb Label", "Reverb Switch", "Reverb Switch", "Toggle Reverb On/Off"}},
        {"reverb switch",
         &back.reverbLed,
         {"Reverb Label", "Reverb On/Off Switch", "Reverb Switch", "Toggle Reverb On/Off"}},
        {"reverb size",
         &back.reverbSizeKnob,
         {"Reverb Size Knob", "Reverb Size Knob", "Set the size of the reverb", "Reverb Size Knob"}},
        {"reverb level",
         &back.reverbLevelKnob,
         {"Reverb Level Knob", "Reverb Level Knob", "Set the amount of reverb level (volume)", "Reverb Level Knob"}},
        {"delay time (ms)",
         &back.delayTimeKnob,
         {"Delay time", "Delay time knob (milliseconds)", "Set delay time in milliseconds.",
          "Sets the interval between repeats. Use the sync switch to display note values."}},
        {"delay time (notes)",
         &back.delayNoteKnob,
         {"Delay time", "Delay time knob (note values)", "Set delay time in note values.",
          "Sets the interval between repeats. Use the sync switch to display millisecond values."}},
        {"delay feedback",
         &back.delayFeedbackKnob,
         {"Delay feedback", "Delay feedback knob", "Determines how many delay repeats you will hear.",
          "Determines how many delay repeats you will hear."}},
        {"delay level",
         &back.delayLevelKnob,
         {"Delay level", "Delay level", "Sets how much of the wet Delay effect will be blended with the dry signal.",
          "Sets how much of the wet Delay effect will be blended with the dry signal."}},
        {"delay sync",
         &back.syncSwitch,
         {"Delay sync", "Delay sync toggle",
          "Choose between milliseconds or note values to control the repeat interval length.",
          "Choose between milliseconds or note values to control the repeat interval length."}},
        {"delay ping-pong",
         &back.pingPongSwitch,
         {"Delay ping-ping", "Delay ping-pong On/Off",
          "Make the signal bounce between left and right speaker. Available only when the output is stereo.",
          "Make the signal bounce between left and right speaker. Available only when the output is stereo."}},
        {"delay label",
         &back.delayLabel,
         {"Delay Label", "Delay toggle switch", "Toggle Delay On/Off", "Toggle Delay On/Off"}},
        {"delay switch",
         &back.delayLed,
         {"Delay Label", "Delay toggle switch", "Toggle Delay On/Off", "Toggle Delay On/Off"}}};
    controls.insert(controls.end(), own.begin(), own.end());
    expectTexts(controls);
}

TEST_F(EditorFixture, KelvorsKeyboardOrderRunsOverTheFrontThenTheBackPanel)
{
    // Together the parts number 1 to 25 without a gap: the front 1 to 8, the tools 9 to 12, the
    // two menus 13 and 14, the back panel from 15 on. The whole list is compared, so a control
    // that gains or loses an order fails the test even if the others keep theirs.
    const FocusList front{{1, "Gain"},         {2, "Power"},           {3, "Pedal"},
                          {4, "FX Switch"},    {5, "FX Panel Button"}, {6, "Input Level"},
                          {7, "Output Level"}, {8, "Stereo pan"}};
    const FocusList rest{{13, "Cab Menu"}, {14, "Menu"}};
    // Both delay time knobs have a place, 19 and 20, under the same name. The reverb label and its
    // lamp are also named alike, yet "Reverb Label" appears once, so just one of the two takes the
    // keyboard focus order; the delay pair works the same way.
    const FocusList backPanel{{15, "Reverb Label"},    {16, "Reverb Level Knob"}, {17, "Reverb Size Knob"},
                              {18, "Delay Label"},     {19, "Delay time"},        {20, "Delay time"},
                              {21, "Delay feedback"},  {22, "Delay level"},       {23, "Delay sync"},
                              {24, "Delay ping-ping"}, {25, "Front Panel"}};
    EXPECT_EQ(focusOrderOf(editor()), joined({front, toolRow(9), rest, backPanel}));
}

TEST_F(EditorFixture, KelvorsCabMenuListsItsCabinetsByName)
{
    EXPECT_EQ(cabRows(editor().getCabMenu()),
              (std::vector<juce::String>{"Modern Cab", "Vintage Cab", "Lead Cab", "No cab", "Load IR..."}));
    // Both records are held in locals for the whole test, because the loop below works with
    // pointers into them.
    const auto own = first::getSharedTonedialComponentNames();
    const auto common = getSharedUnidialComponentNames();
    for (auto [cab, commonCab] : {std::pair{&own->cab1, &common->cab1}, std::pair{&own->cab2, &common->cab2},
                                  std::pair{&own->cab3, &common->cab3}})
    {
        EXPECT_EQ(cab->helpText, commonCab->helpText) << cab->name;
        // Two empty texts would also be equal, so this check is what gives the comparison above
        // its meaning.
        EXPECT_TRUE(cab->helpText.isNotEmpty());
    }
    EXPECT_EQ(own->cab1.description, "Use the modern cab");
    EXPECT_EQ(own->cab2.description, "Use the vintage cab");
    EXPECT_EQ(own->cab3.description, "Use the lead cab");
}

TEST_F(EditorFixture, TheNamesRecordLivesWhileAnEditorHoldsItAndIsBuiltAfresh)
{
    // A weak pointer does not keep the record alive, and the shared one returned by the call is
    // gone at the end of this statement. If the record still exists on the next line, something
    // else must be holding it, and the later checks show that it is the editor.
    std::weak_ptr<const first::TonedialComponentNames> held = first::getSharedTonedialComponentNames();
    EXPECT_FALSE(held.expired()) << "the open editor holds the record";
    // Asking again while the record is held must return the same object, not a second copy.
    EXPECT_EQ(held.lock(), first::getSharedTonedialComponentNames());
    view.reset();
    EXPECT_TRUE(held.expired()) << "the last holder released it";
    // With the old record gone, this editor has to get a new one, and the button text shows that
    // it was filled in again.
    view = std::make_unique<first::TonedialEditor>(processor);
    EXPECT_EQ(editor().getCabMenu().cabDropDownMenu.cab1Button->getButtonText(), "Modern Cab");
}

TEST_F(QlxEditorFixture, QlxNamesItsModeAndPedalSwitchesAndReverbKnob)
{
    auto& e = editor();
    auto controls = commonControls(e);
    controls.push_back({"pedal switch", e.getChannelSwitch(), pedalTexts});
    // The accessor that gives Kelvor's effects switch gives the mode switch here, so the expected
    // texts go by product and not by the accessor's name.
    controls.push_back({"mode switch", e.getFxSwitch(),
                        triple("Mode", "Switch between 4 modes (channels).", "Switch between 4 modes (channels).")});
    controls.push_back({"reverb knob", &e.getReverb().knob, reverbKnobTexts});
    expectTexts(controls);

    // The mode switch comes before the pedal, although the accessors are listed the other way
    // round above. Seven controls on the face put the tools at 8 to 11 and the menus at 12 and 13.
    const FocusList face{{1, "Gain"},        {2, "Power"},        {3, "Mode"},  {4, "Pedal"},
                         {5, "Input Level"}, {6, "Output Level"}, {7, "Reverb"}};
    EXPECT_EQ(focusOrderOf(e), joined({face, toolRow(8), {{12, "Cab Menu"}, {13, "Menu"}}}));
    EXPECT_EQ(cabRows(e.getCabMenu()),
              (std::vector<juce::String>{"Modern Cab", "Vintage Cab", "No cab", "Load IR..."}));
}

TEST_F(OstrelEditorFixture, OstrelNamesItsChannelSwitchAndReverbKnob)
{
    auto& e = editor();
    // Ostrel has no switch behind this accessor, and shared code has to allow for the null.
    ASSERT_EQ(e.getFxSwitch(), nullptr);
    auto controls = commonControls(e);
    controls.push_back({"channel switch", e.getChannelSwitch(),
                        triple("Channel", "Switch between regular and jumped channels.",
                               "Switch between regular and jumped channels.")});
    controls.push_back({"reverb knob", &e.getReverb().knob, reverbKnobTexts});
    expectTexts(controls);

    // With one switch fewer than QLX, everything after the third control moves down by one: the
    // tools start at 7 and the menus take 11 and 12.
    const FocusList face{{1, "Gain"},        {2, "Power"},        {3, "Channel"},
                         {4, "Input Level"}, {5, "Output Level"}, {6, "Reverb"}};
    EXPECT_EQ(focusOrderOf(e), joined({face, toolRow(7), {{11, "Cab Menu"}, {12, "Menu"}}}));
    EXPECT_EQ(cabRows(e.getCabMenu()),
              (std::vector<juce::String>{"Modern Cab", "Vintage Cab", "No cab", "Load IR..."}));
}
