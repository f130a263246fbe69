#pragma once
// The amp face's controls: skin pictures, the film-strip knob, the gain faders, the power switch with
// its cross-fade, pedal lamps, level meters, the menu button, the pan knob's look and a one-message
// popup. Each paints into its float rectangle (see FloatPrecision.h). Message thread only.
#include "editor/face/SkinPicture.h"
#include "editor/face/TonedialColors.h"
#include "ui/popups/TWPopupWindow.h"
#include "ui/widgets/KitWidgets.h"
#include "ui/widgets/ValuePopups.h"

// One picture layer; transparent to the mouse.
class SkinImage : public FloatPrecisionComponent
{
public:
    SkinImage(const juce::String& name, juce::Image image);
    void setImage(juce::Image image) { picture.setImage(*this, std::move(image)); }
    void setOpacity(float newOpacity);
    float getOpacity() const noexcept { return opacity; }
    void paint(juce::Graphics& g) override;

private:
    skin::SkinPicture picture;
    float opacity = 1.0f;
};

// The amp's switches and levers. A click toggles (not with Ctrl held, see FloatPrecision.h). A drag
// throws the switch by where the pointer is: above the middle of its picture on, at or below it off,
// whatever the modifier keys; the release after a drag does nothing more. A disabled one stays put.
class SkinToggleButton : public FloatPrecisionToggleButton
{
public:
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
};

// A toggle drawn with one picture a state: the silver switches, sync and ping-pong.
class ImageToggleButton : public SkinToggleButton
{
public:
    ImageToggleButton(const juce::String& name, juce::Image onImage, juce::Image offImage);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    skin::SkinPicture onPicture, offPicture;
};

// A sticker that flips between the front and the back: its normal picture, or the hover one.
class PanelSwitchButton : public FloatPrecisionToggleButton
{
public:
    PanelSwitchButton(const juce::String& name, juce::Image normal, juce::Image hover);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    skin::SkinPicture normalPicture, hoverPicture;
};

// The power lever. On: the lever up unlit, with the lit picture over it at fadeAlpha. Off: the lever down.
class FadeableBypassButton : public SkinToggleButton
{
public:
    FadeableBypassButton(juce::Image on, juce::Image off, juce::Image onUnlit);
    void setFadeAlpha(float alpha);
    float getFadeAlpha() const noexcept { return fadeAlpha; }
    // The pictures are drawn 0.5 % larger than the switch, from its top-left corner.
    static constexpr float pictureScale = 1.005f;
    juce::Rectangle<float> pictureArea() const;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    skin::SkinPicture onPicture, offPicture, onUnlitPicture;
    float fadeAlpha = 1.0f;
};

// A lamp: its lit picture while lit, its unlit picture (if it has one) or nothing otherwise. A
// clickable lamp calls onClick on a press; any other lets clicks through. keepsProportions: the
// picture is fitted into the rectangle at its own proportions, centred.
class PedalLampIndicator : public FloatPrecisionComponent
{
public:
    PedalLampIndicator(const juce::String& name, juce::Image litImage, bool clickable, juce::Image unlitImage = {},
                       bool keepsProportions = false);
    std::function<void()> onClick = [] {};
    void setLit(bool shouldBeLit);
    bool isLit() const noexcept { return lit; }
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    // Where the picture lands, in the lamp's coordinates.
    juce::Rectangle<float> pictureArea() const;

private:
    skin::SkinPicture picture, unlitPicture;
    bool lit = false;
    bool keepsProportions;
};

// A rotary knob drawn from a film strip, with a value bubble (PopupLabelSlider) and the fine-tune keys.
class FilmStripKnob : public PopupLabelSlider
{
public:
    FilmStripKnob(const juce::String& name, std::shared_ptr<skin::FilmStrip> strip);
    int currentFrame() const;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // A ring shows focus that came from the keyboard, not from a click.
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

private:
    std::shared_ptr<skin::FilmStrip> strip;
    bool showFocusRing = false;
};

// A gain fader: only its handle is drawn, over the slot in the skin.
class HorizontalFader : public PopupLabelSlider
{
public:
    HorizontalFader(const juce::String& name, juce::Image handle, juce::Image handleHover);
    juce::Rectangle<float> handleArea() const;
    void paint(juce::Graphics& g) override;
    // The bubble follows the handle: centred over the middle of its three-quarter width.
    void placeValueLabel() override;

private:
    skin::SkinPicture handlePicture, hoverPicture;
};

// One channel's bar in dB with rounded ends and a clip mark in its last margin; see setLevel for the
// ballistics.
class LevelMeter : public FloatPrecisionComponent
{
public:
    static constexpr int clipHoldUpdates = 60;
    static constexpr float decayPerUpdate = 0.95f;
    static constexpr float floorDb = -60.0f;

    LevelMeter() { setInterceptsMouseClicks(false, false); }

    // A new published peak (linear). Equal to the shown level: nothing. Higher: shown at once; lower:
    // the shown level decays by 5 %. At or above full scale the clip mark lights for 60 updates.
    void setLevel(float peak);
    float getLevel() const noexcept { return level; }
    bool isClipping() const noexcept { return clip; }
    // The filled share of the bar's length for a linear level: -60 dB and below empty, 0 dB 96 %,
    // +2.5 dB and above the whole length.
    static float barFraction(float linearLevel);
    void paint(juce::Graphics& g) override;

private:
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
    float level = 0.0f;
    bool clip = false;
    int clipHold = 0;
};

// The settings button that opens the main menu, with the products notification dot.
class MenuButton : public SVGToggleButton
{
public:
    explicit MenuButton(const tonedial::ProductInfo& product);
    void setNotificationDot(bool show);
    bool isNotificationDotShown() const noexcept { return showDot; }
    // The dot near the top-left corner: 0.18 of the button's height across, 0.7 of that in.
    juce::Rectangle<float> dotArea() const;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
    bool showDot = false;
};

// A small rotary knob drawn by its look-and-feel (the pan and reverb knobs). Its bubble's offset from
// the knob's top goes downwards: y + bubbleYRatio × h − gap − bubble height.
class GenericKnob : public PopupLabelSlider
{
public:
    float bubbleXRatio = 0.53f;
    float bubbleYRatio = 0.12f;
    void placeValueLabel() override;
};

// The pan knob: a ring, a pointer dot and an arc from the centre to the pointer.
class SwivetteLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SwivetteLookAndFeel();
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                          float endAngle, juce::Slider& slider) override;
};

// A popup with one message and an "OK" button.
class UnidialInfoPopupWindow : public TWPopupWindow
{
public:
    UnidialInfoPopupWindow(const tonedial::ProductInfo& product, const juce::String& message);
    void setMessage(const juce::String& message) { messageLabel.setText(message, juce::dontSendNotification); }
    juce::String getMessage() const { return messageLabel.getText(); }
    void placeComponents() override;

private:
    SolvaneCentredLabel messageLabel{"messageLabel", juce::String()};
    TWPopupButton okButton;
    std::shared_ptr<TWFonts> fonts;
};
