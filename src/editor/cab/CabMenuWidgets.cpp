/*
 * Draws the cab menu's widgets from the product's pictures and fonts and passes mouse presses out
 * through std::function callbacks. State such as `choice`, the toggle states and the corner sizes
 * is set from outside and read at the next paint or resize, so a change to `choice` needs a
 * repaint to show. The panel sets each entry's corner size before its bounds, and its separators
 * and logo are placed with the same row arithmetic as its entries. In the custom row the parent
 * listens to its children's mouse events and sorts them by the component they began on.
 */
#include "editor/cab/CabMenuWidgets.h"

#include "ui/style/AssetLoaders.h"

namespace
{
// The cab button's pictures in their loading order; for "off" and "IR" the hover picture comes first.
constexpr const char* cabButtonPictures[] = {
    "CAB_1_svg",   "CAB_1_hover_svg",  "CAB_2_svg",  "CAB_2_hover_svg", "CAB_off_hover_svg",
    "CAB_off_svg", "CAB_IR_hover_svg", "CAB_IR_svg", "CAB_3_svg",       "CAB_3_hover_svg"};
// Shared by the cabinet entries, "No cab" and "Load IR...".
constexpr int cabRadioGroup = 666;
// Height over width, as is `logoAspect`: an icon 30 wide is drawn about 28 high.
constexpr float iconAspect = 0.9318181818f;
constexpr float logoAspect = 0.37055838f;
} // namespace

CabMenuButton::CabMenuButton(const tonedial::ProductInfo& product) : FloatPrecisionComponent("Cab Menu Picture")
{
    // The box over the picture is what opens the menu and is heard as "Cab Menu"; the picture, which
    // carries the same names, is not heard a second time.
    setAccessible(false);
    // Ownership passes to `images`. A picture that failed to load is still added, as a null, so
    // the later ones keep the positions that imageIndex() counts on.
    for (auto* name : cabButtonPictures)
        images.add(getAssetDrawable(product, name).release());
}

// The numbers are positions in `cabButtonPictures` and must change with its order. For example, a
// hovered custom choice gives 6, "CAB_IR_hover_svg", while a hovered cab2 gives 3,
// "CAB_2_hover_svg".
int CabMenuButton::imageIndex() const
{
    switch (choice)
    {
    case cabchoice::noCab:
        return hovered ? 4 : 5;
    case cabchoice::custom:
        return hovered ? 6 : 7;
    case cabchoice::cab2:
        return hovered ? 3 : 2;
    case cabchoice::cab3:
        return hovered ? 9 : 8;
    // Takes cab1 and also values outside the five known choices, so the result stays within the
    // table.
    default:
        return hovered ? 1 : 0;
    }
}

void CabMenuButton::mouseEnter(const juce::MouseEvent&)
{
    // The callback is for the custom choice alone; the hover picture below changes for every
    // choice.
    if (choice == cabchoice::custom)
        onMouseEnter();
    hovered = true;
    repaint();
}

void CabMenuButton::mouseExit(const juce::MouseEvent&)
{
    if (choice == cabchoice::custom)
        onMouseLeave();
    hovered = false;
    repaint();
}

