#include "editor/cab/CabMenu.h"

#include "ui/style/AssetLoaders.h"

namespace
{
constexpr int cabChoices[] = {cabchoice::cab1, cabchoice::cab2, cabchoice::cab3};
constexpr float rowTextShare = 0.5f;

const char* buttonAsset(int choice, bool hovered)
{
    switch (choice)
    {
    case cabchoice::cab2:
        return hovered ? "CAB_2_hover_svg" : "CAB_2_svg";
    case cabchoice::cab3:
        return hovered ? "CAB_3_hover_svg" : "CAB_3_svg";
    case cabchoice::noCab:
        return hovered ? "CAB_off_hover_svg" : "CAB_off_svg";
    case cabchoice::custom:
        return hovered ? "CAB_IR_hover_svg" : "CAB_IR_svg";
    default:
        return hovered ? "CAB_1_hover_svg" : "CAB_1_svg";
    }
}
} // namespace

CabMenuButton::CabMenuButton(const tonedial::ProductInfo& info) : product(info)
{
    setName("Cab Menu");
    showChoice(cabchoice::cab1);
}

void CabMenuButton::showChoice(int choice)
{
    if (choice == shownChoice)
        return;
    shownChoice = choice;
    normal = getAssetDrawable(product, buttonAsset(choice, false));
    hover = getAssetDrawable(product, buttonAsset(choice, true));
    repaint();
}

void CabMenuButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    auto* drawable = (highlighted || down) && hover != nullptr ? hover.get() : normal.get();
    if (drawable != nullptr)
        drawable->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::centred, 1.0f);
}

CabMenuPanel::CabMenuPanel(const tonedial::ProductInfo& product, int cabs)
    : FloatPrecisionComponent("CabMenu"), fonts(getSharedTWFonts(product)), numCabs(cabs)
{
    setWantsKeyboardFocus(true);
}

void CabMenuPanel::useNames(std::shared_ptr<const UnidialComponentNames> record)
{
    names = std::move(record);
    repaint();
}

void CabMenuPanel::showChoice(int choice, const juce::File& customFile)
{
    currentChoice = choice;
    if (customFile != currentFile || files.isEmpty())
    {
        currentFile = customFile;
        files.clear();
        if (customFile.getParentDirectory().isDirectory() && customFile != juce::File())
        {
            // ".wav" in any letter case, also where file names are case-sensitive.
            for (const auto& file : customFile.getParentDirectory().findChildFiles(juce::File::findFiles, false))
                if (file.getFileExtension().equalsIgnoreCase(".wav"))
                    files.add(file);
            std::sort(files.begin(), files.end(),
                      [](const juce::File& a, const juce::File& b)
                      { return a.getFileName().compareIgnoreCase(b.getFileName()) < 0; });
        }
    }
    repaint();
}

juce::File CabMenuPanel::neighbour(int step) const
{
    if (files.isEmpty())
        return {};
    const int index = files.indexOf(currentFile);
    const int n = files.size();
    const int from = index < 0 ? (step > 0 ? -1 : 0) : index;
    return files[((from + step) % n + n) % n];
}

juce::Rectangle<float> CabMenuPanel::rowArea(int row) const
{
    const auto b = getFloatBounds();
    const float rowHeight = b.getHeight() / static_cast<float>(std::max(getNumRows(), 1));
    return {b.getX(), b.getY() + rowHeight * static_cast<float>(row), b.getWidth(), rowHeight};
}

juce::String CabMenuPanel::rowText(int row) const
{
    if (row < numCabs)
    {
        const ComponentTexts* cabs[] = {&names->cab1, &names->cab2, &names->cab3};
        return cabs[row]->name;
    }
    if (row == numCabs)
        return "No cab";
    if (row == numCabs + 1)
        return files.isEmpty() ? "Load IR..." : "Load IR... (" + currentFile.getParentDirectory().getFileName() + ")";
    return files[row - numCabs - 2].getFileNameWithoutExtension();
}

bool CabMenuPanel::rowIsCurrent(int row) const
{
    if (row < numCabs)
        return currentChoice == cabChoices[row];
    if (row == numCabs)
        return currentChoice == cabchoice::noCab;
    if (row == numCabs + 1)
        return false;
    return currentChoice == cabchoice::custom && files[row - numCabs - 2] == currentFile;
}

int CabMenuPanel::rowAt(juce::Point<float> p) const
{
    for (int row = 0; row < getNumRows(); ++row)
        if (rowArea(row).contains(p))
            return row;
    return -1;
}

void CabMenuPanel::chooseRow(int row)
{
    if (row < 0)
        return;
    if (row < numCabs)
        onCabChosen(cabChoices[row]);
    else if (row == numCabs)
        onCabChosen(cabchoice::noCab);
    else if (row == numCabs + 1)
        onLoadRequested();
    else
        onFileChosen(files[row - numCabs - 2]);
}

void CabMenuPanel::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float corner = b.getWidth() * 0.02f;
    g.setColour(colours->panelBorder);
    g.fillRoundedRectangle(b, corner);
    g.setColour(colours->pageBackground);
    g.fillRoundedRectangle(b.reduced(2.0f), corner);
    for (int row = 0; row < getNumRows(); ++row)
    {
        const auto area = rowArea(row).reduced(4.0f, 1.0f);
        if (row == hoverRow || (hasKeyboardFocus(false) && rowIsCurrent(row) && hoverRow < 0))
        {
            g.setColour(colours->comboHighlight);
            g.fillRoundedRectangle(area, area.getHeight() * 0.1f);
        }
        if (row == numCabs + 2 || row == numCabs + 1)
        {
            g.setColour(colours->menuSeparator);
            g.fillRect(area.getX(), area.getY() - 1.0f, area.getWidth(), 1.0f);
        }
        const bool current = rowIsCurrent(row);
        g.setColour(current ? juce::Colours::white : colours->menuItemText.withAlpha(0.75f));
        g.setFont((current ? fonts->bold : fonts->regular).withHeight(area.getHeight() * rowTextShare));
        g.drawFittedText(rowText(row), area.reduced(area.getHeight() * 0.4f, 0.0f).toNearestInt(),
                         juce::Justification::centredLeft, 1, 0.8f);
    }
}

void CabMenuPanel::mouseMove(const juce::MouseEvent& e)
{
    const int row = rowAt(e.position);
    if (row != hoverRow)
    {
        hoverRow = row;
        repaint();
    }
}

void CabMenuPanel::mouseExit(const juce::MouseEvent&)
{
    hoverRow = -1;
    repaint();
}

void CabMenuPanel::mouseUp(const juce::MouseEvent& e)
{
    if (e.mouseWasClicked())
        chooseRow(rowAt(e.position));
}

bool CabMenuPanel::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        onCloseRequested();
        return true;
    }
    if (key == juce::KeyPress::downKey || key == juce::KeyPress::upKey)
    {
        const int step = key == juce::KeyPress::downKey ? 1 : -1;
        if (currentChoice == cabchoice::custom && !files.isEmpty())
            onFileChosen(neighbour(step));
        return true;
    }
    return false;
}
