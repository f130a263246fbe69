/*
 * Lays out and paints the popup frame, its content-hosting variant and the buttons and text field
 * used in popups. A resize first derives the margin, corner and unit, then lets the subclass place
 * its parts, fits the veil to the panel and finally places the close button. The wrapper overrides
 * the two placement hooks and the painting but keeps that sequence. The close button and a press
 * beside the wrapper's content both end in closeFromUser.
 */
#include "ui/popups/TWPopupWindow.h"

#include "ui/style/AssetLoaders.h"

namespace
{
constexpr float marginRatio = 0.01f;  // panel inset, of the popup's height
constexpr float cornerRatio = 0.015f; // panel corner, of the panel's height
constexpr float unitRatio = 0.052f;   // layout unit, of the parent's height
constexpr int shadowLayers = 4;
constexpr float shadowLayerAlpha = 0.05f;
constexpr float shadowStepRatio = 0.2f;         // of the margin
constexpr float logoWidthRatio = 0.69f * 0.38f; // of the parent's height
constexpr float smallLogoFactor = 0.89f;
constexpr float logoAspect = 1.088f;
} // namespace

TWPopupWindow::TWPopupWindow(const tonedial::ProductInfo& productInfo)
    : product(productInfo),
      popupFonts(getSharedPopupFonts(productInfo)),
      logo(getTWCoreAssetImage(productInfo, TWCoreImage::settingsLogo))
{
    panelVeil.setFixedCornerSize(cornerSize);
    // Installed during construction because placePopup and getQuitButton dereference the button
    // without a check. A subclass may replace it later.
    setQuitButton(std::make_unique<PopupQuitButton>());
}

TWPopupWindow::~TWPopupWindow() = default;

void TWPopupWindow::setQuitButton(std::unique_ptr<FloatPrecisionTextButton> button)
{
    // The old button leaves the child list before the assignment destroys it. On the first call
    // there is none.
    if (quitButton != nullptr)
        removeChildComponent(quitButton.get());
    quitButton = std::move(button);
    // The new button must not be null, and any click handler it came with is replaced here.
    quitButton->onClick = [this] { closeFromUser(); };
    addAndMakeVisible(*quitButton);
    componentNames->close.applyTo(*quitButton);
}

void TWPopupWindow::closeFromUser()
{
    // The popup is already hidden when onClose runs. Hiding it with setVisible alone does not call
    // onClose. The callback is invoked unchecked, so it must stay callable: an empty std::function
    // would throw, which is why the member starts as a lambda that does nothing.
    setVisible(false);
    onClose();
}

void TWPopupWindow::resized()
{
    const auto b = getFloatBounds();
    // A popup 600 high gets a margin of 6 and a corner of (600 - 12) * 0.015 = 8.82.
    margin = b.getHeight() * marginRatio;
    cornerSize = (b.getHeight() - 2 * margin) * cornerRatio;
    // Without a parent the unit keeps its previous value, 1 at first. A parent 800 high gives
    // 41.6.
    if (auto* parent = getParentComponent())
        unit = static_cast<float>(parent->getHeight()) * unitRatio;
    // Subclasses read the margin, corner and unit in this hook, so those must be computed before
    // it.
    placeComponents();
    panelVeil.setFixedCornerSize(cornerSize);
    panelVeil.setBoundsFloat(b.getX() + margin, b.getY() + margin, b.getWidth() - 2 * margin,
                             b.getHeight() - 2 * margin);
    placePopup();
}

void TWPopupWindow::placePopup()
{
    constexpr float ownSideRatio = 0.06f, parentSideRatio = 0.023f, insetInSides = 0.75f;
    const auto b = getFloatBounds();
    // Scaling by the parent gives popups of different sizes under one parent the same close
    // button: a parent 1000 high gives a side of 23 and an inset of 17.25 from the top and right
    // edges.
    const float side = getParentComponent() != nullptr
                           ? static_cast<float>(getParentComponent()->getHeight()) * parentSideRatio
                           : b.getHeight() * ownSideRatio;
    quitButton->setBoundsFloat(b.getX() + b.getWidth() - insetInSides * side - side, b.getY() + insetInSides * side,
                               side, side);
}

