#pragma once
// The metronome's control panel and its speed-trainer panel. Neither holds metronome state beyond what
// it shows: every user action leaves through a std::function member, and the owner (MetronomeControls)
// writes the engine's state back into the public members. Message thread only.
#include "tools/metronome/MetronomeWidgets.h"
#include "ui/popups/TWPopupWindow.h"

class MetronomePopupWindow : public TWPopupWindow
{
public:
    static constexpr int lowestBpm = 40, highestBpm = 300, startBpm = 120;
    static constexpr float lowestGainDb = -24.0f, highestGainDb = 12.0f;

    explicit MetronomePopupWindow(const tonedial::ProductInfo& product);

    std::function<void()> onBackgroundClicked = [] {}, onTapTempo = [] {}, onNoteValueClicked = [] {},
                          onTrainerClicked = [] {}, onSoundClicked = [] {}, onVolumeButtonClicked = [] {},
                          onPlay = [] {}, onStop = [] {};
    std::function<void(int bpm)> onBpmChanged = [](int) {};
    std::function<void(int wished)> onBeatsChanged = [](int) {}; // one more or one less, not clamped
    std::function<void(int dot)> onAccentToggled = [](int) {};
    std::function<void(float dB)> onVolumeChanged = [](float) {};

    int numberOfBeats = 4;

    // Enables the beats buttons for numberOfBeats and shows it.
    void updateBeatsDisplay();
    // Shows play, hides pause, unlights every dot.
    void showPlayButton();
    void closeVolumeSlider();

    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
    std::shared_ptr<MetronomeFonts> fonts;
    SolvaneCentredLabel bpmTextLabel{"bpmTextLabel", "BPM"};
    MetronomeVerticalTextSlider bpmValueSlider{lowestBpm, highestBpm, startBpm, 3};
    SolvaneCentredLabel bpmValueLabel{"bpmValueLabel", "---"};
    MetronomeTapTempoButton tapTempoButton;
    MetronomeSignButton playButton{MetronomeSignButton::Sign::play};
    MetronomeSignButton pauseButton{MetronomeSignButton::Sign::pause};
    MetronomeBpmHorizontalSlider bpmSlider;
    MetronomeSignButton bpmMinusButton{MetronomeSignButton::Sign::minus};
    MetronomeSignButton bpmPlusButton{MetronomeSignButton::Sign::plus};
    MetronomePopupDotsComponent dotsComponent;
    SolvaneCentredLabel beatsLabel{"beatsLabel", "_"};
    SolvaneCentredLabel beatsTxtLabel{"beatsTxtLabel", "BEATS"};
    MetronomeSignButton beatsMinusButton{MetronomeSignButton::Sign::minus};
    MetronomeSignButton beatsPlusButton{MetronomeSignButton::Sign::plus};
    MetronomePopupCircleTextButton noteButton, trainerButton, soundButton, volumeButton;
    MetronomePopupSlider volumeSlider;

    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void addComponents() override;
    void placeComponents() override;
    void placePopup() override;

private:
    void applyComponentNames();
    void setLambdas();
    void setTrainerLight(bool on);
    // A page button (note values, trainer, sounds): closes the volume slider, sets the trainer's light
    // and opens its page.
    void openPage(bool trainerLit, const std::function<void()>& open);
};

class MetronomeTrainerPopupWindow : public TWPopupWindow
{
public:
    explicit MetronomeTrainerPopupWindow(const tonedial::ProductInfo& product);

    std::function<void(int bpm)> onIncreaseChanged = [](int) {};
    std::function<void(int bars)> onIntervalChanged = [](int) {};
    std::function<void(bool on)> onTrainerEnabledChanged = [](bool) {};

    // Enables the values while the tick box is on and dims them (and the panel) while it is off.
    void refreshEnabledState();

    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
    std::shared_ptr<MetronomeFonts> fonts;
    MetronomeVerticalTextSlider increaseSlider{1, 99, 10, 2};
    MetronomeVerticalTextSlider intervalSlider{1, 50, 1, 2};
    SolvaneLabel firstLabel{"firstLabel", "INCREASE SPEED BY", juce::Justification::centredLeft};
    SolvaneLabel secondLabel{"secondLabel", "BPM EVERY", juce::Justification::centredLeft};
    SolvaneLabel thirdLabel{"thirdLabel", "BAR(S)", juce::Justification::centredLeft};
    SolvaneCentredLabel increaseValueLabel{"firstLabel", "-"};
    SolvaneCentredLabel intervalValueLabel{"secondLabel", "-"};
    MetronomeTrainerTickToggleButton tickButton;

    void paint(juce::Graphics& g) override;
    void addComponents() override;
    void placeComponents() override;

private:
    void setLambdas();
};
