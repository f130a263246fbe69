#pragma once
// The small reusable widgets that editors, popups and pages are built from: labels, the dimming veil,
// SVG pictures and buttons, the link button, the main menu's item and a list box with its own
// background. All but TWListBox are fractional-bounds widgets and draw into their float rectangle.
// Message thread only.
#include "core/product/ProductInfo.h"
#include "ui/style/TWColors.h"
#include "ui/style/TWFonts.h"
#include "ui/widgets/FloatPrecision.h"

#include <functional>
#include <memory>

class SolvaneLabel : public FloatPrecisionLabel
{
public:
    SolvaneLabel(const juce::String& name, const juce::String& labelText, juce::Justification textJustification);
    // Named after the text: lower case, followed by "_label".
    SolvaneLabel(const juce::String& labelText, juce::Justification textJustification);
};

class SolvaneCentredLabel : public SolvaneLabel
{
public:
    SolvaneCentredLabel(const juce::String& name, const juce::String& labelText)
        : SolvaneLabel(name, labelText, juce::Justification::centred)
    {
    }
    explicit SolvaneCentredLabel(const juce::String& labelText) : SolvaneLabel(labelText, juce::Justification::centred)
    {
    }
};

// Darkens what lies behind an open popup; a press on it calls onClick and goes no further.
class SolvaneBackgroundVeil : public FloatPrecisionComponent
{
public:
    // cornerFactor: the rounded corner as a fraction of the shorter side.
    explicit SolvaneBackgroundVeil(float cornerFactor);

    std::function<void()> onClick = [] {};

    void setRounded(bool shouldBeRounded) { rounded = shouldBeRounded; }
    // A fixed corner size (pixels) is kept as given instead of following the size.
    void setFixedCornerSize(float pixels);
    void setAlpha(float newAlpha) { alpha = newAlpha; }
    float getCornerSize() const noexcept { return cornerSize; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    bool rounded = true;
    bool fixedCornerSize = false;
    float cornerFactor;
    float cornerSize = 1.0f;
    float alpha = 0.8f;
};

// An embedded SVG drawn stretched over the float rectangle; onClick runs on mouse release, wherever
// the release happens.
class SVGImage : public FloatPrecisionComponent
{
public:
    SVGImage(const tonedial::ProductInfo& product, const juce::String& name, const char* assetName);

    std::function<void()> onClick = [] {};

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& e) override;

protected:
    std::unique_ptr<juce::Drawable> drawable;
};

// Mouse enter and exit pass straight to juce::Button; subclasses hook tooltips there.
class TWTooltipConnectedToggleButton : public FloatPrecisionToggleButton
{
public:
    explicit TWTooltipConnectedToggleButton(const juce::String& name) { setName(name); }

    void mouseEnter(const juce::MouseEvent& e) override { juce::Button::mouseEnter(e); }
    void mouseExit(const juce::MouseEvent& e) override { juce::Button::mouseExit(e); }
};

// Draws the normal picture, or the hover picture while hovered or pressed; the toggle state does not
// change the drawing (subclasses swap pictures or paint themselves).
class SVGToggleButton : public TWTooltipConnectedToggleButton
{
public:
    SVGToggleButton(const tonedial::ProductInfo& product, const juce::String& name, const char* normalAsset,
                    const char* hoverAsset);

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

protected:
    std::unique_ptr<juce::Drawable> normalDrawable;
    std::unique_ptr<juce::Drawable> hoverDrawable;
};

class TWLinkButton : public FloatPrecisionTextButton
{
public:
    explicit TWLinkButton(const tonedial::ProductInfo& product);

    void setLinkText(const juce::String& newText);

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::String linkText;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWFonts> fonts;
};

// An item of the main menu: text, an optional notification dot at its left and an optional icon at
// its right; hover and press fill a highlight shape whose top or bottom corners may be rounded.
class TWMenuTextButton : public FloatPrecisionTextButton
{
public:
    TWMenuTextButton(const tonedial::ProductInfo& product, const juce::String& itemText);

    void setCornerSize(float pixels) { cornerSize = pixels; }
    void setRoundedCorners(bool top, bool bottom);
    void setShowDot(bool shouldShow) { showDot = shouldShow; }
    void setIcon(const juce::Image& image);

    void resized() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    float cornerSize = 1.0f;
    float iconCentreX = 1.0f;
    bool showDot = false;
    juce::Image icon;
    bool topCornersRounded = false;
    bool bottomCornersRounded = false;
    juce::Path highlightShape;
    juce::String itemText;
};

// A list box over the kit's page colour with a rounded frame that the owner places.
class TWListBox : public juce::ListBox
{
public:
    TWListBox() : juce::ListBox(juce::String(), nullptr) {}

    void setFrameBounds(juce::Rectangle<float> bounds) { frameBounds = bounds; }
    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<float> frameBounds;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    bool contentUpdated = false;
};
