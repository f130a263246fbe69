#pragma once
// The popups of the editor: children of the editor shown over the dimming veil. TWPopupWindow is a
// rounded panel with a soft shadow, an optional logo and a close button; PopupWrapper hosts one
// content component and closes when the user clicks beside it. Closing through the close button or
// beside the content hides the popup and then calls onClose; whoever opens a popup makes it visible
// and calls onOpen. Message thread only.
#include "core/product/ProductInfo.h"
#include "ui/style/TWColors.h"
#include "ui/style/TWComponentNames.h"
#include "ui/style/TWFonts.h"
#include "ui/widgets/KitWidgets.h"

class TWPopupWindow : public FloatPrecisionComponent
{
public:
    explicit TWPopupWindow(const tonedial::ProductInfo& product);
    ~TWPopupWindow() override;

    std::function<void()> onClose = [] {};
    std::function<void()> onOpen = [] {};

    void setDrawShadow(bool shouldDraw) { drawShadow = shouldDraw; }
    void setShowLogo(bool shouldShow) { showLogo = shouldShow; }
    void setSmallLogo(bool shouldBeSmall) { smallLogo = shouldBeSmall; }

    // Layout values computed by resized: the panel inset and its corner, and a size unit of the
    // parent's height for subclasses' layouts (an action button is one unit high, five wide).
    float getMargin() const noexcept { return margin; }
    float getCornerSize() const noexcept { return cornerSize; }
    float getUnit() const noexcept { return unit; }
    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }
    // Where the header logo is drawn, in the popup's own coordinates; empty while no logo shows.
    juce::Rectangle<float> getLogoBounds() const;

    FloatPrecisionTextButton& getQuitButton() noexcept { return *quitButton; }
    // Dims this popup's own panel while another popup sits over it; the subclass adds it if needed.
    SolvaneBackgroundVeil& getPanelVeil() noexcept { return panelVeil; }

    void paint(juce::Graphics& g) override;
    void resized() override;

    virtual void addComponents() {}
    virtual void placeComponents() {}
    virtual void placePopup();

protected:
    // Takes ownership; its click hides the popup and calls onClose.
    void setQuitButton(std::unique_ptr<FloatPrecisionTextButton> button);
    // Hides the popup and calls onClose: the end of every user-driven close.
    void closeFromUser();

    const tonedial::ProductInfo& product;
    std::shared_ptr<TWComponentNames> componentNames = getSharedTWComponentNames();
    std::shared_ptr<PopupColors> popupColours = getSharedPopupColors();
    std::shared_ptr<PopupFonts> popupFonts;

private:
    float margin = 1.0f;
    float cornerSize = 1.0f;
    float unit = 1.0f;
    juce::Rectangle<float> panelBounds{0.0f, 0.0f, 1.0f, 1.0f};
    bool drawShadow = true;
    bool showLogo = true;
    bool smallLogo = false;
    std::unique_ptr<FloatPrecisionTextButton> quitButton;
    SolvaneBackgroundVeil panelVeil{0.025f};
    juce::Image logo;
};

// A popup holding one content component in a band across its bottom. Its placement values are
// fractions of its float width: the content's height, the close button's side, and the close
// button's offsets (x from the right edge, y from the top, in close-button sides).
class PopupWrapper : public TWPopupWindow
{
public:
    struct Placement
    {
        float contentHeight = 0.1f;
        float quitSize = 0.06f;
        float quitOffsetX = 0.5f;
        float quitOffsetY = 0.18f;
        bool drawPanel = true; // off: only the content and the close button show
    };

    PopupWrapper(const tonedial::ProductInfo& product, std::unique_ptr<FloatPrecisionComponent> content);

    void setPlacement(Placement newPlacement);
    FloatPrecisionComponent& getContent() noexcept { return *content; }

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void placeComponents() override;
    void placePopup() override;

private:
    Placement placement;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::unique_ptr<FloatPrecisionComponent> content;
};

// A red round close button with a white cross.
class PopupQuitButton : public FloatPrecisionTextButton
{
public:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<PopupColors> colours = getSharedPopupColors();
};

// A close button drawn from a picture.
class QuitButton : public FloatPrecisionTextButton
{
public:
    explicit QuitButton(juce::Image iconImage) : icon(std::move(iconImage)) {}
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Image icon;
};

// An action button of a popup, in one of the popup palette's three styles. Its text is drawn in upper
// case; it sinks onto its shadow while pressed.
class TWPopupButton : public FloatPrecisionTextButton
{
public:
    enum class Style
    {
        neutral = 0,
        primary = 1,
        destructive = 2
    };

    TWPopupButton(const tonedial::ProductInfo& product, const juce::String& buttonText, Style style);

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::String caption;
    PopupButtonColours colours;
    std::shared_ptr<PopupFonts> fonts;
};

// A centred one-line field of at most 34 characters, optionally masked.
class TWPopupTextEditor : public FloatPrecisionTextEditor
{
public:
    static constexpr int maximumLength = 34;
    explicit TWPopupTextEditor(bool password);

private:
    std::shared_ptr<PopupColors> colours = getSharedPopupColors();
};

// The look of a popup text field: a black rounded background, no outline. The field's owner gives it
// to the field with setLookAndFeel and clears it before either goes.
class TWPopupTextEditorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TWPopupTextEditorLookAndFeel();

    void fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) override {}

private:
    std::shared_ptr<PopupColors> colours = getSharedPopupColors();
};
