/*
 * Implements the face's controls: picture buttons, lamps, film-strip knobs, a fader, a level meter
 * and a small message window. Picture-based controls hand their images to SkinPicture or
 * FilmStrip, with the control itself as the owner to repaint, and choose in their paint method
 * which picture fits the current state. Setters store a value and ask for a repaint, and several
 * skip this when nothing changed. Knobs and the fader compute their positions from the slider's
 * proportion, so a skewed range is drawn correctly too. Value bubbles are placed by adding the
 * control's own position, that is, in its parent's coordinates.
 */
#include "editor/face/SkinWidgets.h"

#include "ui/style/SharedRecord.h"
#include "ui/widgets/FineTune.h"

#include <cmath>

std::shared_ptr<TonedialColors> getSharedTonedialColors()
{
    return sharedRecord<TonedialColors>();
}

SkinImage::SkinImage(const juce::String& name, juce::Image image) : FloatPrecisionComponent(name)
{
    picture.setImage(*this, std::move(image));
    // The image is decoration: clicks pass through to whatever lies behind it.
    setInterceptsMouseClicks(false, false);
}

void SkinImage::setOpacity(float newOpacity)
{
    if (newOpacity == opacity)
        return;
    opacity = newOpacity;
    repaint();
}

void SkinImage::paint(juce::Graphics& g)
{
    picture.draw(g, getFloatBounds(), opacity);
}

// Dragging works like a lever: the upper half means on, the lower half off. In a button 40 high, y
// 19 switches it on and y 20 switches it off. JUCE notifies listeners only when the state changes,
// so moving within one half sends nothing more.
void SkinToggleButton::mouseDrag(const juce::MouseEvent& e)
{
    if (!e.mouseWasDraggedSinceMouseDown() || !isEnabled())
        return;
    const auto area = getFloatBounds();
    setToggleState(area.getY() + 0.5f * area.getHeight() > static_cast<float>(e.y), juce::sendNotification);
}

// A plain click goes to the base class. After a drag the base class is skipped, since its release
// handling could count as a click and undo the state the drag has set.
void SkinToggleButton::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mouseWasDraggedSinceMouseDown())
    {
        FloatPrecisionToggleButton::mouseUp(e);
        return;
    }
    // The press left the button down; the drag already did what the release would.
    setState(isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

ImageToggleButton::ImageToggleButton(const juce::String& name, juce::Image onImage, juce::Image offImage)
{
    setName(name);
    setClickingTogglesState(true);
    onPicture.setImage(*this, std::move(onImage));
    offPicture.setImage(*this, std::move(offImage));
}

// Only the toggle state selects the picture; hover and press look the same.
void ImageToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    (getToggleState() ? onPicture : offPicture).draw(g, getFloatBounds());
}

PanelSwitchButton::PanelSwitchButton(const juce::String& name, juce::Image normal, juce::Image hover)
{
    setName(name);
    normalPicture.setImage(*this, std::move(normal));
    hoverPicture.setImage(*this, std::move(hover));
}

void PanelSwitchButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    (highlighted ? hoverPicture : normalPicture).draw(g, getFloatBounds());
}

FadeableBypassButton::FadeableBypassButton(juce::Image on, juce::Image off, juce::Image onUnlit)
{
    setName("Power");
    setClickingTogglesState(true);
    onPicture.setImage(*this, std::move(on));
    offPicture.setImage(*this, std::move(off));
    onUnlitPicture.setImage(*this, std::move(onUnlit));
}

void FadeableBypassButton::setFadeAlpha(float alpha)
{
    // Clamped before the comparison, so 1.2 arriving when the value is already 1 causes no
    // repaint.
    alpha = juce::jlimit(0.0f, 1.0f, alpha);
    if (alpha == fadeAlpha)
        return;
    fadeAlpha = alpha;
    repaint();
}

// Scales the size but keeps the top-left corner, so a scale other than 1 grows or shrinks the
// picture to the right and downwards.
juce::Rectangle<float> FadeableBypassButton::pictureArea() const
{
    const auto b = getFloatBounds();
    return b.withSize(b.getWidth() * pictureScale, b.getHeight() * pictureScale);
}

// The fade shows only while the button is on. The unlit picture is drawn at full opacity and the
// lit one over it at fadeAlpha: at 0.25 a quarter of the light shows, at 1 the unlit picture is
// left out, and at 0 SkinPicture skips the lit one.
void FadeableBypassButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto area = pictureArea();
    if (!getToggleState())
    {
        offPicture.draw(g, area);
        return;
    }
    if (fadeAlpha < 1.0f)
        onUnlitPicture.draw(g, area);
    onPicture.draw(g, area, fadeAlpha);
}

