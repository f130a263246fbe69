/*
 * Draws the back panel and ties its reverb and delay controls to the processor's parameters.
 * Attachments carry values both ways between controls and parameters, while the panel's own
 * visibility, the sync parameter and the channel configuration decide which of the controls that
 * share a place are shown. The effect labels lie over the LEDs: hovering previews the LED, and
 * clicking toggles the effect and records the reverb and delay pair in the GUI state.
 * EffectsSwitchState reads that pair back when the effects are switched on together. The delay LED
 * blinks on a timer derived from the delay time, and parameter changes reach it through an
 * asynchronous update.
 */
#include "variants/first/BackPanel.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/delay/MaxonDelayProcessor.h"
#include "dsp/panner/PannerProcessor.h"

namespace first
{
namespace
{
// The size of the drawing that the coordinates in resized() refer to; they are scaled from it to
// the panel's actual size.
constexpr float designW = 2430.0f, designH = 1740.0f;
constexpr int knobFrames = 127;
// Height of a value label as a share of the panel's height.
constexpr float bubbleShare = 0.048f;

// The id must belong to a parameter of the processor's state, because the lookup result is
// dereferenced unchecked.
juce::AudioProcessorParameter& parameterOf(TonedialProcessor& p, const juce::ParameterID& id)
{
    return *p.getParameterState().getParameter(id.getParamID());
}

// Returns the first delay in the processor's graph, or null when it has none, which DelayLed
// accepts. The graph keeps ownership, and the LED uses the pointer until its destructor, so the
// delay must live at least that long.
tw::MaxonDelayProcessor* findDelay(TonedialProcessor& p)
{
    for (auto* node : p.getGraph().graph.getNodes())
        if (auto* delay = dynamic_cast<tw::MaxonDelayProcessor*>(node->getProcessor()))
            return delay;
    return nullptr;
}

juce::Image decode(TonedialProcessor& p, const char* name)
{
    return skin::decodeAsset(p.getProduct(), name);
}

std::shared_ptr<skin::FilmStrip> strip(TonedialProcessor& p, const char* prefix)
{
    return std::make_shared<skin::FilmStrip>(p.getProduct(), prefix, knobFrames);
}
} // namespace

// Keeps references to the two parameters, so the processor must outlive this object.
EffectsSwitchState::EffectsSwitchState(TonedialProcessor& processor)
    : reverbOn(parameterOf(processor, tonedial::ids::reverbOn)),
      delayOn(parameterOf(processor, tw::delayIds::on)),
      guiState(processor.getGuiState())
{
}

bool EffectsSwitchState::anyEffectOn() const
{
    return reverbOn.getValue() >= 0.5f || delayOn.getValue() >= 0.5f;
}

// Stores the pair that setEffectsOn(true) restores. The null arguments mean no undo manager, so
// the change is not undoable.
void EffectsSwitchState::rememberChoice(bool reverb, bool delay)
{
    guiState.setProperty("lastReverbState", reverb, nullptr);
    guiState.setProperty("lastDelayState", delay, nullptr);
}

// Switching off leaves the remembered pair alone, so it can be restored later: with reverb alone
// remembered, off and on again gives reverb on and delay off.
void EffectsSwitchState::setEffectsOn(bool on)
{
    if (!on)
    {
        reverbOn.setValueNotifyingHost(0.0f);
        delayOn.setValueNotifyingHost(0.0f);
        return;
    }
    // Before any choice is recorded the defaults apply: reverb on, delay off.
    const bool reverb = guiState.getProperty("lastReverbState", true);
    const bool delay = guiState.getProperty("lastDelayState", false);
    // Restoring a pair with both effects off would make switching on do nothing, so both are
    // turned on and that pair becomes the remembered one.
    if (!reverb && !delay)
    {
        reverbOn.setValueNotifyingHost(1.0f);
        delayOn.setValueNotifyingHost(1.0f);
        rememberChoice(true, true);
        return;
    }
    reverbOn.setValueNotifyingHost(reverb ? 1.0f : 0.0f);
    delayOn.setValueNotifyingHost(delay ? 1.0f : 0.0f);
}

ReverbLed::ReverbLed(juce::Image image, juce::AudioProcessorParameter& powerParameter)
    : power(powerParameter),
      powerListener(
          &powerParameter, [this](float) { repaint(); }, true)
{
    setName("ReverbLed");
    picture.setImage(*this, std::move(image));
    // The LED is a display: disabled, it ignores clicks, yet its toggle state still follows the
    // parameter through the attachment.
    setEnabled(false);
}

void ReverbLed::paintButton(juce::Graphics& g, bool, bool)
{
    // Power off wins over everything. With power on, a preview shows the LED even when the reverb
    // is off, and its alpha also replaces full opacity when the reverb is on: at 0.5 a lit LED
    // dims to half while the mouse is over the label.
    if ((!getToggleState() && !alphaOverridden) || power.getValue() < 0.5f)
        return;
    picture.draw(g, getFloatBounds(), alphaOverridden ? overrideAlpha : 1.0f);
}

DelayLed::DelayLed(juce::Image image, tw::MaxonDelayProcessor* delayProcessor, juce::AudioProcessorParameter& on,
                   juce::AudioProcessorParameter& powerParameter)
    : delay(delayProcessor), delayOn(on), power(powerParameter)
{
    setName("DelayLed");
    picture.setImage(*this, std::move(image));
    delayOn.addListener(this);
    power.addListener(this);
    // Without a delay in the graph the LED still works from the two parameters, with a delay time
    // of 0.
    if (delay != nullptr)
        delay->addChangeListener(this);
    setEnabled(false);
    // The listeners report changes, so the initial state has to be set here.
    updateBlinkRate();
}

// Undoes the registrations of the constructor; a listener left behind would be called after the
// LED is gone.
DelayLed::~DelayLed()
{
    delayOn.removeListener(this);
    power.removeListener(this);
    if (delay != nullptr)
        delay->removeChangeListener(this);
}

float DelayLed::delayTimeMs() const
{
    return delay != nullptr ? delay->getDelayTimeMs() : 0.0f;
}

// Restarts the blinking from the current parameters and delay time. Each phase lasts half the
// delay time, so a full cycle matches one repeat: 500 ms gives a 250 ms timer, and 333 ms gives
// 166 after truncation. The floor of 1 keeps the interval positive for a delay time of 0.
void DelayLed::updateBlinkRate()
{
    const bool lit = delayOn.getValue() >= 0.5f && power.getValue() >= 0.5f;
    if (lit)
    {
        blinkIntervalMs = std::max(1, static_cast<int>(delayTimeMs() * 0.5f));
        juce::Logger::writeToLog("Timer interval: " + juce::String(blinkIntervalMs));
        // It ticks also while the panel is hidden: nothing tells the LED when its window or panel
        // shows, and a hidden LED's repaint costs nothing.
        startTimer(blinkIntervalMs);
    }
    else
    {
        stopTimer();
        blinkIntervalMs = 0;
    }
    // A restart begins with the bright phase; an unlit LED stays in the dark one.
    blinkPhaseOn = lit;
    repaint();
    // No notification may go out here: the LED's button attachment would take it for a click and
    // write the state into the delay's on parameter, so switching the power off would also switch
    // the delay off.
    setToggleState(lit, juce::dontSendNotification);
}

// JUCE may call this from the audio thread, whereas the timer and repaint belong to the message
// thread, so the work is deferred.
void DelayLed::parameterValueChanged(int, float)
{
    triggerAsyncUpdate();
}

void DelayLed::timerCallback()
{
    blinkPhaseOn = !blinkPhaseOn.load();
    repaint();
}

// Opacity for the current blink phase, or 0 when the power is off or the delay is off without a
// preview. During a preview of a delay that is off, both phases equal the override alpha, so the
// LED glows steadily instead of blinking.
float DelayLed::currentOpacity() const
{
    const bool on = delayOn.getValue() >= 0.5f;
    if (!(alphaOverridden || on) || power.getValue() < 0.5f)
        return 0.0f;
    const float half = delayTimeMs() * 0.5f;
    // The shorter the phase, the brighter its dark half, which softens fast blinking. From the
    // threshold upwards nothing is added; at half the threshold 0.5 is added to the minimum
    // opacity before scaling and clamping.
    const float brighten = half >= fadeThresholdMs ? 0.0f : 1.0f - half / fadeThresholdMs;
    const float dim = juce::jlimit(0.0f, 1.0f, (brighten + minOpacity) * maxOpacity);
    const float dark = alphaOverridden ? (on ? overrideAlpha * dim : overrideAlpha) : dim;
    const float bright = alphaOverridden ? overrideAlpha : maxOpacity;
    return blinkPhaseOn.load() ? bright : dark;
}

void DelayLed::paintButton(juce::Graphics& g, bool, bool)
{
    const float opacity = currentOpacity();
    if (opacity > 0.0f)
        picture.draw(g, getFloatBounds(), opacity);
}

// The LED comes in twice, as the preview settings to change and as the component to repaint; the
// panel passes the same object for both.
ClickableEffectLabel::ClickableEffectLabel(juce::Image hoverImage, juce::AudioProcessorParameter& powerParameter,
                                           LedPreview& preview, juce::Component& ledView, Effect which,
                                           EffectsSwitchState& switchState)
    : power(powerParameter),
      powerListener(
          &powerParameter,
          [this](float)
          {
              setEnabled(powerOn());
              repaint();
          },
          true),
      led(preview),
      ledComponent(ledView),
      effect(which),
      state(switchState)
{
    setName("Effect Label");
    // JUCE flips the toggle state on a click, and the attachment passes it on to the parameter.
    setClickingTogglesState(true);
    picture.setImage(*this, std::move(hoverImage));
    // The power listener acts on changes, so the starting state is set here.
    setEnabled(powerOn());
}

// Setting the flag does not redraw anything by itself, hence the repaint. The alpha has no effect
// while the override is off.
void ClickableEffectLabel::preview(bool on)
{
    led.alphaOverridden = on;
    led.overrideAlpha = 0.5f;
    ledComponent.repaint();
}

void ClickableEffectLabel::mouseEnter(const juce::MouseEvent& e)
{
    if (!powerOn())
        return;
    preview(true);
    juce::Button::mouseEnter(e);
}

void ClickableEffectLabel::mouseExit(const juce::MouseEvent& e)
{
    if (!powerOn())
        return;
    preview(false);
    juce::Button::mouseExit(e);
}

// The click toggles the effect through the label's attachment and records the pair the user chose;
// with Ctrl held only the pair is recorded.
void ClickableEffectLabel::mouseUp(const juce::MouseEvent& e)
{
    if (!powerOn())
        return;
    // Read before the base class handles the release, because a plain click flips the toggle state
    // there and the negation would then give the old value.
    const bool newState = !getToggleState();
    // The other effect's half of the pair comes from its parameter. Clicking the delay label with
    // reverb on and delay off records reverb on, delay on.
    const bool other = (effect == Effect::delay ? state.reverbOn : state.delayOn).getValue() >= 0.5f;
    if (effect == Effect::delay)
        state.rememberChoice(other, newState);
    else
        state.rememberChoice(newState, other);
    FloatPrecisionToggleButton::mouseUp(e); // which leaves a Ctrl click to the host
    preview(false);
}

// Draws the hover picture into the lower right part of the label, leaving the fractions at the
// left and top free. The delay label, 423 by 135 in design units with fractions 0.3 and 0.86, gets
// a strip of 296.1 by 18.9 that starts at 126.9, 116.1.
void ClickableEffectLabel::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    if (!highlighted || !powerOn())
        return;
    const auto b = getFloatBounds();
    const juce::Rectangle<float> strip{b.getX() + hoverLeftFraction * b.getWidth(),
                                       b.getY() + hoverTopFraction * b.getHeight(),
                                       std::max(0.0f, b.getWidth() - hoverLeftFraction * b.getWidth()),
                                       std::max(0.0f, b.getHeight() - hoverTopFraction * b.getHeight())};
    picture.draw(g, strip);
}