void CabMenuButton::paint(juce::Graphics& g)
{
    const int index = imageIndex();
    if (index >= images.size())
    {
        juce::Logger::writeToLog("CabMenuButton::paint: imgIndex out of bounds");
        return;
    }
    // A null slot paints nothing.
    if (auto* picture = images[index])
        picture->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

CabIrMenuTextButton::CabIrMenuTextButton(const tonedial::ProductInfo& product, const juce::String& label,
                                         const char* imageName, const char* hoverImageName, bool inset, bool widthShare,
                                         float share)
    : FloatPrecisionTextButton(label),
      usesWidthFraction(widthShare),
      insetHighlight(inset),
      widthFraction(share),
      fonts(getSharedTWFonts(product)),
      image(getAssetDrawable(product, imageName)),
      hoverImage(getAssetDrawable(product, hoverImageName))
{
    setWantsKeyboardFocus(true);
}

void CabIrMenuTextButton::resized()
{
    // The paths are built here and just filled in paintButton(), so `cornerSize` has to be set
    // before the bounds are. Adding a rectangle appends to a path, hence the clearing first.
    const auto b = getFloatBounds();
    backgroundPath.clear();
    backgroundPath.addRoundedRectangle(b, cornerSize);
    highlightPath.clear();
    // An inset highlight stops at nine tenths of the width: 180 of an entry 200 wide.
    highlightPath.addRoundedRectangle(b.withWidth(insetHighlight ? std::max(0.9f * b.getWidth(), 0.0f) : b.getWidth()),
                                      cornerSize);
}

void CabIrMenuTextButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getFloatBounds();
    g.setColour(colours->cabPanel);
    g.fillPath(backgroundPath);
    // Keyboard focus shows as the pointer's highlight does.
    if (down || highlighted || hasKeyboardFocus(false))
    {
        g.setColour((down ? colours->cabPressed : colours->cabHighlight).withAlpha(0.8f));
        g.fillPath(highlightPath);
    }
    // The fraction counts only when `usesWidthFraction` is set, as for "No cab": an entry 400 wide
    // with 0.48 lays out its icon and text within the first 192. The other entries use their full
    // width and ignore the fraction they were given.
    const float contentWidth = usesWidthFraction ? widthFraction * b.getWidth() : b.getWidth();
    // With a content width of 200 and a height of 40, the margin is 17 and the icon 30 wide. The
    // text then starts at 64 and is 136 wide, which ends it exactly at the content's right edge.
    const float m = 0.085f * contentWidth, h = b.getHeight(), iconW = 0.75f * h, iconH = iconW * iconAspect;
    const juce::Rectangle<float> iconArea(b.getX() + m, b.getY() + (h - iconH) / 2.0f, iconW, iconH);
    // The chosen entry keeps the hover picture. Keyboard focus alone changes the background but
    // not the picture.
    if (auto* picture = (down || highlighted || getToggleState()) ? hoverImage.get() : image.get())
        picture->drawWithin(g, iconArea, juce::RectanglePlacement::stretchToFit, 1.0f);
    g.setFont(fonts->regular.withHeight(0.45f * h));
    g.setColour(getToggleState() ? juce::Colours::white : colours->cabItemText.withAlpha(0.5f));
    const juce::Rectangle<float> textArea(b.getX() + m + iconW + m, b.getY(), contentWidth - 2.0f * m - iconW, h);
    g.drawText(getButtonText(), textArea.toNearestInt(), juce::Justification::centredLeft, true);
}

CabIRDropDownMenu::CabIRDropDownMenu(const tonedial::ProductInfo& product, int cabs)
    : FloatPrecisionComponent("CabIRDropDownMenu"),
      noCabButton(product, "No cab", "CAB_off_menu_svg", "CAB_off_menu_hover_svg", false, true, 0.48f),
      customCabButton(product, "Load IR...", "CAB_IR_menu_svg", "CAB_IR_menu_hover_svg", true, false, 0.3f),
      numCabs(cabs)
{
    juce::Logger::writeToLog("CabIRDropDownMenu constructor");
    const UnidialComponentNames common;
    cab1Button = std::make_unique<CabIrMenuTextButton>(product, common.cab1.name, "CAB_1_menu_svg",
                                                       "CAB_1_hover_menu_svg", true, false, 0.3f);
    if (numCabs >= 2)
        cab2Button = std::make_unique<CabIrMenuTextButton>(product, common.cab2.name, "CAB_2_menu_svg",
                                                           "CAB_2_hover_menu_svg", true, false, 0.3f);
    if (numCabs >= 3)
        cab3Button = std::make_unique<CabIrMenuTextButton>(product, common.cab3.name, "CAB_3_menu_svg",
                                                           "CAB_3_hover_menu_svg", true, false, 0.3f);
    // Must follow the creation of the optional cabinets, as entries that are still null are
    // skipped. It can be called again later with another record.
    applyNames(common);
    // "No cab" is not among the collected items, so it gets no parent here and has to be added to
    // one elsewhere, though this object owns it.
    for (auto* entry : collectItems())
        addAndMakeVisible(entry);
    // JUCE applies a radio group among the children of one parent. "No cab" is not a child of this
    // panel, so the group alone does not switch it off when a cabinet here is chosen.
    for (auto* entry : {cab1Button.get(), cab2Button.get(), cab3Button.get(), &noCabButton, &customCabButton})
        if (entry != nullptr)
            entry->setRadioGroupId(cabRadioGroup, juce::dontSendNotification);
    // If the resource is absent, does not parse or has a root other than svg, `logo` stays null
    // and the panel is drawn without it.
    if (const auto resource = tonedial::getBinaryResource(product.assets, "Keltro_technology_logo_svg");
        resource.data != nullptr && resource.size > 0)
        if (auto xml = juce::parseXML(juce::String::createStringFromData(resource.data, resource.size));
            xml != nullptr && xml->hasTagName("svg"))
            logo = juce::Drawable::createFromSVG(*xml);
}

