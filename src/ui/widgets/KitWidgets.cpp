/*
 * Draws the kit's veil, pictures, link and menu buttons inside the rectangle from getFloatBounds,
 * and the list's background and frame. Drawables and shared fonts are fetched in the constructors,
 * so painting just scales and draws them. The menu button prepares its highlight outline and icon
 * position in resized, which must have run before paintButton uses them. Mouse events on the veil
 * and on a picture are handed to onClick.
 */
#include "ui/widgets/KitWidgets.h"

#include "ui/style/AssetLoaders.h"

SolvaneLabel::SolvaneLabel(const juce::String& name, const juce::String& labelText,
                           juce::Justification textJustification)
    : FloatPrecisionLabel(name, labelText, textJustification)
{
}

// The component name is derived from the text: "Gain" gives "gain_label".
SolvaneLabel::SolvaneLabel(const juce::String& labelText, juce::Justification textJustification)
    : SolvaneLabel(labelText.toLowerCase() + "_label", labelText, textJustification)
{
}

SolvaneBackgroundVeil::SolvaneBackgroundVeil(float cornerFactorOfShorterSide) : cornerFactor(cornerFactorOfShorterSide)
{
}

// This doesn't turn rounding on: paint uses the radius only while rounded is set. The flag stops
// paint from replacing the radius with a computed one.
void SolvaneBackgroundVeil::setFixedCornerSize(float pixels)
{
    fixedCornerSize = true;
    cornerSize = pixels;
}

void SolvaneBackgroundVeil::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(alpha));
    const auto bounds = getFloatBounds();
    if (!rounded)
    {
        g.fillRect(bounds);
        return;
    }
    // Computed again at each paint so that the radius follows the size: a 300 x 200 veil with
    // factor 0.05 gets 10.
    if (!fixedCornerSize)
        cornerSize = juce::jmin(bounds.getWidth(), bounds.getHeight()) * cornerFactor;
    g.fillRoundedRectangle(bounds, cornerSize);
}

void SolvaneBackgroundVeil::mouseDown(const juce::MouseEvent&)
{
    onClick();
}

SVGImage::SVGImage(const tonedial::ProductInfo& product, const juce::String& name, const char* assetName)
    : FloatPrecisionComponent(name), drawable(getAssetDrawable(product, assetName))
{
}

void SVGImage::paint(juce::Graphics& g)
{
    // Without a drawable the area stays unpainted. stretchToFit fills the whole rectangle, even if
    // that changes the picture's proportions.
    if (drawable != nullptr)
        drawable->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Runs on release. JUCE sends mouseUp to the component where the press began, even if the pointer
// has left it since.
void SVGImage::mouseUp(const juce::MouseEvent&)
{
    onClick();
}

SVGToggleButton::SVGToggleButton(const tonedial::ProductInfo& product, const juce::String& name,
                                 const char* normalAsset, const char* hoverAsset)
    : TWTooltipConnectedToggleButton(name),
      normalDrawable(getAssetDrawable(product, normalAsset)),
      hoverDrawable(getAssetDrawable(product, hoverAsset))
{
}

void SVGToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The hover picture also stands for a press, and the toggle state has no influence on the
    // choice.
    const auto& drawable = highlighted || down ? hoverDrawable : normalDrawable;
    if (drawable != nullptr)
        drawable->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

TWLinkButton::TWLinkButton(const tonedial::ProductInfo& product) : fonts(getSharedTWFonts(product)) {}

void TWLinkButton::setLinkText(const juce::String& newText)
{
    // linkText is separate from the button's JUCE text, so a change needs its own repaint.
    linkText = newText;
    repaint();
}

void TWLinkButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float textHeightRatio = 0.6f;
    const bool active = highlighted || down;
    g.setColour(active ? colours->linkTextHover : colours->text);
    g.setFont((active ? fonts->lightUnderlined : fonts->light).withHeight(getFloatHeight() * textHeightRatio));
    g.drawText(linkText, getFloatBounds(), juce::Justification::centred, true);
}

