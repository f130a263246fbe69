/*
 * Draws and lays out the noise-gate page and ties its controls to the gate parameters. Of the two
 * switch boxes only On is attached to the enable parameter; its state change runs
 * refreshGateState, which switches the slider, its label and the meter together, while Off follows
 * through the radio group and the On box's callback. The slider paints just a thumb above the
 * level meter, which decays and holds its clip mark one pushPeak call at a time.
 */
#include "ui/settings/TWGateSettings.h"

#include <cmath>

namespace
{
constexpr int gateRadioGroup = 122;
constexpr float silenceDb = -100.0f;
constexpr float bubbleRingAlpha = 0.3f;
constexpr float bubbleFontScale = 0.5f; // of the bubble's height
} // namespace

void GateHorizontalSlider::paint(juce::Graphics& g)
{
    constexpr float thumbRatio = 0.55f, raise = 0.425f, depth = 0.85f;
    const auto b = getFloatBounds();
    const float s = thumbRatio * b.getHeight();
    const auto p = static_cast<float>(valueToProportionOfLength(getValue()));
    // The centre travels from half a thumb inside the left edge to half a thumb inside the right,
    // so the triangle is not cut off at the ends. At width 400 and height 50, s is 27.5 and the
    // centre runs from 13.75 to 386.25.
    const float cx = b.getX() + p * (b.getWidth() - s) + s / 2;
    const float top = b.getY() + b.getHeight() / 2 - raise * s;
    juce::Path thumb;
    thumb.addTriangle(cx - s / 2, top, cx + s / 2, top, cx, top + depth * s);
    g.setColour(isEnabled() ? colours->gateThumb : colours->gateThumbDisabled);
    g.fillPath(thumb);
}

void TWGateLevelMeter::pushPeak(float peak)
{
    // An inactive meter keeps its level, clip flag and hold count, and goes on from them when it
    // is active again.
    if (!active)
        return;
    level = peak > level ? peak : level * decayPerTick;
    if (juce::Decibels::gainToDecibels(peak, silenceDb) >= 0.0f)
    {
        clip = true;
        // A new clip restarts the hold. The count is 59 after the clipping tick and 0 after the
        // sixtieth; the sixty-first clears the flag.
        clipHold = clipHoldTicks;
    }
    // The clip box shows for clipHoldTicks ticks, the clipping one included.
    if (clipHold < 1)
    {
        clip = false;
        clipHold = 0;
    }
    else
        --clipHold;
    repaint();
}

float TWGateLevelMeter::barFraction(float linearLevel)
{
    constexpr float floorDb = -60.0f, fullBar = 0.96f;
    // Keeps zero away from log10. After the scaling below, -60 dB gives 0, -30 dB 0.48 and 0 dB
    // 0.96; the bar is full from +2.5 dB on.
    const float db = linearLevel > 0.0f ? juce::jmax(silenceDb, 20.0f * std::log10(linearLevel)) : silenceDb;
    return juce::jlimit(0.0f, 1.0f, (db - floorDb) * fullBar / -floorDb);
}

namespace
{
// Comes to 0.908; the clip box starts at 0.96, which leaves a gap of 0.052.
constexpr float barLengthRatio = 1.0f - 0.04f - 1.3f * 0.04f; // of the meter's width; the clip box follows
constexpr float glowStart = 0.17f, glowLength = 0.66f;        // of the bar length
} // namespace

void TWGateLevelMeter::paint(juce::Graphics& g)
{
    constexpr float cornerRatio = 0.25f, clipStart = 0.96f;
    const auto b = getFloatBounds();
    const float barLength = b.getWidth() * barLengthRatio;
    const float corner = cornerRatio * b.getHeight();
    if (showBackground)
    {
        g.setColour(active ? colours->gateMeterTrack : colours->gateMeterTrackInactive);
        g.fillRoundedRectangle(b.getX(), b.getY(), barLength, b.getHeight(), corner);
    }
    if (!active)
        return;
    g.setColour(colours->gateMeterLevel);
    g.fillRoundedRectangle(b.getX(), b.getY(), barFraction(level) * barLength, b.getHeight(), corner);
    if (clip)
    {
        g.setColour(colours->gateMeterClip);
        const float x = b.getX() + clipStart * b.getWidth();
        g.fillRoundedRectangle(x, b.getY(), b.getRight() - x, b.getHeight(), corner);
    }
    if (showGlow)
    {
        g.setGradientFill(glow);
        g.fillRect(b.getX() + glowStart * barLength, b.getY(), glowLength * barLength, b.getHeight());
    }
}