void CabIRDropDownMenu::applyNames(const UnidialComponentNames& names)
{
    const std::pair<CabIrMenuTextButton*, const ComponentTexts*> cabs[] = {
        {cab1Button.get(), &names.cab1}, {cab2Button.get(), &names.cab2}, {cab3Button.get(), &names.cab3}};
    for (auto [entry, texts] : cabs)
        if (entry != nullptr)
        {
            texts->applyWithTitleTo(*entry);
            entry->setButtonText(texts->name);
            entry->setTooltip(texts->helpText);
        }
    // These two keep the button texts from their constructors; the record supplies their names and
    // help texts.
    for (auto [entry, texts] : {std::pair{&noCabButton, &names.noCab}, std::pair{&customCabButton, &names.customCab}})
    {
        texts->applyWithTitleTo(*entry);
        entry->setTooltip(texts->helpText);
    }
}

juce::Array<CabIrMenuTextButton*> CabIRDropDownMenu::collectItems()
{
    // The order here is the order of the rows from the top. For one to three cabinets the count
    // equals `numCabs` + 1, which paintOverChildren() relies on when it works out the row height.
    juce::Array<CabIrMenuTextButton*> items{cab1Button.get()};
    if (cab2Button != nullptr)
        items.add(cab2Button.get());
    if (cab3Button != nullptr)
        items.add(cab3Button.get());
    items.add(&customCabButton);
    return items;
}

void CabIRDropDownMenu::resized()
{
    const auto b = getFloatBounds();
    const auto items = collectItems();
    separatorThickness = 0.007f * b.getHeight();
    // With three cabinets, 2% of the height is held back for the three separators of 0.7% each. At
    // a height of 200 the rows are 49 high and start 50.4 apart.
    const float h = (numCabs >= 3 ? 1.0f - 0.02f : 1.0f) * b.getHeight() / static_cast<float>(items.size());
    // The entries take a little under half the width and the logo uses the rest.
    // paintOverChildren() repeats this factor and the row height, so change both places together.
    const float w = b.getWidth() * 0.47826087f;
    for (int i = 0; i < items.size(); ++i)
    {
        // Set before the bounds, because the entry's resized() builds its rounded paths with it.
        items[i]->cornerSize = cornerSize;
        const float fi = static_cast<float>(i);
        items[i]->setBoundsFloat(b.getX() + itemInset, b.getY() + itemInset + fi * h + fi * separatorThickness, w, h);
    }
}

void CabIRDropDownMenu::paint(juce::Graphics& g)
{
    g.setColour(colours->cabPanel);
    g.fillRoundedRectangle(getFloatBounds(), cornerSize);
}

