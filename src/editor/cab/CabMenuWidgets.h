#pragma once
// The pieces of the cab menu: the cab button's picture of the current choice, the cab panel with the
// built-in cabinets and "Load IR...", the "No cab" entry, and the "Custom IR" row with the current
// file's name and its previous / next buttons. Every entry is a button that a screen reader names
// from the product's names record and the keyboard reaches. Message thread only.
#include "core/product/ProductInfo.h"
#include "editor/face/TonedialColors.h"
#include "ui/style/TWFonts.h"
#include "ui/style/UnidialComponentNames.h"
#include "ui/widgets/FloatPrecision.h"

// The stored values of the cabinet choice.
namespace cabchoice
{
inline constexpr int cab1 = 0, noCab = 1, custom = 2, cab2 = 3, cab3 = 4;
}

// The picture of the current choice in the tool row. The IR combo box lies over it and takes the clicks.
class CabMenuButton : public FloatPrecisionComponent
{
public:
    explicit CabMenuButton(const tonedial::ProductInfo& product);
    std::function<void()> onMouseEnter = [] {}, onMouseLeave = [] {};
    int choice = cabchoice::cab1;
    bool hovered = false;
    // The picture drawn for (choice, hovered): an index into the ten loaded pictures.
    int imageIndex() const;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

private:
    juce::OwnedArray<juce::Drawable> images;
};

// One entry of the panel: an icon and a text on the list's grey, highlighted while hovered or pressed,
// its text white while it is the chosen entry.
class CabIrMenuTextButton : public FloatPrecisionTextButton
{
public:
    CabIrMenuTextButton(const tonedial::ProductInfo& product, const juce::String& text, const char* image,
                        const char* hoverImage, bool insetHighlight, bool usesWidthFraction, float widthFraction);
    float cornerSize = 1.0f;
    void resized() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    const bool usesWidthFraction, insetHighlight;
    const float widthFraction;
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
    std::shared_ptr<TWFonts> fonts;
    std::unique_ptr<juce::Drawable> image, hoverImage;
    juce::Path backgroundPath, highlightPath;
};

// The built-in cabinets and "Load IR..." in a column, with the technology logo beside them; "No cab" is
// made here but shown as an entry of its own.
class CabIRDropDownMenu : public FloatPrecisionComponent
{
public:
    CabIRDropDownMenu(const tonedial::ProductInfo& product, int numCabs);
    // The entries' names, descriptions, help texts and the cabinets' button texts from the record.
    void applyNames(const UnidialComponentNames& names);
    // The cabinet entries present, then "Load IR...".
    juce::Array<CabIrMenuTextButton*> collectItems();
    // Dims the logo for "No cab" (1).
    int choice = cabchoice::cab1;
    float itemInset = 1.0f, cornerSize = 1.0f;

    std::unique_ptr<CabIrMenuTextButton> cab1Button, cab2Button, cab3Button;
    CabIrMenuTextButton noCabButton, customCabButton;

    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    // The logo's opacity as last drawn.
    float logoOpacity() const noexcept { return choice == cabchoice::noCab ? 0.1f : 1.0f; }

private:
    const int numCabs;
    float separatorThickness = 0.0f;
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
    std::unique_ptr<juce::Drawable> logo;
};

// A chevron button that steps to the previous or next impulse response of the folder.
class VantorPrevNextButton : public FloatPrecisionTextButton
{
public:
    VantorPrevNextButton(bool isNext);
    std::function<bool()> isActive = [] { return false; };
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    const bool isNext;
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
};

// The row's name of the current custom impulse response. A click switches it on, never off.
class VantorCustomIRToggleButton : public FloatPrecisionToggleButton
{
public:
    explicit VantorCustomIRToggleButton(const tonedial::ProductInfo& product);
    std::function<bool()> isActive = [] { return false; };
    // The text drawn for a button text: past 60 characters its first and last 9 around "...".
    static juce::String shownText(const juce::String& text);
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
    std::shared_ptr<TWFonts> fonts;
};

// The "Custom IR" row: the current file's name over the whole row, with previous / next at its ends.
class CustomIrDropdownItem : public FloatPrecisionComponent
{
public:
    explicit CustomIrDropdownItem(const tonedial::ProductInfo& product);
    ~CustomIrDropdownItem() override;
    // The pointer left the row after previous or next was pressed.
    std::function<void()> onBrowseFinished = [] {};
    // The name was chosen (a press on it, Return or space on it, or a screen reader's press).
    std::function<void()> onTogglePressed = [] {};

    VantorPrevNextButton previousButton{false}, nextButton{true};
    VantorCustomIRToggleButton customIrToggle;

    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    bool browsePressed = false;
};