void TWGateLevelMeter::resized()
{
    constexpr float glowCentreRatio = 0.55f, glowAlpha = 0.65f;
    const auto b = getFloatBounds();
    const float barLength = b.getWidth() * barLengthRatio;
    const float y = b.getY() + glowCentreRatio * b.getHeight();
    // The gradient is radial, centred on the left end of the glow strip with its edge at the right
    // end. Both are transparent and the colour peaks halfway, at 0.17 + 0.33 = 0.5 of the bar, so
    // the glow fades to either side of the middle. Its points are fixed positions, so a new size
    // needs a new gradient.
    glow = juce::ColourGradient(colours->gateGlow.withAlpha(0.0f), b.getX() + glowStart * barLength, y,
                                colours->gateGlow.withAlpha(0.0f), b.getX() + (glowStart + glowLength) * barLength, y,
                                true);
    glow.addColour(0.5, colours->gateGlow.withAlpha(glowAlpha));
}

TWGateButtonTooltip::TWGateButtonTooltip(const tonedial::ProductInfo& product, const juce::String& tooltipText)
    : text(tooltipText), fonts(getSharedTWFonts(product))
{
}

void TWGateButtonTooltip::paint(juce::Graphics& g)
{
    constexpr float textRatio = 0.8f;
    g.setColour(colours->text);
    g.setFont(fonts->bold.withHeight(getFloatHeight() * textRatio));
    g.drawText(text, getFloatBounds(), juce::Justification::centred, true);
}

void TWGateDotButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float insetRatio = 0.15f;
    const auto b = getFloatBounds();
    g.setColour(down ? colours->gateDotPressed : highlighted ? colours->gateDotHover : colours->gateDot);
    g.fillEllipse(b.reduced(insetRatio * b.getHeight()));
}

void TWGateDotButton::mouseEnter(const juce::MouseEvent& e)
{
    if (tooltip != nullptr)
        tooltip->setVisible(true);
    FloatPrecisionTextButton::mouseEnter(e);
}

void TWGateDotButton::mouseExit(const juce::MouseEvent& e)
{
    if (tooltip != nullptr)
        tooltip->setVisible(false);
    FloatPrecisionTextButton::mouseExit(e);
}

TWGateSettingsComponent::TWGateSettingsComponent(const tonedial::ProductInfo& product,
                                                 juce::AudioProcessorValueTreeState& state)
    : fonts(getSharedTWFonts(product)),
      resetTooltip(product, "Reset gate"),
      valueLabel(product, getSharedTWColors()->text, juce::Colours::transparentBlack,
                 juce::Colours::black.withAlpha(bubbleRingAlpha), bubbleFontScale)
{
    // thresholdLabel is left out because refreshGateState colours it by the gate's state.
    for (auto* label : {&titleLabel, &gateLabel, &onLabel, &offLabel})
        label->setColour(juce::Label::textColourId, colours->text);
    names->gateOn.applyTo(onButton);
    names->gateOff.applyTo(offButton);
    names->gateThreshold.applyTo(thresholdSlider);
    names->gateReset.applyTo(resetButton);

    for (juce::Component* c : {static_cast<juce::Component*>(&titleLabel), static_cast<juce::Component*>(&gateLabel),
                               static_cast<juce::Component*>(&onLabel), static_cast<juce::Component*>(&offLabel),
                               static_cast<juce::Component*>(&onButton), static_cast<juce::Component*>(&offButton)})
        addAndMakeVisible(*c);

    if (state.getParameter(enableParameterId) != nullptr)
    {
        enableAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, enableParameterId, onButton);
        // A radio group only switches the other buttons off when one goes on. A click on Off thus
        // clears On and reaches the parameter through the attachment, but a host that turns the
        // gate off would leave both boxes empty without the callback below.
        onButton.setRadioGroupId(gateRadioGroup);
        offButton.setRadioGroupId(gateRadioGroup);
        // Keeps exactly one box on, whether the user or the host switched the gate.
        onButton.onStateChange = [this]
        {
            refreshGateState();
            if (!onButton.getToggleState())
                offButton.setToggleState(true, juce::dontSendNotification);
        };
        // getValue is normalised to 0..1. The attachment sets only the On box, so a gate that
        // starts off needs Off ticked here.
        const bool on = state.getParameter(enableParameterId)->getValue() > 0.5f;
        (on ? onButton : offButton).setToggleState(true, juce::dontSendNotification);
    }

    addAndMakeVisible(thresholdLabel);
    levelMeter.showGlow = true;
    addAndMakeVisible(levelMeter);
    // Added after the meter so that the thumb lies in front of it.
    addAndMakeVisible(thresholdSlider);
    if (state.getParameter(thresholdParameterId) != nullptr)
        thresholdAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
            state, thresholdParameterId, thresholdSlider);

    addChildComponent(valueLabel);
    thresholdSlider.setValueLabel(&valueLabel);

    addAndMakeVisible(resetButton);
    addChildComponent(resetTooltip);
    resetButton.setTooltipComponent(&resetTooltip);
    // The slider attachment sets the double-click value to the parameter's default. The
    // notification is what carries the new value on to the parameter.
    resetButton.onClick = [this]
    { thresholdSlider.setValue(thresholdSlider.getDoubleClickReturnValue(), juce::sendNotificationAsync); };
    // The attachment's first update came before the callback was installed, so the starting state
    // is applied here.
    refreshGateState();
}