void CabIRDropDownMenu::paintOverChildren(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    if (b.getWidth() < 1.0f || b.getHeight() < 1.0f)
        return;
    const float n = static_cast<float>(numCabs + 1);
    const float h = (numCabs >= 3 ? 1.0f - 0.02f : 1.0f) * b.getHeight() / n, w = b.getWidth() * 0.47826087f;
    const float t = separatorThickness;
    g.setColour(colours->cabPanelLine);
    // One line fills the gap below each row but the last. At a height of 200 with three cabinets,
    // the first runs from 49 to 50.4 below the inset, just where the second row begins.
    for (int i = 0; i < numCabs; ++i)
    {
        const float fi = static_cast<float>(i);
        g.fillRoundedRectangle(b.getX() + 0.1f * w, b.getY() + itemInset + (fi + 1.0f) * h + fi * t, 0.8f * w, t,
                               cornerSize);
    }
    if (logo == nullptr)
        return;
    // `xF` places the logo's left edge in column widths, `hF` is a count of row heights, and `yF`
    // scales both the logo's width and its top.
    const auto [xF, hF, yF] = numCabs == 3   ? std::tuple{1.15f, 1.5f, 1.0f}
                              : numCabs == 2 ? std::tuple{1.1f, 1.2f, 1.0f}
                                             : std::tuple{1.2f, 1.0f, 0.8f};
    // For three cabinets in a panel of 400 by 200, the column is about 191 and the row 49, so the
    // logo is about 122 wide and 45 high, at x 220 and y 73.5.
    const float logoWidth = (b.getWidth() - w - hF * h) * 0.9f * yF;
    const juce::Rectangle<float> area(b.getX() + xF * w, b.getY() + yF * hF * h, logoWidth, logoWidth * logoAspect);
    logo->drawWithin(g, area, juce::RectanglePlacement::stretchToFit, logoOpacity());
}

VantorPrevNextButton::VantorPrevNextButton(bool next)
    : FloatPrecisionTextButton(next ? "Next" : "Previous"), isNext(next)
{
    setWantsKeyboardFocus(true);
}

void VantorPrevNextButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getFloatBounds();
    const float x = b.getX(), w = b.getWidth(), h = b.getHeight();
    const bool active = isActive();
    juce::Colour colour = active ? juce::Colours::white : colours->labelText;
    // Disabled wins over pressed, and pressed over hovered or focused. Hovering swaps the two
    // resting colours, so it shows on both active and inactive buttons.
    if (!isEnabled())
        colour = colours->cabButtonDisabled;
    else if (down)
        colour = juce::Colours::white.withAlpha(0.85f);
    else if (highlighted || hasKeyboardFocus(false))
        colour = active ? colours->labelText : juce::Colours::white;
    // At a height of 40 the chevron is 16 high and 11.2 wide, centred vertically and kept 4 from
    // the button's outer edge: the right edge for next, the left for previous.
    const float s = 0.4f * h, t = (h - s) / 2.0f;
    const float x1 = isNext ? w - 0.7f * s - 0.1f * h : x + 0.1f * h;
    juce::Path chevron;
    if (isNext)
    {
        chevron.startNewSubPath(x1, t);
        chevron.lineTo(x1 + 0.7f * s, t + s / 2.0f);
        chevron.lineTo(x1, t + s);
    }
    else
    {
        chevron.startNewSubPath(x1 + 0.7f * s, t);
        chevron.lineTo(x1, t + s / 2.0f);
        chevron.lineTo(x1 + 0.7f * s, t + s);
    }
    g.setColour(colour);
    g.strokePath(chevron, juce::PathStrokeType(0.08f * h, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

VantorCustomIRToggleButton::VantorCustomIRToggleButton(const tonedial::ProductInfo& product)
    : fonts(getSharedTWFonts(product))
{
    setName("custom ir button");
    setButtonText("Custom IR");
    // Its state is the editor's to set: a press chooses the file, it never switches the choice off.
    setClickingTogglesState(false);
    // The on/off state still exists although clicks do not change it, so the button is declared
    // toggleable separately.
    setToggleable(true);
    setWantsKeyboardFocus(true);
}

juce::String VantorCustomIRToggleButton::shownText(const juce::String& text)
{
    // A text of 60 characters is drawn whole, one of 61 as 9 + 3 + 9 = 21. The button text itself
    // stays complete.
    return text.length() > 60 ? text.substring(0, 9) + "..." + text.substring(text.length() - 9) : text;
}

void VantorCustomIRToggleButton::mouseDown(const juce::MouseEvent& e)
{
    // Keeps the base button from starting a click while the row is on or Ctrl is held. The parent
    // row's mouse listener still receives the press.
    if (!getToggleState() && !e.mods.isCtrlDown())
        FloatPrecisionToggleButton::mouseDown(e);
}

void VantorCustomIRToggleButton::mouseUp(const juce::MouseEvent& e)
{
    // The state is read afresh on release: if handling the press has switched the toggle on, the
    // release is dropped and no click follows from it.
    if (!getToggleState() && !e.mods.isCtrlDown())
        FloatPrecisionToggleButton::mouseUp(e);
}

void VantorCustomIRToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight()), h = getFloatHeight();
    if (highlighted || hasKeyboardFocus(false))
    {
        g.setColour(colours->cabHighlight.withAlpha(0.8f));
        g.fillRoundedRectangle(0.0f, 0.0f, W, H, 0.05f * h);
    }
    // The colour follows the `isActive` callback, asked at each paint, and not the toggle state.
    g.setColour(isActive() ? juce::Colours::white : colours->cabItemText.withAlpha(0.5f));
    g.setFont(fonts->regular.withHeight(0.58f * H));
    g.drawText(shownText(getButtonText()), juce::Rectangle<float>(0.068f * W, 0.0f, W - 0.136f * W, H),
               juce::Justification::centred, true);
}