BackPanelComponent::BackPanelComponent(TonedialProcessor& p, EffectsSwitchState& effects)
    : FloatPrecisionComponent("Back Panel"),
      reverbLed(decode(p, "LED_Reverb_on_png"), parameterOf(p, tonedial::ids::power)),
      delayLed(decode(p, "LED_Delay_on_png"), findDelay(p), parameterOf(p, tw::delayIds::on),
               parameterOf(p, tonedial::ids::power)),
      reverbLevelKnob("Reverb Level", strip(p, "dial1_")),
      reverbSizeKnob("Reverb Size", strip(p, "dial1_")),
      delayTimeKnob("Delay Time", strip(p, "dial2_")),
      delayNoteKnob("Delay Note", strip(p, "dial2_")),
      delayFeedbackKnob("Delay Feedback", strip(p, "dial3_")),
      delayLevelKnob("Delay Level", strip(p, "dial3_")),
      syncSwitch("Sync", decode(p, "SyncOn_png"), decode(p, "SyncOff_png")),
      pingPongSwitch("Ping Pong", decode(p, "PingPongOn_png"), decode(p, "PingPongOff_png")),
      frontPanelButton("Front Panel", decode(p, "Sticker_front_png"), decode(p, "Sticker_front_hover_png")),
      delayLabel(decode(p, "Delay__label_hover_png"), parameterOf(p, tonedial::ids::power), delayLed, delayLed,
                 ClickableEffectLabel::Effect::delay, effects),
      reverbLabel(decode(p, "Reverb_label_hover_png"), parameterOf(p, tonedial::ids::power), reverbLed, reverbLed,
                  ClickableEffectLabel::Effect::reverb, effects),
      pingPongCover("PingPongCover", decode(p, "PingPongDisabled_png")),
      processor(p)
{
    // Every state change of the sync switch, from a click or from the parameter through its
    // attachment, shows the right delay-time knob at once.
    syncSwitch.onStateChange = [this] { updateDelayTimeControls(); };
    panelPicture.setImage(*this, decode(p, "backpanel_jpg"));
    auto& state = p.getParameterState();
    auto colours = getSharedTonedialColors();
    // The order of this table is the order of valueLabels, which the indices 2 and 3 below and the
    // arrays in resized() rely on; a knob added or moved here must change there too.
    const std::pair<FilmStripKnob*, const juce::ParameterID*> knobs[] = {
        {&reverbLevelKnob, &tonedial::ids::reverbLevel}, {&reverbSizeKnob, &tonedial::ids::reverbSize},
        {&delayTimeKnob, &tw::delayIds::time},           {&delayNoteKnob, &tw::delayIds::note},
        {&delayFeedbackKnob, &tw::delayIds::feedback},   {&delayLevelKnob, &tw::delayIds::level}};
    for (auto [knob, id] : knobs)
    {
        auto label = std::make_unique<TWSliderValueLabel>(p.getProduct(), colours->valueText,
                                                          juce::Colours::black.withAlpha(0.0f),
                                                          juce::Colours::black.withAlpha(0.5f), 0.75f);
        label->decimals = 0;
        label->trimTrailingZero = false;
        addChildComponent(*label);
        knob->setValueLabel(label.get());
        // The attachment sets the knob to the parameter's current value, so the label text is
        // refreshed after it.
        sliderAttachments.push_back(
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id->getParamID(), *knob));
        knob->updateValueLabel();
        // Moving the pointer leaves the label itself in place, so the address given to the knob
        // stays valid; valueLabels owns the label.
        valueLabels.push_back(std::move(label));
    }
    valueLabels[2]->suffix = " ms";
    valueLabels[3]->valueToText = [](float v, int) { return getDelayNoteText(v); };
    // The refresh in the loop ran before the note names were set, so this label needs another one.
    delayNoteKnob.updateValueLabel();

    // An LED and its label share a parameter, so a click on the label also changes the LED's
    // toggle state.
    const std::pair<juce::Button*, const juce::ParameterID*> buttons[] = {{&delayLed, &tw::delayIds::on},
                                                                          {&delayLabel, &tw::delayIds::on},
                                                                          {&pingPongSwitch, &tw::delayIds::pingPong},
                                                                          {&syncSwitch, &tw::delayIds::sync},
                                                                          {&reverbLed, &tonedial::ids::reverbOn},
                                                                          {&reverbLabel, &tonedial::ids::reverbOn}};
    for (auto [button, id] : buttons)
        buttonAttachments.push_back(
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, id->getParamID(), *button));

    // The click does not hide the panel itself; it clears the processor's flag.
    frontPanelButton.onClick = [this] { processor.backPanelOpen.setValue(false); };
    // Later children lie in front of earlier ones: the effect labels come after the LEDs they
    // overlap so that they receive the mouse, and the cover comes after the ping-pong switch.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &reverbLed, &delayLed, &reverbLevelKnob, &reverbSizeKnob, &delayTimeKnob, &delayNoteKnob,
             &delayFeedbackKnob, &delayLevelKnob, &syncSwitch, &pingPongSwitch, &frontPanelButton, &pingPongCover,
             &delayLabel, &reverbLabel})
        addAndMakeVisible(c);
    // The value labels were added first and would otherwise lie behind the controls. The argument
    // false keeps them from taking the keyboard focus.
    for (auto& label : valueLabels)
        label->toFront(false);

    // Texts and components are matched by position, so the two arrays must keep the same order and
    // length.
    const ComponentTexts texts[] = {
        {"Reverb", "Reverb on or off", "Click to switch the reverb on or off."},
        {"Reverb Level", "Reverb level", "Turn to set how much reverb is heard."},
        {"Reverb Size", "Reverb size", "Turn to set the size of the room."},
        {"Delay", "Delay on or off", "Click to switch the delay on or off."},
        {"Delay Time", "Delay time in milliseconds", "Turn to set the time between the repeats."},
        {"Delay Note", "Delay time in notes", "Turn to set the repeats as a note value of the host's tempo."},
        {"Delay Feedback", "Delay feedback", "Turn to set how many repeats are heard."},
        {"Delay Level", "Delay level", "Turn to set how loud the repeats are."},
        {"Sync", "Delay sync", "Follow the host's tempo with note values."},
        {"Ping Pong", "Ping-pong delay", "Let the repeats bounce between left and right."},
        {"Front Panel", "Show the front panel", "Turn the amplifier round to its front."}};
    juce::Component* named[] = {&reverbLabel,   &reverbLevelKnob, &reverbSizeKnob,    &delayLabel,
                                &delayTimeKnob, &delayNoteKnob,   &delayFeedbackKnob, &delayLevelKnob,
                                &syncSwitch,    &pingPongSwitch,  &frontPanelButton};
    for (size_t i = 0; i < std::size(texts); ++i)
    {
        texts[i].applyTo(*named[i]);
        named[i]->setTitle(texts[i].name);
    }
    updateDelayTimeControls();
    updatePingPongAvailability();
}