PedalLampIndicator::PedalLampIndicator(const juce::String& name, juce::Image litImage, bool clickable,
                                       juce::Image unlitImage, bool keepsPictureProportions)
    : FloatPrecisionComponent(name), keepsProportions(keepsPictureProportions)
{
    picture.setImage(*this, std::move(litImage));
    // The unlit picture is optional; without it the lamp draws nothing while it is off.
    if (unlitImage.isValid())
        unlitPicture.setImage(*this, std::move(unlitImage));
    // A lamp that is not clickable lets the mouse through to the component behind it, so its
    // mouseDown does not run for clicks.
    setInterceptsMouseClicks(clickable, false);
}

// The lit picture's proportions serve both states, so the lamp does not shift when it switches. A
// 100 by 50 picture in a 60 by 60 area is drawn 60 by 30, starting 15 below the top.
juce::Rectangle<float> PedalLampIndicator::pictureArea() const
{
    const auto b = getFloatBounds();
    const auto& source = picture.getSource();
    if (!keepsProportions || !source.isValid())
        return b;
    return juce::RectanglePlacement(juce::RectanglePlacement::centred).appliedTo(source.getBounds().toFloat(), b);
}

void PedalLampIndicator::setLit(bool shouldBeLit)
{
    if (lit == shouldBeLit)
        return;
    lit = shouldBeLit;
    repaint();
}

void PedalLampIndicator::paint(juce::Graphics& g)
{
    auto& shown = lit ? picture : unlitPicture;
    if (shown.isValid())
        shown.draw(g, pictureArea());
}

// Acts on the press, not on the release.
void PedalLampIndicator::mouseDown(const juce::MouseEvent&)
{
    onClick();
}

FilmStripKnob::FilmStripKnob(const juce::String& name, std::shared_ptr<skin::FilmStrip> frames)
    : strip(std::move(frames))
{
    setName(name);
    setTitle(name);
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setWantsKeyboardFocus(true);
    // Nothing in paint depends on hover or press, so repainting on mouse activity would be wasted
    // work.
    setRepaintsOnMouseActivity(false);
}

int FilmStripKnob::currentFrame() const
{
    // JUCE's proportion lookup is not const, though it changes nothing.
    const double proportion = const_cast<FilmStripKnob*>(this)->valueToProportionOfLength(getValue());
    // The skin draws the frame floor(proportion x last frame) exactly on each printed mark, so the frame
    // is truncated, not rounded; the tolerance keeps a proportion held just below a whole frame on it.
    constexpr double frameTolerance = 1e-4;
    // With 101 frames, a proportion of 0.29 gives 28.999999999999996 in doubles, which would
    // truncate to 28; the tolerance makes it 29. A proportion of 1 gives 100, the last frame.
    return static_cast<int>(proportion * (strip->getNumFrames() - 1) + frameTolerance);
}

void FilmStripKnob::paint(juce::Graphics& g)
{
    strip->draw(g, *this, currentFrame(), getFloatBounds());
    if (showFocusRing)
    {
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        // The ring is inset by 8 percent of the width on each side: a knob 100 wide gets a ring 84
        // wide.
        g.drawEllipse(getFloatBounds().reduced(getFloatBounds().getWidth() * 0.08f), 1.5f);
    }
}

void FilmStripKnob::focusGained(FocusChangeType cause)
{
    // The ring is meant for keyboard users, so focus that came from a mouse click does not show
    // it.
    showFocusRing = cause != focusChangedByMouseClick;
    repaint();
}

void FilmStripKnob::focusLost(FocusChangeType)
{
    showFocusRing = false;
    repaint();
}

bool FilmStripKnob::keyPressed(const juce::KeyPress& key)
{
    // Fine-tune keys are tried first; the slider's own key handling runs only if the key was not
    // used there.
    return handleFineTuneKey(*this, key) || PopupLabelSlider::keyPressed(key);
}

HorizontalFader::HorizontalFader(const juce::String& name, juce::Image handle, juce::Image handleHover)
{
    setName(name);
    setTitle(name);
    setWantsKeyboardFocus(true);
    handlePicture.setImage(*this, std::move(handle));
    hoverPicture.setImage(*this, std::move(handleHover));
}

// The handle is a square as high as the fader, and its travel is shortened by its side so that it
// stays inside at both ends. At 200 by 20 the travel is 180, so the middle value puts the handle
// at x 90 with its centre at 100.
juce::Rectangle<float> HorizontalFader::handleArea() const
{
    const auto b = getFloatBounds();
    const float side = b.getHeight();
    const float travel = b.getWidth() - side;
    const float x = b.getX() + travel * static_cast<float>(
                                            const_cast<HorizontalFader*>(this)->valueToProportionOfLength(getValue()));
    return {x, b.getY(), side, side};
}