CustomIrDropdownItem::CustomIrDropdownItem(const tonedial::ProductInfo& product)
    : FloatPrecisionComponent("CUSTOM IR"), customIrToggle(product)
{
    // Added first so that previous and next lie above it; it covers the whole row and would
    // otherwise take their clicks.
    addAndMakeVisible(customIrToggle);
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);
    // Return, space or a screen reader's press on the name choose it as a click on it does.
    customIrToggle.onClick = [this] { onTogglePressed(); };
    // Brings the children's mouse events to this row's own handlers, where `originalComponent`
    // tells which child was pressed.
    addMouseListener(this, true);
}

CustomIrDropdownItem::~CustomIrDropdownItem()
{
    removeMouseListener(this);
}

void CustomIrDropdownItem::resized()
{
    const float W = static_cast<float>(getWidth()), H = static_cast<float>(getHeight());
    customIrToggle.setBoundsFloat(0.0f, 0.0f, W, H);
    previousButton.setBoundsFloat(0.47f * H, 0.075f * H, 0.5f * H, H);
    // Mirrors the previous button: in a row of 300 by 20, previous spans 9.4 to 19.4 and next
    // 280.6 to 290.6.
    nextButton.setBoundsFloat(W - 0.5f * H - 0.47f * H, 0.075f * H, 0.5f * H, H);
}

void CustomIrDropdownItem::mouseDown(const juce::MouseEvent& e)
{
    // The name reports at the press itself, also while it is already on. A press on previous or
    // next just sets the flag that mouseExit() looks at; the step is not made here.
    if (e.originalComponent == &customIrToggle)
        onTogglePressed();
    else if (e.originalComponent == &previousButton || e.originalComponent == &nextButton)
        browsePressed = true;
}

void CustomIrDropdownItem::mouseExit(const juce::MouseEvent& e)
{
    // Exits from one child into another are not leaving the row.
    if (!browsePressed || getLocalBounds().contains(e.getEventRelativeTo(this).getPosition()))
        return;
    // Cleared before the callback, so several steps during one stay in the row end in a single
    // report: three presses on next and then leaving call it once.
    browsePressed = false;
    onBrowseFinished();
}