void TWPopupWindow::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    if (drawShadow)
    {
        // The soft edge comes from overlapping translucent layers, each inset a further fifth of
        // the margin. With a margin of 6 the insets are 0, 1.2, 2.4 and 3.6, so the shadow darkens
        // inwards, stays within the popup's bounds and shows in the strip around the panel.
        g.setColour(juce::Colours::black.withAlpha(shadowLayerAlpha));
        for (int i = 0; i < shadowLayers; ++i)
        {
            const float d = static_cast<float>(i) * margin * shadowStepRatio;
            g.fillRoundedRectangle(b.reduced(d), (b.getHeight() - 2 * d) * cornerRatio);
        }
    }
    // Stored while painting, so getPanelBounds gives the panel as last painted.
    panelBounds = b.reduced(margin);
    g.setColour(popupColours->panel);
    g.fillRoundedRectangle(panelBounds, cornerSize);

    if (const auto logoBounds = getLogoBounds(); !logoBounds.isEmpty())
        g.drawImage(logo, logoBounds, juce::RectanglePlacement::stretchToFit);
}

juce::Rectangle<float> TWPopupWindow::getLogoBounds() const
{
    // The empty rectangle tells paint to skip the logo, so a hidden logo and an image that failed
    // to load are handled alike.
    if (!showLogo || !logo.isValid())
        return {};
    const auto b = getFloatBounds();
    const float parentHeight =
        getParentComponent() != nullptr ? static_cast<float>(getParentComponent()->getHeight()) : b.getHeight();
    // With a parent 1000 high the logo is 262.2 wide, or about 233.4 when small. Its height
    // follows from the aspect factor.
    const float w = parentHeight * logoWidthRatio * (smallLogo ? smallLogoFactor : 1.0f);
    return {b.getX() + margin, b.getY() + margin, w, w * logoAspect};
}

PopupWrapper::PopupWrapper(const tonedial::ProductInfo& productInfo, std::unique_ptr<FloatPrecisionComponent> owned)
    : TWPopupWindow(productInfo), content(std::move(owned))
{
    // This popup's own paint draws no logo, and clearing the flag makes getLogoBounds return an
    // empty rectangle to match.
    setShowLogo(false);
    addAndMakeVisible(*content);
    // Replaces the round button that the base constructor installed.
    setQuitButton(std::make_unique<QuitButton>(getAssetImage(productInfo, "Delete_button_51x51_png")));
    // The close button may sit beyond the wrapper's edge.
    setPaintingIsUnclipped(true);
}

void PopupWrapper::setPlacement(Placement newPlacement)
{
    // The bounds have not changed, so the layout has to be run by hand for the new fractions to
    // take effect.
    placement = newPlacement;
    resized();
}

void PopupWrapper::placeComponents()
{
    const auto b = getFloatBounds();
    // The height is a fraction of the width: a wrapper 1000 wide with contentHeight 0.1 gets a
    // band 100 high along its bottom edge.
    const float c = b.getWidth() * placement.contentHeight;
    content->setBoundsFloat(b.getX(), b.getY() + b.getHeight() - c, b.getWidth(), c);
}

void PopupWrapper::placePopup()
{
    const auto b = getFloatBounds();
    // With the default placement and a width of 1000 the side is 60, and the button starts 30 to
    // the right of the wrapper's right edge and 10.8 below its top.
    const float s = b.getWidth() * placement.quitSize;
    getQuitButton().setBoundsFloat(b.getX() + b.getWidth() + s * placement.quitOffsetX,
                                   b.getY() + s * placement.quitOffsetY, s, s);
}

void PopupWrapper::paint(juce::Graphics& g)
{
    // This skips the painting alone; mouseDown does not look at the flag, so a press beside the
    // content still closes the popup.
    if (!placement.drawPanel)
        return;
    const auto b = getFloatBounds();
    const float m = b.getHeight() * marginRatio;
    const auto panel = b.reduced(m);
    const float corner = panel.getHeight() * cornerRatio;
    g.setColour(popupColours->panel);
    g.fillRoundedRectangle(panel, corner);
    // The border thins out on small popups: 0.6 at a height of 60, and 1 from a height of 100
    // upwards.
    const float t = juce::jmin(b.getHeight() * marginRatio, 1.0f);
    g.setColour(colours->panelBorder);
    // A stroke is centred on its path, so insetting by half its thickness keeps the border's outer
    // edge on the panel's edge.
    g.drawRoundedRectangle(panel.reduced(t / 2), corner, t);
}

void PopupWrapper::mouseDown(const juce::MouseEvent& e)
{
    // Presses on the content or the close button reach them, not this handler.
    if (e.eventComponent == this)
        closeFromUser();
}

void PopupQuitButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float crossStart = 0.31f, crossEnd = 0.69f, crossThickness = 1.0f;
    const auto b = getFloatBounds();
    g.setColour(down ? colours->closePressed : highlighted ? colours->closeHover : colours->close);
    g.fillEllipse(b);
    g.setColour(juce::Colours::white);
    // Maps fractions of the button to points: on a button 40 wide the cross spans 12.4 to 27.6.
    // The line thickness is a fixed value and does not scale.
    const auto at = [&](float fx, float fy)
    { return juce::Point<float>(b.getX() + b.getWidth() * fx, b.getY() + b.getHeight() * fy); };
    g.drawLine({at(crossStart, crossStart), at(crossEnd, crossEnd)}, crossThickness);
    g.drawLine({at(crossStart, crossEnd), at(crossEnd, crossStart)}, crossThickness);
}

void QuitButton::paintButton(juce::Graphics& g, bool, bool)
{
    constexpr float insetRatio = 0.1f;
    const auto b = getFloatBounds();
    if (icon.isValid())
        g.drawImage(icon, b.reduced(b.getHeight() * insetRatio), juce::RectanglePlacement::stretchToFit);
}

TWPopupButton::TWPopupButton(const tonedial::ProductInfo& product, const juce::String& buttonText, Style style)
    : caption(buttonText), fonts(getSharedPopupFonts(product))
{
    setName(buttonText);
    // The enum's numbers are indexes into the palette's buttonStyles, so both must keep the same
    // order. A negative value becomes a huge unsigned one, so the single comparison below covers
    // both ends.
    const auto index = static_cast<size_t>(style);
    const auto palette = getSharedPopupColors();
    // A style outside the palette paints with transparent colours.
    if (index < std::size(palette->buttonStyles))
        colours = palette->buttonStyles[index];
}

void TWPopupButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float shadowRatio = 0.03f, cornerRatioOfHeight = 0.06f, textRatio = 0.45f;
    const auto b = getFloatBounds();
    const float s = b.getHeight() * shadowRatio;
    const float r = b.getHeight() * cornerRatioOfHeight;
    // At a height of 100 the face is 97 high, leaving 3 of shadow below it. Pressing moves the
    // face down by those 3, which covers the shadow.
    auto face = b.withHeight(b.getHeight() - s);
    if (down)
        face.translate(0.0f, s);

    // The shadow goes first so that the face covers most of it. The strip is 4 * 0.03 of the
    // height, exactly twice the corner radius, so its rounded ends fit.
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(b.getX(), b.getY() + b.getHeight() - 4 * s, b.getWidth(), 4 * s, r);

    const bool enabled = isEnabled();
    // The disabled state wins over hover and press.
    g.setColour(!enabled ? colours.fillDisabled : (highlighted || down) ? colours.fillActive : colours.fill);
    g.fillRoundedRectangle(face, r);

    g.setColour(enabled ? colours.text : colours.textDisabled);
    g.setFont(fonts->medium.withHeight(b.getHeight() * textRatio));
    g.drawText(caption.toUpperCase(), face, juce::Justification::centred, true);
}

TWPopupTextEditor::TWPopupTextEditor(bool password)
{
    constexpr juce::juce_wchar bullet = 0x2022;
    setIndents(0, 0);
    setJustification(juce::Justification::centred);
    if (password)
        setPasswordCharacter(bullet);
    // Limits the length alone; with no character list given, any character is accepted.
    setInputRestrictions(maximumLength);
    setColour(juce::TextEditor::textColourId, colours->editorText);
    // Selected text keeps the normal text colour, so a selection shows through the highlight
    // colour behind it.
    setColour(juce::TextEditor::highlightedTextColourId, colours->editorText);
    setColour(juce::TextEditor::backgroundColourId, colours->editorBackground);
    setColour(juce::TextEditor::highlightColourId, colours->editorHighlight);
}

TWPopupTextEditorLookAndFeel::TWPopupTextEditorLookAndFeel()
{
    setColour(juce::TextEditor::textColourId, colours->editorText);
    setColour(juce::TextEditor::highlightedTextColourId, colours->editorText);
    setColour(juce::TextEditor::backgroundColourId, colours->editorBackground);
    setColour(juce::TextEditor::highlightColourId, colours->editorHighlight);
}

void TWPopupTextEditorLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    constexpr float cornerRatioOfHeight = 0.06f;
    // Painted in fixed black without reading the field's background colour.
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                           static_cast<float>(height) * cornerRatioOfHeight);
}
