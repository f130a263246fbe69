#pragma once
// The widgets of the metronome popups and the metronome button of the tool row. All are vector
// drawings scaled to their float bounds, so the popups scale with the editor. Every std::function
// member starts as a callable that does nothing. Message thread only.
#include "tools/metronome/MetronomeStyle.h"
#include "ui/widgets/KitWidgets.h"

#include <array>

// An invisible drag surface over a value label: drag or wheel to change, double-click to type.
class MetronomeVerticalTextSlider : public FloatPrecisionMinimalSlider
{
public:
    MetronomeVerticalTextSlider(int minValue, int maxValue, int defaultValue, int maxDigits);

    std::function<void()> onDoubleClick = [] {}, onMouseEnter = [] {}, onMouseExit = [] {}, onMouseDown = [] {},
                          onMouseUp = [] {}, onNewValue = [] {};

    // Couples the slider with its label: the label shows the value, a double-click types into it, and a
    // committed text is clamped into the range (empty or not a number counts as 0).
    void attachValueLabel(SolvaneLabel* label, std::shared_ptr<MetronomeColors> colours);

    void paint(juce::Graphics&) override {}
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    const int minValue, maxValue, defaultValue, maxDigits;
};

class MetronomeClickIndicator : public FloatPrecisionTextButton
{
public:
    explicit MetronomeClickIndicator(bool accented) : isAccented(accented) {}
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    bool isLit = false;
    bool isAccented;

private:
    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
};

class MetronomePopupDotsComponent : public FloatPrecisionComponent
{
public:
    static constexpr int maxDots = 13, minDots = 2;

    MetronomePopupDotsComponent();

    std::function<void(int dot)> onDotClicked = [](int) {};

    void setNumberOfDots(int n);
    int getNumberOfDots() const noexcept { return numberOfDots; }
    // Lights the dot of currentBeat (0 when it lies beyond the dots).
    void highlightCurrentBeat();
    MetronomeClickIndicator& dot(int i) { return *dots[(size_t)i]; }

    int currentBeat = 0;

    void resized() override;

private:
    void layoutDots();

    std::array<std::unique_ptr<MetronomeClickIndicator>, maxDots> dots;
    int numberOfDots = 7;
    float cellHeight = 1.0f, dotWidth = 1.0f, top = 1.0f, gap = 1.0f;
};

// The play triangle, the pause bars, plus and minus.
class MetronomeSignButton : public FloatPrecisionTextButton
{
public:
    enum class Sign
    {
        play,
        pause,
        plus,
        minus
    };
    explicit MetronomeSignButton(Sign shownSign) : sign(shownSign) {}
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    Sign sign;
    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
};

class MetronomeTapTempoButton : public FloatPrecisionTextButton
{
public:
    explicit MetronomeTapTempoButton(const tonedial::ProductInfo& product) : fonts(getSharedMetronomeFonts(product)) {}
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
    std::shared_ptr<MetronomeFonts> fonts;
};

// A square icon button: the icon, and the hover frame over it while hovered or pressed. The owner
// changes iconState or isOn, then calls updateImage.
class MetronomePopupCircleTextButton : public FloatPrecisionTextButton
{
public:
    enum class Kind
    {
        note,
        sound,
        trainer,
        volume
    };
    MetronomePopupCircleTextButton(const tonedial::ProductInfo& product, Kind kind);

    void updateImage();
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    bool isOn = false;
    int iconState = 0;

private:
    const char* iconName() const;

    const tonedial::ProductInfo& product;
    Kind kind;
    std::unique_ptr<juce::Drawable> frameImage, iconImage;
};

class MetronomeBpmHorizontalSlider : public FloatPrecisionHorizontalSlider
{
public:
    explicit MetronomeBpmHorizontalSlider(const tonedial::ProductInfo& product);
    void paint(juce::Graphics& g) override;

private:
    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
    juce::Image handle, hoverHandle;
};

// The volume slider: a white bar and a downward triangle as the thumb.
class MetronomePopupSlider : public FloatPrecisionHorizontalSlider
{
public:
    void paint(juce::Graphics& g) override;
};

class MetronomeTrainerTickToggleButton : public FloatPrecisionToggleButton
{
public:
    void resized() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Path tick;
    std::shared_ptr<MetronomeColors> colours = getSharedMetronomeColors();
};

// The metronome of the tool row: a left click opens the popup (onClick), a right click starts or stops
// the metronome (onRightClick); while playing, the owner swings the pendulum once a beat.
class MetronomeAnimatedIconButton : public SVGToggleButton
{
public:
    explicit MetronomeAnimatedIconButton(const tonedial::ProductInfo& product);

    std::function<void()> onMousePressed = [] {}, onRightClick = [] {};
    bool swingRight = false;
    bool isAnimating = false;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> activeRightImage;
};