BackPanelComponent::~BackPanelComponent()
{
    // Attachments unregister from their buttons and knobs when destroyed, so they must go while
    // those controls still exist.
    buttonAttachments.clear();
    sliderAttachments.clear();
}

// Names the note for a knob value, dropping the fraction: 3.9 gives index 3, "1/8". The 13 names
// cover 0 to 12; 13 and above, or -1 and below, give "-".
juce::String BackPanelComponent::getDelayNoteText(float value)
{
    static const char* names[] = {"1/16", "1/16D", "1/8T", "1/8",  "1/8D", "1/4T", "1/4",
                                  "1/4D", "1/2T",  "1/2",  "1/2D", "1/1T", "1/1"};
    const int n = static_cast<int>(value); // towards zero
    return n >= 0 && n < static_cast<int>(std::size(names)) ? juce::String(names[n]) : juce::String("-");
}

// The two delay-time knobs occupy the same rectangle, so at most one is shown and enabled:
// milliseconds when sync is exactly 0, notes otherwise. While the panel is hidden both are off.
void BackPanelComponent::updateDelayTimeControls()
{
    const float sync = processor.getParameterState().getParameter(tw::delayIds::sync.getParamID())->getValue();
    const bool inMs = sync == 0.0f && isVisible();
    const bool inNotes = sync != 0.0f && isVisible();
    delayTimeKnob.setVisible(inMs);
    delayTimeKnob.setEnabled(inMs);
    delayNoteKnob.setVisible(inNotes);
    delayNoteKnob.setEnabled(inNotes);
}