TWGateSettingsComponent::~TWGateSettingsComponent()
{
    // Attachments listen to both parameter and control, so the state passed to the constructor has
    // to outlive the page.
    thresholdAttachment.reset();
    enableAttachment.reset();
}

void TWGateSettingsComponent::refreshGateState()
{
    const bool on = onButton.getToggleState();
    thresholdLabel.setColour(juce::Label::textColourId, on ? colours->text : colours->textInactive);
    thresholdSlider.setEnabled(on);
    levelMeter.active = on;
    levelMeter.repaint();
}

void TWGateSettingsComponent::paint(juce::Graphics& g)
{
    constexpr float marginRatio = 0.01f, cornerRatio = 0.015f;
    const auto b = getFloatBounds();
    const auto panel = b.reduced(marginRatio * b.getHeight());
    const float corner = cornerRatio * panel.getHeight();
    g.setColour(colours->pageBackground);
    g.fillRoundedRectangle(panel, corner);
    // At most one pixel, and thinner on pages under 100 high. A stroke straddles its outline, so
    // taking off half its width keeps it inside the panel.
    const float t = juce::jmin(marginRatio * b.getHeight(), 1.0f);
    g.setColour(colours->panelBorder);
    g.drawRoundedRectangle(panel.reduced(t / 2), corner, t);
}

void TWGateSettingsComponent::resized()
{
    const auto b = getFloatBounds();
    const float ox = b.getX(), oy = b.getY(), w = b.getWidth(), h = b.getHeight();
    // Only the title scales with the parent's height; without a parent the page's own height is
    // used.
    const float parentHeight =
        getParentComponent() != nullptr ? static_cast<float>(getParentComponent()->getHeight()) : h;

    const float t = 0.06f * parentHeight;
    titleLabel.setCentredWithFont(ox + w / 2, oy + 1.2f * t, w / 2, 1.8f * t, fonts->regular);

    const float r = 0.1f * h, row1 = oy + 0.4f * h, row2 = oy + 0.7f * h;
    const float c = ox + 0.38f * w, d = 0.09f * h;
    const float labelColumn = 0.355f * w, optionWidth = 0.35f * h;
    gateLabel.setBoundsFloat(ox, row1 - r / 2, labelColumn, r);
    onButton.setBoundsFloat(c, row1 - d / 2, d, d);
    const float onLabelX = c + d + 0.01f * w;
    onLabel.setBoundsFloat(onLabelX, row1 - r / 2, optionWidth, r);
    const float offButtonX = onLabelX + optionWidth + 0.02f * w;
    offButton.setBoundsFloat(offButtonX, row1 - d / 2, d, d);
    offLabel.setBoundsFloat(offButtonX + d + 0.01f * w, row1 - r / 2, optionWidth, r);
    thresholdLabel.setBoundsFloat(ox, row2 - r / 2, labelColumn, r);
    // Font sizes come from the label heights, so the bounds have to be set first.
    for (auto* label : {&gateLabel, &onLabel, &offLabel, &thresholdLabel})
        label->setFont(fonts->regular.withHeight(label->getFloatHeight()));

    levelMeter.setBoundsFloat(c, row2 - 0.012f * h, 0.55f * w, 0.024f * h);
    const float s = 0.125f * h;
    // At 0.92 of the meter's width the thumb stops short of the clip box at 0.96. On a page 400
    // high the slider is 50 high and centred 20 above row2; the thumb's tip ends about 8.3 above
    // row2, just over the meter's top edge at 4.8.
    thresholdSlider.setBoundsFloat(c, row2 - 0.4f * s - s / 2, 0.92f * 0.55f * w, s);
    const float q = 0.75f * s;
    valueLabel.labelWidth = 2 * q;
    valueLabel.labelHeight = q;
    valueLabel.gap = 0.1f * q;

    const float dot = 0.4f * s;
    // 0.253 is half of the slider's 0.92 * 0.55, which puts the button under the slider's middle;
    // change them together.
    const float dotCentreX = c + 0.253f * w, dotCentreY = row2 + 0.6f * s;
    resetButton.setBoundsFloat(dotCentreX - dot / 2, dotCentreY - dot / 2, dot, dot);
    const float tipWidth = 5.15f * q;
    // Ends 0.6 of a button width to the left of the button, so showing the tooltip cannot take the
    // mouse off the button and hide it again.
    resetTooltip.setBoundsFloat(dotCentreX - 1.1f * dot - tipWidth, dotCentreY - q / 2, tipWidth, q);
}

// The base class is constructed before the page reference, so the content exists by then. The cast
// holds because this constructor creates the content itself.
TWGateSettingsWindow::TWGateSettingsWindow(const tonedial::ProductInfo& productInfo,
                                           juce::AudioProcessorValueTreeState& state)
    : PopupWrapper(productInfo, std::make_unique<TWGateSettingsComponent>(productInfo, state)),
      page(static_cast<TWGateSettingsComponent&>(getContent()))
{
}
