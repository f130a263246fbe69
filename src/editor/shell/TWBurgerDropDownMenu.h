#pragma once
// The main menu: "Settings", "Gate" (when the product has the gate page), "User Manual", "About" and
// "See Our Products", stacked in one rounded panel. The editor shows and hides it. Message thread only.
#include "ui/style/TWColors.h"
#include "ui/style/TWComponentNames.h"
#include "ui/widgets/KitWidgets.h"

#include <vector>

class TWBurgerDropDownMenu : public FloatPrecisionComponent
{
public:
    TWBurgerDropDownMenu(const tonedial::ProductInfo& product, bool hasGateSettings);

    TWMenuTextButton settingsItem, gateItem, manualItem, aboutItem, productsItem;

    // The visible items in display order.
    std::vector<TWMenuTextButton*> getItems();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    const bool hasGateSettings;
    std::shared_ptr<TWColors> colours = getSharedTWColors();
    std::shared_ptr<TWComponentNames> names = getSharedTWComponentNames();
    float margin = 1.0f;
    float cornerSize = 1.0f;
};
