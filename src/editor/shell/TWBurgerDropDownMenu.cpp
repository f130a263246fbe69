/*
 * Stacks the main menu's entries in equal rows and paints the panel, its shaded edge and the
 * separators. One item list drives child creation, layout and painting, so the gate entry counts
 * in all three or in none. Painting relies on the margin and corner size that the last layout
 * stored.
 */
#include "editor/shell/TWBurgerDropDownMenu.h"

#include "ui/style/AssetLoaders.h"

namespace
{
constexpr float marginOfHeight = 0.02f;
constexpr float cornerOfInnerHeight = 0.025f;
constexpr float separatorWidthShare = 0.8f, separatorHeightShare = 0.007f;
} // namespace

TWBurgerDropDownMenu::TWBurgerDropDownMenu(const tonedial::ProductInfo& product, bool withGate)
    : FloatPrecisionComponent("MainMenu"),
      settingsItem(product, "Settings"),
      gateItem(product, "Gate"),
      manualItem(product, "User Manual"),
      aboutItem(product, "About"),
      productsItem(product, "See Our Products"),
      hasGateSettings(withGate)
{
    names->settings.applyTo(settingsItem);
    names->gateSettings.applyTo(gateItem);
    names->userManual.applyTo(manualItem);
    names->about.applyTo(aboutItem);
    names->products.applyTo(productsItem);
    for (auto* item : getItems())
        addAndMakeVisible(item);
    settingsItem.setRoundedCorners(true, false);
    productsItem.setIcon(getTWCoreAssetImage(product, TWCoreImage::mainMenu));
    productsItem.setRoundedCorners(false, true);
}

// Entries from top to bottom. Settings stays first and products last with or without the gate,
// which the constructor's corner rounding depends on.
std::vector<TWMenuTextButton*> TWBurgerDropDownMenu::getItems()
{
    if (hasGateSettings)
        return {&settingsItem, &gateItem, &manualItem, &aboutItem, &productsItem};
    return {&settingsItem, &manualItem, &aboutItem, &productsItem};
}

void TWBurgerDropDownMenu::resized()
{
    const auto b = getFloatBounds();
    // At a height of 500 the margin is 10 and the inner height 480, so five items get 96 each and
    // four get 120; the corner size is 12.
    margin = b.getHeight() * marginOfHeight;
    const float inner = b.getHeight() - 2 * margin;
    cornerSize = inner * cornerOfInnerHeight;
    const auto items = getItems();
    const float itemHeight = inner / static_cast<float>(items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        items[i]->setCornerSize(cornerSize);
        items[i]->setBoundsFloat(b.getX() + margin, b.getY() + margin + static_cast<float>(i) * itemHeight,
                                 b.getWidth() - 2 * margin, itemHeight);
    }
}

void TWBurgerDropDownMenu::paint(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    // Four faint layers, each inset by a further fifth of the margin, overlap so that the shade
    // deepens inwards to about 19 percent black.
    for (int i = 0; i < 4; ++i)
    {
        const auto layer = b.reduced(static_cast<float>(i) * margin * 0.2f);
        g.setColour(juce::Colours::black.withAlpha(0.05f));
        g.fillRoundedRectangle(layer, 0.015f * layer.getHeight());
    }
    const auto panel = b.reduced(margin);
    g.setColour(colours->panelBorder);
    // The border is a fill one unit larger on each side, and the background fill then covers all
    // but that rim.
    g.fillRoundedRectangle(panel.expanded(1.0f), cornerSize);
    g.setColour(colours->pageBackground);
    g.fillRoundedRectangle(panel, cornerSize);
    const auto items = getItems();
    const float itemHeight = panel.getHeight() / static_cast<float>(items.size());
    g.setColour(colours->menuSeparator);
    // Starting at 1 puts lines only between items, each centred on a row boundary from the layout.
    for (size_t k = 1; k < items.size(); ++k)
    {
        const float h = b.getHeight() * separatorHeightShare;
        const float y = panel.getY() + static_cast<float>(k) * itemHeight;
        g.fillRoundedRectangle(b.getCentreX() - 0.5f * separatorWidthShare * b.getWidth(), y - 0.5f * h,
                               separatorWidthShare * b.getWidth(), h, cornerSize);
    }
}