void HorizontalFader::placeValueLabel()
{
    auto* bubble = getValueLabel();
    if (bubble == nullptr)
        return;
    const auto b = getFloatBounds();
    const float p = static_cast<float>(valueToProportionOfLength(getValue()));
    const float hw = 0.75f * b.getHeight(), bw = bubble->labelWidth, bh = bubble->labelHeight;
    const float x = static_cast<float>(getX()) + (b.getX() + p * (b.getWidth() - hw) + hw / 2.0f) +
                    anchorX * b.getWidth() - bw / 2.0f;
    // The bubble's bottom edge ends the gap above the fader's top, moved by anchorY times the
    // height. With the fader at y 100, anchorY 0, a gap of 4 and a label 16 high, y is 80.
    const float y = static_cast<float>(getY()) - anchorY * b.getHeight() - bubble->gap - bh;
    bubble->setBoundsFloat(x, y, bw, bh);
}

void HorizontalFader::paint(juce::Graphics& g)
{
    (isMouseOverOrDragging() || hasKeyboardFocus(false) ? hoverPicture : handlePicture).draw(g, handleArea());
}

void LevelMeter::setLevel(float peak)
{
    if (peak == level)
        return;
    // A rise shows at once, while a fall is one multiplication per call, so the speed of the fall
    // depends on how often this is called.
    level = peak > level ? peak : level * decayPerUpdate;
    // True from a linear peak of 1.0, which is 0 dB. The test for a positive peak comes first
    // because the logarithm of zero is not finite.
    if (peak > 0.0f && std::max(20.0f * std::log10(peak), -100.0f) >= 0.0f)
    {
        clipHold = clipHoldUpdates;
        clip = true;
    }
    // The call that sees the clip already uses up one count. With a hold of 3 it leaves 2, the
    // next two counted calls leave 1 and 0, and the one after them clears the mark. A new clip
    // restarts the count.
    if (clipHold > 0)
        --clipHold;
    else
        clip = false;
    repaint();
}

// Maps floorDb to 0 and 0 dB to 0.96, leaving a little room for levels above full scale. With a
// floor of -60, for example, -30 dB gives 0.48 and the bar is full at +2.5 dB. floorDb must be
// negative, since it is the divisor.
float LevelMeter::barFraction(float linearLevel)
{
    const float db = linearLevel > 0.0f ? std::max(20.0f * std::log10(linearLevel), -100.0f) : -100.0f;
    return juce::jlimit(0.0f, 1.0f, (db - floorDb) * 0.96f / -floorDb);
}

void LevelMeter::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float corner = 0.25f * b.getHeight();
    // The bar leaves the last margin of the width to the clip mark.
    const float margin = 0.04f * b.getWidth(), length = b.getWidth() - margin - 1.3f * margin;
    const float filled = barFraction(level) * length;
    g.setColour(colours->meterBackground);
    g.fillRoundedRectangle(b.getX(), b.getY(), length, b.getHeight(), corner);
    g.setColour(colours->meterFill);
    g.fillRoundedRectangle(b.getX(), b.getY(), filled, b.getHeight(), corner);
    if (clip)
    {
        // The component's bounds cut it at the right edge: it shows in the last margin only.
        g.setColour(colours->clipMark);
        g.fillRoundedRectangle(b.getWidth() - margin, b.getY(), filled, b.getHeight(), corner);
    }
}

MenuButton::MenuButton(const tonedial::ProductInfo& product)
    : SVGToggleButton(product, "Menu", "SettingsOff_svg", "SettingsHover_svg")
{
}

void MenuButton::setNotificationDot(bool show)
{
    showDot = show;
    repaint();
}

// The dot sits near the top-left corner and scales with the height: a button 50 high gets a dot 9
// across, 6.3 in from both edges.
juce::Rectangle<float> MenuButton::dotArea() const
{
    const auto b = getFloatBounds();
    const float d = 0.18f * b.getHeight();
    return {b.getX() + 0.7f * d, b.getY() + 0.7f * d, d, d};
}

void MenuButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The icon is drawn first so that the dot lies on top of it.
    SVGToggleButton::paintButton(g, highlighted, down);
    if (!showDot)
        return;
    g.setColour(colours->notificationDot);
    g.fillEllipse(dotArea());
}

