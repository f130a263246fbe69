#pragma once
// The cab menu: a button in the tool row that shows the current cabinet and opens a panel listing the
// built-in cabinets by their names in the product's names record, "No cab", "Load IR..." and the WAV
// impulse responses of the current custom folder. The panel stays open while the user tries impulse
// responses one after another (a click, or the arrow keys and Return, load the file at once); a click
// beside it or Escape closes it. Choices go out through onCabChosen and onFileChosen; the owner
// answers with showChoice. Message thread only.
#include "ui/style/TWColors.h"
#include "ui/style/TWFonts.h"
#include "ui/style/UnidialComponentNames.h"
#include "ui/widgets/KitWidgets.h"

#include <juce_audio_formats/juce_audio_formats.h>

// The stored values of the cabinet choice.
namespace cabchoice
{
inline constexpr int cab1 = 0, noCab = 1, custom = 2, cab2 = 3, cab3 = 4;
}

class CabMenuButton : public FloatPrecisionToggleButton
{
public:
    CabMenuButton(const tonedial::ProductInfo& product);
    void showChoice(int choice);
    int getShownChoice() const noexcept { return shownChoice; }
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    const tonedial::ProductInfo& product;
    std::unique_ptr<juce::Drawable> normal, hover;
    int shownChoice = -1;
};

class CabMenuPanel : public FloatPrecisionComponent
{
public:
    CabMenuPanel(const tonedial::ProductInfo& product, int numCabs);

    std::function<void(int choice)> onCabChosen = [](int) {};
    std::function<void(const juce::File&)> onFileChosen = [](const juce::File&) {};
    std::function<void()> onLoadRequested = [] {};
    std::function<void()> onCloseRequested = [] {};

    // The current choice and custom file (any file: its folder's WAVs are listed, sorted ignoring case).
    void showChoice(int choice, const juce::File& customFile);
    const juce::Array<juce::File>& getListedFiles() const noexcept { return files; }
    // The listed file that is `step` places from the current one, wrapping around.
    juce::File neighbour(int step) const;

    // The product's names record, whose cabinet names the built-in rows show (until then the common
    // record's).
    void useNames(std::shared_ptr<const UnidialComponentNames> record);

    // Rows: the cabinets, "No cab", "Load IR...", then one a listed file.
    int getNumRows() const { return numCabs + 2 + files.size(); }
    juce::Rectangle<float> rowArea(int row) const;
    juce::String rowText(int row) const;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    int rowAt(juce::Point<float> p) const;
    void chooseRow(int row);
    bool rowIsCurrent(int row) const;

    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWFonts> fonts;
    std::shared_ptr<const UnidialComponentNames> names = getSharedUnidialComponentNames();
    const int numCabs;
    juce::Array<juce::File> files;
    juce::File currentFile;
    int currentChoice = cabchoice::cab1;
    int hoverRow = -1;
};