// In mono the cover picture takes the place of the ping-pong switch, which is also disabled.
void BackPanelComponent::updatePingPongAvailability()
{
    const bool stereo = processor.getChannelConfig() != ChannelConfig::mono;
    pingPongSwitch.setEnabled(stereo);
    pingPongSwitch.setVisible(stereo && isVisible());
    pingPongCover.setVisible(!stereo && isVisible());
}

// The visibility of the shared-place controls is computed from the panel's own, so it must be
// worked out again when that changes. The LED's blinking restarts as well.
void BackPanelComponent::visibilityChanged()
{
    updateDelayTimeControls();
    updatePingPongAvailability();
    delayLed.updateBlinkRate();
}

void BackPanelComponent::paint(juce::Graphics& g)
{
    panelPicture.draw(g, getFloatBounds());
}

void BackPanelComponent::resized()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    // Scales design coordinates on each axis separately. On a panel of 1215 by 870, half the
    // design size, the front panel button lands at 941.5, 626.5 and measures 258 by 111.
    auto place = [W, H](FloatPrecisionPositioner& c, float x, float y, float w, float h)
    { c.setBoundsFloat(x / designW * W, y / designH * H, w / designW * W, h / designH * H); };
    place(frontPanelButton, 1883, 1253, 516, 222);
    place(reverbLed, 112, 371, 366, 288);
    place(delayLed, 810, 371, 288, 288);
    place(reverbSizeKnob, 379, 1023, 324, 324);
    place(reverbLevelKnob, 379, 587, 324, 324);
    place(delayTimeKnob, 996, 587, 324, 324);
    place(delayNoteKnob, 996, 587, 324, 324);
    place(delayFeedbackKnob, 1499, 587, 324, 324);
    place(delayLevelKnob, 1990, 587, 324, 324);
    place(syncSwitch, 1049, 1129, 222, 198);
    place(pingPongSwitch, 1537, 1129, 222, 198);
    place(pingPongCover, 1537, 1129, 222, 198);
    delayLabel.hoverLeftFraction = 0.3f;
    delayLabel.hoverTopFraction = 0.86f;
    place(delayLabel, 906, 448, 423, 135);
    reverbLabel.hoverLeftFraction = 0.27f;
    reverbLabel.hoverTopFraction = 0.86f;
    place(reverbLabel, 239, 448, 489, 135);

    // Label measures follow the panel's height: at 870 the label is 41.76 high, and the delay time
    // label, with its factor of 1.55, is about 113.9 wide.
    const float b = bubbleShare * getFloatHeight();
    const float widths[] = {1.0f, 1.0f, 1.55f, 1.3f, 1.0f, 1.0f};
    const std::pair<float, float> anchors[] = {{1.15f, -1.294f}, {1.15f, -1.315f}, {0.49f, -1.55f},
                                               {0.53f, -1.55f},  {0.51f, -1.55f},  {0.5f, -1.55f}};
    FilmStripKnob* knobs[] = {&reverbLevelKnob, &reverbSizeKnob,    &delayTimeKnob,
                              &delayNoteKnob,   &delayFeedbackKnob, &delayLevelKnob};
    // Widths, anchors and knobs are read by the label's index, so each array needs an entry for
    // every value label, in the order the constructor made them.
    for (size_t i = 0; i < valueLabels.size(); ++i)
    {
        valueLabels[i]->labelHeight = b;
        valueLabels[i]->gap = 0.2f * b;
        valueLabels[i]->labelWidth = 1.76f * b * widths[i];
        knobs[i]->anchorX = anchors[i].first;
        knobs[i]->anchorY = anchors[i].second;
        // Called last, once the label's size and the knob's anchor are set.
        knobs[i]->placeValueLabel();
    }
}

// Numbers the controls from `start` and returns the next free number, so a caller can continue
// from there: a start of 1 uses 1 to 11 and returns 12. Both delay-time knobs get a number,
// whichever is shown; the LEDs and the cover get none.
int BackPanelComponent::setFocusOrder(int start)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &reverbLabel, &reverbLevelKnob, &reverbSizeKnob, &delayLabel, &delayTimeKnob, &delayNoteKnob,
             &delayFeedbackKnob, &delayLevelKnob, &syncSwitch, &pingPongSwitch, &frontPanelButton})
    {
        c->setWantsKeyboardFocus(true);
        c->setExplicitFocusOrder(start++);
    }
    return start;
}
} // namespace first
