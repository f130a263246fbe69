#pragma once
// The tuner as the user sees it: the detected note as a picture, a needle of 21 diodes that moves in
// steps of 5 cents and cross-fades between neighbours, an in-tune mark within 0.75 cent, a button that
// mutes the output while tuning and the reference pitch for A (400 to 480 Hz). TunerPopupWindow holds
// it in a popup. The owner feeds it pitches (setPitch) or silent ticks, and hears its two controls
// through onMuteChanged and onReferencePitchChanged. Message thread only.
#include "core/product/ProductInfo.h"
#include "tools/tuner/TunerReading.h"
#include "ui/popups/TWPopupWindow.h"
#include "ui/widgets/FineTune.h"

#include <array>

class TunerMuteButton : public FloatPrecisionToggleButton
{
public:
    // strip: the off picture above the on picture.
    explicit TunerMuteButton(const juce::Image& strip);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Image offImage, onImage;
};

class TunerComponent : public FloatPrecisionComponent, private juce::Label::Listener
{
public:
    static constexpr int silentTicksToClear = 15;
    static constexpr float lowestReference = 400.0f, highestReference = 480.0f;

    explicit TunerComponent(const tonedial::ProductInfo& product);
    ~TunerComponent() override;

    std::function<void(bool)> onMuteChanged = [](bool) {};
    std::function<void(float)> onReferencePitchChanged = [](float) {};
    // Resamples the background to the pixel size it is drawn at when that is far below its own (the
    // editor supplies its Lanczos resampler); without one the graphics context scales it.
    std::function<juce::Image(const juce::Image&, int, int)> resampleForDrawing;

    // A detector result in Hz, or a negative value for none.
    void setPitch(float frequency);
    void countSilentTick();
    void setReferencePitch(float hz);
    void setMuteShown(bool on) { muteButton.setToggleState(on, juce::dontSendNotification); }

    float getReferencePitch() const noexcept { return referencePitch; }
    juce::String getCurrentNote() const { return currentNote; }
    int getNeedle() const noexcept { return needle; }
    bool isInTune() const;
    TunerMuteButton& getMuteButton() noexcept { return muteButton; }
    FineTuneSliderExtended& getReferenceSlider() noexcept { return referenceSlider; }

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    struct DiodeLook : juce::LookAndFeel_V4
    {
        void fillTextEditorBackground(juce::Graphics&, int, int, juce::TextEditor&) override {}
        void drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) override {}
    };

    void labelTextChanged(juce::Label* label) override;
    // The double-click editor of the reference pitch: at most three digits.
    void editReferencePitch();
    void showValueText();
    void drawDiode(juce::Graphics& g, int index, float intensity) const;

    DiodeLook look;
    juce::Image backgroundImage, inTuneImage;
    // The background at the pixel size it was last drawn at, when that is well below its own size.
    juce::Image shrunkBackground;
    std::array<juce::Image, 12> noteImages;
    std::array<juce::Image, 21> diodeStrips;
    std::array<juce::Rectangle<float>, 21> diodeBounds;
    juce::Rectangle<float> backgroundBounds, innerBounds;
    TunerMuteButton muteButton;
    FineTuneSliderExtended referenceSlider;
    float referencePitch = 440.0f;
    juce::String currentNote{"-"};
    int noteIndex = -1;
    float semitoneFraction = 0.0f;
    int needle = 0;
    bool noPitchShown = true;
    int noPitchTicks = 0;
};

// The tuner in a popup without a panel of its own: the tuner's face below a thin strip, and the close
// button at the popup's top-right corner.
class TunerPopupWindow : public PopupWrapper
{
public:
    static constexpr float contentHeight = 0.3017f;                   // of the popup's width
    static constexpr float quitSize = 0.038f;                         // of the popup's width
    static constexpr float quitOffsetX = -0.5f, quitOffsetY = 0.018f; // in close-button sides

    explicit TunerPopupWindow(const tonedial::ProductInfo& product);
    TunerComponent& getTuner() noexcept { return tuner; }

    void placePopup() override;

private:
    TunerComponent& tuner;
};
