#pragma once
// Kelvor's back panel: the parallel reverb and delay. Two effect labels switch the effects (and
// remember the last chosen pair for the front's effects switch), an LED shows each effect (the delay's
// blinks once a repeat), six film-strip knobs set reverb level and size and the delay's time (in
// milliseconds, or in note values while synced), feedback and level; the sync and ping-pong switches,
// a cover over ping-pong in mono, and the sticker that flips back to the front.
// Every control reaches the processor through an attachment. Message thread, except what DelayLed
// hears from its parameters (see there).
#include "editor/face/SkinWidgets.h"
#include "ui/widgets/ParameterListener.h"
#include "variants/first/TonedialProcessor.h"

namespace tw
{
class MaxonDelayProcessor;
}

namespace first
{
// The effects switch and the effect labels share the last chosen on/off pair, kept in "GuiState" as
// "lastReverbState" and "lastDelayState".
class EffectsSwitchState
{
public:
    explicit EffectsSwitchState(TonedialProcessor& processor);

    // On: back to the last pair (both, if the last pair was both off). Off: both off, the pair kept.
    void setEffectsOn(bool on);
    bool anyEffectOn() const;
    void rememberChoice(bool reverbOn, bool delayOn);

    juce::AudioProcessorParameter& reverbOn;
    juce::AudioProcessorParameter& delayOn;

private:
    juce::ValueTree guiState;
};

// The hover preview of an effect's LED: drawn at overrideAlpha while the pointer is over its label.
struct LedPreview
{
    bool alphaOverridden = false;
    float overrideAlpha = 0.5f;
};

class ReverbLed : public FloatPrecisionToggleButton, public LedPreview
{
public:
    ReverbLed(juce::Image image, juce::AudioProcessorParameter& power);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    skin::SkinPicture picture;
    juce::AudioProcessorParameter& power;
    ParameterListener powerListener;
};

// Blinks, while the delay and the power are on, with half the delay time as its interval; delays
// shorter than 160 ms also brighten its dark phase, to a steady light at 64 ms and below.
class DelayLed : public FloatPrecisionToggleButton,
                 public LedPreview,
                 private juce::Timer,
                 private juce::AudioProcessorParameter::Listener,
                 private juce::ChangeListener,
                 private juce::AsyncUpdater
{
public:
    static constexpr float fadeThresholdMs = 80.0f, maxOpacity = 1.0f, minOpacity = 0.4f;

    DelayLed(juce::Image image, tw::MaxonDelayProcessor* delay, juce::AudioProcessorParameter& delayOn,
             juce::AudioProcessorParameter& power);
    ~DelayLed() override;

    void updateBlinkRate();
    int getBlinkIntervalMs() const noexcept { return blinkIntervalMs; }
    bool isBlinkPhaseOn() const noexcept { return blinkPhaseOn.load(); }
    // The opacity the LED draws with now; 0 while it draws nothing.
    float currentOpacity() const;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    void timerCallback() override;
    // Any thread, the audio thread among them when a host automates: only triggers the update on the
    // message thread, through the updater's own message (nothing is allocated).
    void parameterValueChanged(int, float) override;
    void handleAsyncUpdate() override { updateBlinkRate(); }
    void parameterGestureChanged(int, bool) override {}
    void changeListenerCallback(juce::ChangeBroadcaster*) override { updateBlinkRate(); }
    float delayTimeMs() const;

    skin::SkinPicture picture;
    tw::MaxonDelayProcessor* delay;
    juce::AudioProcessorParameter& delayOn;
    juce::AudioProcessorParameter& power;
    std::atomic<bool> blinkPhaseOn{false};
    int blinkIntervalMs = 0;
};

class ClickableEffectLabel : public FloatPrecisionToggleButton
{
public:
    enum class Effect
    {
        delay = 0,
        reverb = 1
    };

    ClickableEffectLabel(juce::Image hoverImage, juce::AudioProcessorParameter& power, LedPreview& led,
                         juce::Component& ledComponent, Effect effect, EffectsSwitchState& state);

    float hoverLeftFraction = 0.0f, hoverTopFraction = 0.0f;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    bool powerOn() const { return power.getValue() >= 0.5f; }
    void preview(bool on);

    skin::SkinPicture picture;
    juce::AudioProcessorParameter& power;
    ParameterListener powerListener;
    LedPreview& led;
    juce::Component& ledComponent;
    Effect effect;
    EffectsSwitchState& state;
};

class BackPanelComponent : public FloatPrecisionComponent
{
public:
    BackPanelComponent(TonedialProcessor& processor, EffectsSwitchState& effects);
    ~BackPanelComponent() override;

    void updateDelayTimeControls();
    void updatePingPongAvailability();
    static juce::String getDelayNoteText(float value);
    int setFocusOrder(int start);

    ReverbLed reverbLed;
    DelayLed delayLed;
    FilmStripKnob reverbLevelKnob, reverbSizeKnob, delayTimeKnob, delayNoteKnob, delayFeedbackKnob, delayLevelKnob;
    ImageToggleButton syncSwitch, pingPongSwitch;
    PanelSwitchButton frontPanelButton;
    ClickableEffectLabel delayLabel, reverbLabel;
    SkinImage pingPongCover;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    TonedialProcessor& processor;
    skin::SkinPicture panelPicture;
    std::vector<std::unique_ptr<TWSliderValueLabel>> valueLabels;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
};
} // namespace first
