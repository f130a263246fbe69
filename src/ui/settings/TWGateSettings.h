#pragma once
// The noise-gate page: an On / Off switch for "Gate-Enable", a threshold control for "Gate-Threshold"
// drawn over a level meter of the incoming signal, and a round button that resets the threshold to
// its default. The page reaches the parameters only through attachments. TWGateSettingsWindow is the
// popup that holds it. Message thread only.
#include "ui/popups/TWPopupWindow.h"
#include "ui/settings/SettingsRows.h"
#include "ui/widgets/ValuePopups.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The threshold control: only its thumb, a downward triangle, is drawn; the meter below is its track.
class GateHorizontalSlider : public PopupLabelSlider
{
public:
    void paint(juce::Graphics& g) override;
};

class TWGateLevelMeter : public FloatPrecisionComponent
{
public:
    static constexpr int clipHoldTicks = 60;
    static constexpr float decayPerTick = 0.95f;

    // One meter tick with the latest peak (linear): a higher peak replaces the level, otherwise the
    // level decays; a peak at or above full scale shows the clip box for clipHoldTicks ticks. Ignored
    // while inactive. Repaints.
    void pushPeak(float peak);

    bool active = true; // false while the gate is off
    float level = 0.0f; // linear peak
    bool clip = false;
    int clipHold = 0;
    bool showBackground = true;
    bool showGlow = false;

    // The lit fraction of the bar for a linear level: -60 dB and below show nothing, 0 dB 96 %.
    static float barFraction(float linearLevel);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    juce::ColourGradient glow;
};

class TWGateButtonTooltip : public FloatPrecisionComponent
{
public:
    TWGateButtonTooltip(const tonedial::ProductInfo& product, const juce::String& tooltipText);
    void paint(juce::Graphics& g) override;

private:
    juce::String text;
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
};

// A round button that shows its tooltip while the mouse is over it.
class TWGateDotButton : public FloatPrecisionTextButton
{
public:
    void setTooltipComponent(juce::Component* tooltipComponent) { tooltip = tooltipComponent; }

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    juce::Component* tooltip = nullptr;
};

class TWGateSettingsComponent : public FloatPrecisionComponent
{
public:
    static constexpr const char* enableParameterId = "Gate-Enable";
    static constexpr const char* thresholdParameterId = "Gate-Threshold";

    TWGateSettingsComponent(const tonedial::ProductInfo& product, juce::AudioProcessorValueTreeState& state);
    ~TWGateSettingsComponent() override;

    // Follows the switch: the threshold control, its label and the meter are live only while it is on.
    void refreshGateState();

    TWGateLevelMeter& getLevelMeter() noexcept { return levelMeter; }
    GateHorizontalSlider& getThresholdSlider() noexcept { return thresholdSlider; }
    TWSettingsTickToggleButton& getOnButton() noexcept { return onButton; }
    TWSettingsTickToggleButton& getOffButton() noexcept { return offButton; }
    TWGateDotButton& getResetButton() noexcept { return resetButton; }
    const SolvaneLabel& getThresholdLabel() const noexcept { return thresholdLabel; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWComponentNames> names = getSharedTWComponentNames();
    GateHorizontalSlider thresholdSlider;
    SolvaneLabel titleLabel{"Gate settings", juce::Justification::centred};
    SolvaneLabel gateLabel{"Gate:", juce::Justification::centredRight};
    SolvaneLabel onLabel{"On", juce::Justification::centredLeft};
    SolvaneLabel offLabel{"Off", juce::Justification::centredLeft};
    TWSettingsTickToggleButton onButton;
    TWSettingsTickToggleButton offButton;
    SolvaneLabel thresholdLabel{"Gate threshold:", juce::Justification::centredRight};
    TWGateLevelMeter levelMeter;
    TWGateDotButton resetButton;
    TWGateButtonTooltip resetTooltip;
    TWSliderValueLabel valueLabel;
    // Declared last: released before the controls they attach.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> enableAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> thresholdAttachment;
};

class TWGateSettingsWindow : public PopupWrapper
{
public:
    TWGateSettingsWindow(const tonedial::ProductInfo& product, juce::AudioProcessorValueTreeState& state);

    TWGateSettingsComponent& getPage() noexcept { return page; }

private:
    TWGateSettingsComponent& page;
};
