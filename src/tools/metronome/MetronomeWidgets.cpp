/*
 * Paints the metronome's widgets and turns mouse gestures into calls of their std::function
 * members. Geometry is worked out from the float bounds, partly in resized() and kept for
 * painting, and hover and press colours are picked by stateColour() from the shared
 * MetronomeColors record. In MetronomeVerticalTextSlider data flows both ways: attachValueLabel()
 * ties it to a label, so that drags reach the text and typed text reaches the value. The dots
 * component owns a fixed set of dots, shows as many as asked and lights the one at currentBeat.
 */
#include "tools/metronome/MetronomeWidgets.h"

#include "ui/style/AssetLoaders.h"
#include "ui/style/TWComponentNames.h"

namespace
{
// Pressed wins over hover, since a button held down under the pointer is both.
juce::Colour stateColour(bool highlighted, bool down, juce::Colour normal, juce::Colour hover, juce::Colour pressed)
{
    return down ? pressed : highlighted ? hover : normal;
}
} // namespace

// The range is set before the value because juce::Slider clamps a value to the range it has at
// that moment. An interval of 0.0 sets no step, so the value may carry a fraction, which the label
// text cuts off: 120.9 shows as 120.
MetronomeVerticalTextSlider::MetronomeVerticalTextSlider(int minimum, int maximum, int initial, int digits)
    : minValue(minimum), maxValue(maximum), defaultValue(initial), maxDigits(digits)
{
    setRange(minimum, maximum, 0.0);
    setValue(initial, juce::sendNotificationAsync);
}

// Takes over the slider's onValueChange and mouse callbacks and the label's onTextChange, so an
// owner that wants to hear of changes uses onNewValue. The callbacks hold the raw label pointer,
// so the label must live as long as they can be called; the colours are kept alive by the
// shared_ptr copies.
void MetronomeVerticalTextSlider::attachValueLabel(SolvaneLabel* label, std::shared_ptr<MetronomeColors> colours)
{
    onDoubleClick = [this, label, colours]
    {
        if (!isEnabled())
            return;
        label->showEditor();
        if (auto* editor = label->getCurrentTextEditor())
        {
            editor->setJustification(juce::Justification::centred);
            // Limits the number of digits, not the value: three digits still admit 999 in a range
            // that ends at 300, and onTextChange clamps it.
            editor->setInputRestrictions(maxDigits, "0123456789");
            editor->setColour(juce::TextEditor::textColourId, colours->valueText);
        }
    };
    onValueChange = [this, label]
    {
        // Set without notification, or the label would call onTextChange and send the value back
        // to the slider. The text is up to date before onNewValue runs.
        label->setText(juce::String((int)getValue()), juce::dontSendNotification);
        onNewValue();
    };
    label->onTextChange = [this, label, colours]
    {
        // In a range of 40 to 300, a typed 999 becomes 300 and an empty text becomes 40.
        const int v = juce::jlimit(minValue, maxValue, label->getText().getIntValue());
        setValue(v, juce::sendNotificationAsync);
        // Needed because juce::Slider reports no change when the value stays the same: at 300, a
        // typed 999 would otherwise remain on the label.
        label->setText(juce::String(v), juce::dontSendNotification);
        label->setColour(juce::Label::textColourId, colours->valueText);
    };
    const auto paintLabel = [this, label](juce::Colour colour)
    {
        // While the slider is disabled, the label keeps the colour it has, whatever the mouse
        // does.
        if (isEnabled())
            label->setColour(juce::Label::textColourId, colour);
    };
    onMouseEnter = [paintLabel, colours] { paintLabel(colours->valueTextHover); };
    onMouseExit = [paintLabel, colours] { paintLabel(colours->valueText); };
    onMouseUp = [paintLabel, colours] { paintLabel(colours->valueText); };
    onMouseDown = [paintLabel, colours] { paintLabel(colours->valueTextDown); };
    // Fills the label at once, without waiting for a first change of value.
    label->setText(juce::String((int)getValue()), juce::dontSendNotification);
}

void MetronomeVerticalTextSlider::mouseEnter(const juce::MouseEvent& e)
{
    onMouseEnter();
    juce::Slider::mouseEnter(e);
}

void MetronomeVerticalTextSlider::mouseExit(const juce::MouseEvent& e)
{
    // A drag that leaves the surface keeps the pressed colour; the release in mouseUp() then
    // restores the normal one.
    if (!isMouseOverOrDragging())
        onMouseExit();
    juce::Slider::mouseExit(e);
}

void MetronomeVerticalTextSlider::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        onMouseDown();
    FloatPrecisionSlider::mouseDown(e);
}

void MetronomeVerticalTextSlider::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        onMouseUp();
    FloatPrecisionSlider::mouseUp(e);
}