TWMenuTextButton::TWMenuTextButton(const tonedial::ProductInfo& product, const juce::String& initialText)
    : fonts(getSharedTWFonts(product)), itemText(initialText)
{
}

// The corner flags are baked into highlightShape, so resized has to rebuild the path before they
// take effect.
void TWMenuTextButton::setRoundedCorners(bool top, bool bottom)
{
    topCornersRounded = top;
    bottomCornersRounded = bottom;
    resized();
}

void TWMenuTextButton::setIcon(const juce::Image& image)
{
    icon = image;
    repaint();
}

void TWMenuTextButton::resized()
{
    constexpr float iconCentreRatio = 0.9f;
    const auto b = getFloatBounds();
    // A path keeps what was added earlier, so without clear the outlines of former sizes would be
    // filled too.
    highlightShape.clear();
    highlightShape.addRoundedRectangle(b.getX(), b.getY(), b.getWidth(), b.getHeight(), cornerSize, cornerSize,
                                       topCornersRounded, topCornersRounded, bottomCornersRounded,
                                       bottomCornersRounded);
    iconCentreX = b.getWidth() * iconCentreRatio + b.getX();
}

void TWMenuTextButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float fillAlpha = 0.8f;
    constexpr float textHeightRatio = 0.45f, textLeftRatio = 0.1f, textWidthRatio = 0.7f;
    constexpr float dotDiameterRatio = 0.23f, dotLeftRatio = 0.028f;
    constexpr float iconSizeRatio = 0.425f;
    const auto b = getFloatBounds();

    if (down || highlighted)
    {
        // The pressed colour wins over the hover colour. The fill comes first so that text, dot
        // and icon lie on top of it.
        g.setColour((down ? colours->menuItemPressed : colours->menuItemHover).withAlpha(fillAlpha));
        g.fillPath(highlightShape);
    }

    g.setFont(fonts->regular.withHeight(b.getHeight() * textHeightRatio));
    g.setColour(colours->menuItemText);
    // The text area is cut to whole pixels: at width 205 and offset 0.3 the left edge 20.8 becomes
    // 20 and the width 143.5 becomes 143.
    g.drawText(itemText,
               juce::Rectangle<int>(static_cast<int>(b.getWidth() * textLeftRatio + b.getX()),
                                    static_cast<int>(b.getY()), static_cast<int>(b.getWidth() * textWidthRatio),
                                    static_cast<int>(b.getHeight())),
               juce::Justification::centredLeft, true);

    if (showDot)
    {
        // At 200 x 40 the dot is 9.2 across and spans 5.6 to 14.8, just left of the text, which
        // starts at 20.
        const float d = b.getHeight() * dotDiameterRatio;
        g.setColour(colours->notificationDot);
        g.fillEllipse(b.getWidth() * dotLeftRatio + b.getX(), (b.getHeight() - d) / 2 + b.getY(), d, d);
    }
    if (icon.isValid())
    {
        // At 200 x 40 the icon is 17 wide and spans 171.5 to 188.5, clear of the text area, which
        // ends at 160.
        const float s = b.getHeight() * iconSizeRatio;
        g.drawImage(icon, {iconCentreX - s / 2, (b.getHeight() - s) / 2 + b.getY(), s, s},
                    juce::RectanglePlacement::stretchToFit);
    }
}

void TWListBox::paint(juce::Graphics& g)
{
    constexpr float cornerRatio = 0.01f;
    if (!contentUpdated)
    {
        // Set before the call, so a paint arriving during updateContent would not start it again.
        contentUpdated = true;
        updateContent();
    }
    // The fill also covers the corners left outside the rounded frame, whose radius is 3 at a
    // frame width of 300.
    g.fillAll(colours->pageBackground);
    g.setColour(colours->listFrame);
    g.fillRoundedRectangle(frameBounds, frameBounds.getWidth() * cornerRatio);
}