void GenericKnob::placeValueLabel()
{
    auto* bubble = getValueLabel();
    if (bubble == nullptr)
        return;
    const auto b = getFloatBounds();
    const float w = bubble->labelWidth, h = bubble->labelHeight;
    // Centres the bubble on bubbleXRatio of the width and puts its bottom edge the gap above
    // bubbleYRatio of the height.
    bubble->setBoundsFloat(static_cast<float>(getX()) + bubbleXRatio * b.getWidth() - w / 2,
                           static_cast<float>(getY()) + bubbleYRatio * b.getHeight() - bubble->gap - h, w, h);
}

SwivetteLookAndFeel::SwivetteLookAndFeel()
{
    // A local record is enough, since setColour stores its own copies of the colours.
    const TonedialColors palette;
    setColour(juce::Slider::thumbColourId, palette.knobPointer);
    setColour(juce::Slider::rotarySliderFillColourId, palette.knobPointer);
    setColour(juce::Slider::rotarySliderOutlineColourId, palette.labelText);
}

void SwivetteLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float startAngle, float endAngle, juce::Slider& slider)
{
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    // The 5 pixels leave room for the ring and the arc outside r0. For a 60 by 60 knob r0 is 25,
    // the ring has radius 26.5 and the arc 29 with a stroke of 1, so it reaches 29.5 of the 30
    // available.
    const float r0 = static_cast<float>(std::min(width / 2, height / 2)) - 5.0f;
    const float cx = static_cast<float>(x) + 0.5f * static_cast<float>(width);
    const float cy = static_cast<float>(y) + 0.5f * static_cast<float>(height);
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    const float centreAngle = startAngle + 0.5f * (endAngle - startAngle);
    const float ring = r0 + 1.5f;
    g.setColour(slider.findColour(juce::Slider::rotarySliderOutlineColourId));
    g.drawEllipse(cx - ring, cy - ring, 2.0f * ring, 2.0f * ring, std::max(1.2f, 0.04f * r0));
    const auto pointer = slider.isMouseOverOrDragging() || slider.hasKeyboardFocus(false)
                             ? slider.findColour(juce::Slider::thumbColourId)
                             : slider.findColour(juce::Slider::rotarySliderOutlineColourId);
    g.setColour(pointer);
    // Keeps the dot inside the ring with a gap of a tenth of r0. With r0 at 25 the dot's radius is
    // 6.25 and its centre is 17.75 out, so it ends at 24, which is 2.5 short of the ring.
    const float rd = 0.25f * r0, dist = ring - 0.25f * r0 - 0.1f * r0;
    // JUCE measures rotary angles clockwise from the top, while cosine and sine start at the
    // right, hence the quarter turn taken off. Angle 0 then points straight up.
    g.fillEllipse(cx + dist * std::cos(angle - halfPi) - rd, cy + dist * std::sin(angle - halfPi) - rd, 2 * rd, 2 * rd);
    // The arc runs from the pointer to the middle of the range, showing how far the value is from
    // the centre, so at exactly 0.5 there is nothing to draw. It takes the pointer's colour, which
    // is still set.
    if (sliderPos != 0.5f)
    {
        juce::Path arc;
        arc.addCentredArc(cx, cy, r0 + 4.0f, r0 + 4.0f, 0.0f, angle, centreAngle, true);
        g.strokePath(arc, juce::PathStrokeType(std::max(1.0f, 0.035f * r0)));
    }
}

UnidialInfoPopupWindow::UnidialInfoPopupWindow(const tonedial::ProductInfo& info, const juce::String& message)
    : TWPopupWindow(info), okButton(info, "OK", TWPopupButton::Style::neutral), fonts(getSharedTWFonts(info))
{
    setName("InfoPopup");
    setShowLogo(false);
    getQuitButton().setVisible(false); // the message closes only through its "OK" button
    messageLabel.setText(message, juce::dontSendNotification);
    addAndMakeVisible(messageLabel);
    addAndMakeVisible(okButton);
    // Capturing this is sound because the button is a member and its callback ends with the
    // window.
    okButton.onClick = [this] { closeFromUser(); };
}

void UnidialInfoPopupWindow::placeComponents()
{
    // The message centred at 0.3 of the panel's height in a line 0.12 of it high, the button at 0.7.
    const auto p = getFloatBounds().reduced(getMargin());
    const float u = getUnit();
    messageLabel.setCentredWithFont(p.getCentreX(), p.getY() + 0.3f * p.getHeight(), p.getWidth(),
                                    0.12f * p.getHeight(), fonts->medium);
    // Taking off half the button's width and height centres it on the given point. With a unit of
    // 20 it is 100 by 20.
    okButton.setBoundsFloat(p.getCentreX() - 2.5f * u, p.getY() + 0.7f * p.getHeight() - 0.5f * u, 5.0f * u, u);
}