// The base handler is not called, so juce::Slider's own double-click reset to a default value
// cannot interfere with typing.
void MetronomeVerticalTextSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        onDoubleClick();
}

// ---------------------------------------------------------------------------------------------------

void MetronomeClickIndicator::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getFloatBounds();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // s is the line width; d1, d2 and d3 are the diameters of the accent ring, the lit disc and
    // the plain ring. With w = 100 they are 4, 86, 70 and 54. The centre lies half of d1 plus half
    // a line above the bottom edge, so the accent ring just touches that edge and the space above
    // is left for the chevron.
    const float s = 0.04f * w, d1 = w - s - 0.1f * w, d2 = d1 - 4 * s, d3 = d2 - 4 * s;
    const juce::Point<float> centre(x + 0.5f * w, y + h - 0.5f * d1 - 0.5f * s);
    const auto circle = [&](float d) { return juce::Rectangle<float>(d, d).withCentre(centre); };

    const auto current =
        stateColour(highlighted, down, colours->accentMark, colours->accentMarkHover, colours->accentMarkDown);
    if (isAccented)
    {
        const float x1 = x + 0.4f * w, cy = y + 0.13f * h;
        juce::Path chevron;
        chevron.startNewSubPath(x1, cy - 0.1f * h);
        chevron.lineTo(x1 + 0.2f * w, cy);
        chevron.lineTo(x1, cy + 0.1f * h);
        g.setColour(current);
        g.strokePath(chevron,
                     juce::PathStrokeType(0.03f * h, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.drawEllipse(circle(d1), s);
    }
    // The disc replaces the plain ring, which is smaller and would otherwise be drawn on top of
    // it.
    if (isLit)
    {
        g.setColour(colours->lit);
        g.fillEllipse(circle(d2));
        return;
    }
    // On an accented dot the chevron and outer ring already show hover and press, so the inner
    // ring keeps one colour.
    g.setColour(isAccented
                    ? colours->dotRing
                    : stateColour(highlighted, down, colours->dotRing, colours->dotRingHover, colours->dotRingDown));
    g.drawEllipse(circle(d3), s);
}

// Creates all maxDots dots once, hidden; a change of count only shows, hides and moves them, so
// references from dot() stay valid. Dot 0 starts accented. The click callbacks capture this, which
// owns the dots.
MetronomePopupDotsComponent::MetronomePopupDotsComponent()
{
    auto names = getSharedTWComponentNames();
    for (int i = 0; i < maxDots; ++i)
    {
        dots[(size_t)i] = std::make_unique<MetronomeClickIndicator>(i == 0);
        auto& d = *dots[(size_t)i];
        const auto suffix = " " + juce::String(i);
        d.setName(names->accent.name + suffix);
        d.setDescription(names->accent.description + suffix);
        d.setHelpText(names->accent.helpText + suffix);
        d.onClick = [this, i] { onDotClicked(i); };
        addChildComponent(d);
    }
    setNumberOfDots(7);
}

// Counts outside 2 to 13 are clamped, so 1 gives 2 dots. currentBeat is left alone here;
// highlightCurrentBeat() brings it back into range.
void MetronomePopupDotsComponent::setNumberOfDots(int n)
{
    numberOfDots = juce::jlimit(minDots, maxDots, n);
    for (int i = 0; i < maxDots; ++i)
        dots[(size_t)i]->setVisible(i < numberOfDots);
    layoutDots();
}

void MetronomePopupDotsComponent::highlightCurrentBeat()
{
    // The wrap is stored in the member: with 4 dots, a beat of 4 becomes 0. A negative beat
    // matches no dot and leaves them all dark.
    if (currentBeat >= numberOfDots)
        currentBeat = 0;
    // Covers the hidden dots too, so that one shown again later is not still lit.
    for (int i = 0; i < maxDots; ++i)
    {
        dots[(size_t)i]->isLit = i == currentBeat;
        dots[(size_t)i]->repaint();
    }
    repaint();
}

void MetronomePopupDotsComponent::resized()
{
    const auto b = getFloatBounds();
    // These four values depend on the size alone and must be set before layoutDots() reads them.
    // For 1000 by 100, cellHeight is 95, dotWidth 64.6 and gap (1000 - 839.8) / 12, about 13.35.
    // If the width is less than 13 dot widths, the gap turns negative and the dots overlap.
    cellHeight = 0.95f * b.getHeight();
    dotWidth = 0.68f * cellHeight;
    top = b.getY() + 0.5f * b.getHeight() - 0.5f * cellHeight;
    gap = (b.getWidth() - maxDots * dotWidth) / (maxDots - 1);
    layoutDots();
}

void MetronomePopupDotsComponent::layoutDots()
{
    const auto b = getFloatBounds();
    // At 1000 by 100, 4 dots take 258.4 plus 40.05 for three gaps, which puts start at about
    // 350.8; with 13 dots start is the left edge.
    const float n = (float)numberOfDots;
    // The spacing of thirteen dots across the width; fewer dots are centred with it.
    const float start = b.getX() + 0.5f * b.getWidth() - 0.5f * n * dotWidth - 0.5f * (n - 1) * gap;
    for (int i = 0; i < numberOfDots; ++i)
        dots[(size_t)i]->setBoundsFloat(start + (float)i * (dotWidth + gap), top, dotWidth, cellHeight);
}

// ---------------------------------------------------------------------------------------------------

void MetronomeSignButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getFloatBounds();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    switch (sign)
    {
    case Sign::play:
    {
        constexpr float halfHeightOfSide = 0.3464f; // a side of 0.4 h times sin 60 degrees
        g.setColour(stateColour(highlighted, down, colours->playSign, colours->playSignHover, colours->playSignDown));
        juce::Path triangle;
        // Sizes follow the height and only the centring follows the width, so a wider button keeps
        // the triangle's shape. At 100 by 100 it spans about 32.7 to 67.3 across and 30 to 70
        // down.
        triangle.addTriangle(x + 0.5f * (w - halfHeightOfSide * h), y + 0.3f * h, x + 0.5f * (w - halfHeightOfSide * h),
                             y + 0.7f * h, x + 0.5f * (w + halfHeightOfSide * h), y + 0.5f * h);
        g.fillPath(triangle);
        break;
    }
    case Sign::pause:
        g.setColour(stateColour(highlighted, down, colours->playSign, colours->playSignHover, colours->playSignDown));
        // The bars' centres follow the width, their thickness the height: at 100 by 100 they cover
        // 30 to 40 and 60 to 70.
        for (float centre : {0.35f, 0.65f})
            g.fillRect(x + centre * w - 0.05f * h, y + 0.3f * h, 0.1f * h, 0.4f * h);
        break;
    case Sign::plus:
    case Sign::minus:
        // Only plus and minus have a disabled look; play and pause are drawn the same either way.
        g.setColour(!isEnabled()
                        ? colours->signDisabled
                        : stateColour(highlighted, down, colours->sign, colours->signHover, colours->signDown));
        g.fillRect(juce::Rectangle<float>(0.4f * h, 0.06f * h).withCentre(b.getCentre()));
        if (sign == Sign::plus)
            g.fillRect(juce::Rectangle<float>(0.06f * h, 0.4f * h).withCentre(b.getCentre()));
        break;
    }
}

void MetronomeTapTempoButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getFloatBounds();
    g.setColour(stateColour(highlighted, down, colours->tapFill, colours->tapFillHover, colours->tapFillDown));
    g.fillRoundedRectangle(b, 0.06f * b.getHeight());
    g.setColour(colours->tapText);
    // withHeight() returns a copy, so the shared font keeps its own height.
    g.setFont(fonts->textFont.withHeight(0.59f * b.getHeight()));
    g.drawText("TAP TEMPO", b, juce::Justification::centred, true);
}

// Keeps a reference to the product, which must outlive the button because updateImage() loads from
// its assets each time. The hover frame is loaded once.
MetronomePopupCircleTextButton::MetronomePopupCircleTextButton(const tonedial::ProductInfo& productInfo,
                                                               Kind buttonKind)
    : product(productInfo), kind(buttonKind), frameImage(getAssetDrawable(productInfo, "button_hover_svg"))
{
    updateImage();
}

// States past the listed ones fall to the last icon, so a note state of 3 gives the triplet. The
// trainer lights up by either iconState or isOn, the volume by isOn alone.
const char* MetronomePopupCircleTextButton::iconName() const
{
    switch (kind)
    {
    case Kind::note:
        return iconState == 0   ? "note_quarter_svg"
               : iconState == 1 ? "note_eight_svg"
               : iconState == 2 ? "note_sixteenth_svg"
                                : "note_triplet_svg";
    case Kind::sound:
        return iconState == 0 ? "sound_1_button_svg" : iconState == 1 ? "sound_2_button_svg" : "sound_3_button_svg";
    case Kind::trainer:
        return iconState != 0 || isOn ? "speed_trainer_button_on_svg" : "speed_trainer_button_svg";
    case Kind::volume:
        return isOn ? "volume_button_on_svg" : "volume_button_svg";
    }
    return "";
}

void MetronomePopupCircleTextButton::updateImage()
{
    iconImage = getAssetDrawable(product, iconName());
    repaint();
}

void MetronomePopupCircleTextButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    if (iconImage != nullptr)
        iconImage->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::centred, 1.0f);
    if ((highlighted || down) && frameImage != nullptr)
        frameImage->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::centred, 1.0f);
}

MetronomeBpmHorizontalSlider::MetronomeBpmHorizontalSlider(const tonedial::ProductInfo& product)
    : handle(getAssetImage(product, "FaderHandle_metronome_png")),
      hoverHandle(getAssetImage(product, "FaderHandle_metronome_hover_png"))
{
}

void MetronomeBpmHorizontalSlider::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // The track is centred at 0.35 h. The grey bar lies 0.35 t lower than the black one drawn over
    // it, so it shows mainly as a rim below: at h = 100 the black covers 31.75 to 38.25 and the
    // grey reaches about 40.5.
    const float t = 0.065f * h, ty = y + 0.35f * h - 0.5f * t;
    g.setColour(colours->trackEdge);
    g.fillRoundedRectangle(x, ty + 0.35f * t, w, t, 0.5f * t);
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(x + 0.175f * t, ty, w - 0.35f * t, t, 0.5f * t);
    const float p = (float)valueToProportionOfLength(getValue());
    const auto& picture = isMouseOverOrDragging() ? hoverHandle : handle;
    // The handle is a square of side h, so its travel is w - h and it stays inside the bounds: at
    // 300 by 40, half way puts it at 130 to 170.
    if (picture.isValid())
        g.drawImage(picture, {x + p * (w - h), y, h, h}, juce::RectanglePlacement::stretchToFit);
}

void MetronomePopupSlider::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    g.setColour(juce::Colours::white);
    g.fillRect(x, y + 0.45f * h, w, 0.1f * h);
    // The thumb's centre keeps half a side from both ends: at 200 by 20 the side is 11 and cx runs
    // from 5.5 to 194.5.
    const float side = 0.55f * h, p = (float)valueToProportionOfLength(getValue());
    const float cx = x + p * (w - side) + 0.5f * side, cy = y + 0.5f * h, height = 0.85f * side;
    juce::Path thumb;
    thumb.addTriangle(cx - side / 2, cy - height / 2, cx + side / 2, cy - height / 2, cx, cy + height / 2);
    g.fillPath(thumb);
}

void MetronomeTrainerTickToggleButton::resized()
{
    const auto b = getFloatBounds();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // The path is kept between resizes, so without clearing it each resize would add another tick.
    tick.clear();
    tick.startNewSubPath(x + 0.23f * h, y + 0.5f * h);
    tick.lineTo(x + 0.45f * w, y + 0.7f * h);
    tick.lineTo(x + w - 0.23f * h, y + 0.3f * h);
}

void MetronomeTrainerTickToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto b = getFloatBounds();
    const float thickness = 0.07f * b.getHeight();
    g.setColour(colours->lit);
    // A stroke is centred on its outline, so the box is reduced by half the thickness to stay
    // within the bounds.
    g.drawRoundedRectangle(b.reduced(thickness / 2), 0.05f * b.getHeight(), thickness);
    if (getToggleState())
        g.strokePath(tick,
                     juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

MetronomeAnimatedIconButton::MetronomeAnimatedIconButton(const tonedial::ProductInfo& product)
    : SVGToggleButton(product, "Metronome", "metronome_button_off_svg", "metronome_button_on_svg"),
      activeRightImage(getAssetDrawable(product, "metronome_active_right_svg"))
{
}

// A right press is kept from the base class, so it neither shows as pressed nor leads to onClick.
// onMousePressed follows either kind of press.
void MetronomeAnimatedIconButton::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        SVGToggleButton::mouseDown(e); // which leaves a Ctrl click alone
    onMousePressed();
}

void MetronomeAnimatedIconButton::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        onRightClick();
        return;
    }
    SVGToggleButton::mouseUp(e); // which leaves a Ctrl click alone
}

void MetronomeAnimatedIconButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getFloatBounds();
    // The picture is narrower than the button by s, and a swing to the right shifts it by that
    // much: at a width of 100 it covers 0 to 91, then 9 to 100.
    const float s = 0.09f * b.getWidth();
    const auto placement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
    juce::Drawable* picture = highlighted || down ? hoverDrawable.get() : normalDrawable.get();
    float x = b.getX();
    // While animating, the swing alone picks the picture, so hover and press make no difference.
    if (isAnimating)
    {
        picture = swingRight ? activeRightImage.get() : hoverDrawable.get();
        x = swingRight ? b.getX() + s : b.getX();
    }
    if (picture != nullptr)
        picture->drawWithin(g, {x, b.getY(), b.getWidth() - s, b.getHeight()}, placement, 1.0f);
}
