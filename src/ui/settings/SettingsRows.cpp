/*
 * Builds the rows of a settings page: a title column followed by a pair of exclusive tick boxes or
 * a folder picker, with the user's choice written to the settings store. A click on a box goes
 * through report to the onToggle callback and then to the store, while setFirstOptionSelected
 * changes the boxes silently. The column widths must be set before a row is laid out. Derived
 * resized methods call their base first because they build on the positions it sets.
 */
#include "ui/settings/SettingsRows.h"

#include "core/folders/UserFolders.h"
#include "ui/style/AssetLoaders.h"

namespace
{
constexpr int rowGap = 10; // pixels between the folder row's parts and the row's right edge
} // namespace

TWSettingsTickToggleButton::TWSettingsTickToggleButton()
{
    // Without this a click would not change the toggle state that paintButton and the click
    // handlers read.
    setClickingTogglesState(true);
}

void TWSettingsTickToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    constexpr float cornerRatio = 0.05f, lineRatio = 0.07f;
    const auto b = getFloatBounds();
    const float corner = b.getHeight() * cornerRatio;
    g.setColour(colours->text);
    if (getToggleState())
    {
        g.fillRoundedRectangle(b, corner);
        return;
    }
    const float m = b.getHeight() * lineRatio;
    // The outline is inset by half its thickness so that the stroke stays inside the box: a box 40
    // high has a line of 2.8 inset by 1.4.
    g.drawRoundedRectangle(b.reduced(m / 2), corner, m);
}

TWBaseSettingsComponent::TWBaseSettingsComponent(const tonedial::ProductInfo& productInfo, const juce::String& rowTitle)
    : product(productInfo),
      store(*SettingsManager::getInstance(productInfo)),
      fonts(getSharedTWFonts(productInfo)),
      titleLabel(rowTitle, rowTitle, juce::Justification::centredRight)
{
    setTitle(rowTitle);
    // A scale of 1 forbids squeezing, so a title too long for its column is cut short instead of
    // being drawn narrower than those of other rows.
    titleLabel.setMinimumHorizontalScale(1.0f);
    addAndMakeVisible(titleLabel);
}

void TWBaseSettingsComponent::setColumnWidths(float titleColumn, float optionColumn)
{
    // The widths are merely stored; they take effect at the next resized.
    titleWidth = titleColumn;
    optionWidth = optionColumn;
}

void TWBaseSettingsComponent::resized()
{
    const float h = getFloatHeight();
    // The text height follows the row's width, not its height, so rows of equal width get equal
    // text whatever their heights.
    const float t = getFloatWidth() * titleHeightRatio;
    titleLabel.setBoundsFloat(0.0f, h / 2 - t / 2, titleWidth, t);
    titleLabel.setFont(fonts->regular.withHeight(titleLabel.getFloatHeight()));
}

TWToggleSettingComponent::TWToggleSettingComponent(const tonedial::ProductInfo& productInfo,
                                                   const juce::String& rowTitle, const juce::String& settingsKey,
                                                   int radioGroup, const Option& first, const Option& second,
                                                   bool inverted)
    : TWBaseSettingsComponent(productInfo, rowTitle),
      firstLabel(first.text, juce::Justification::centredLeft),
      secondLabel(second.text, juce::Justification::centredLeft),
      key(settingsKey),
      invertStored(inverted)
{
    for (auto* box : {&firstBox, &secondBox})
    {
        // JUCE applies a radio group among the children of one parent, so these two boxes exclude
        // each other without touching other rows. The id must not be 0, which means no group and
        // would let both be ticked.
        box->setRadioGroupId(radioGroup);
        addAndMakeVisible(*box);
    }
    // The names are optional, and a null pointer leaves the box without them.
    if (first.names != nullptr)
        first.names->applyTo(firstBox);
    if (second.names != nullptr)
        second.names->applyTo(secondBox);
    addAndMakeVisible(firstLabel);
    addAndMakeVisible(secondLabel);
    // Each box reports its own click; the radio group's switching the other box off is not a choice.
    firstBox.onClick = [this]
    {
        // When the second box is picked, the group switches this one off and its click handler can
        // run too; the state test drops that call. Clicking a box that is already ticked leaves it
        // ticked and reports the same choice again.
        if (firstBox.getToggleState())
            report(true);
    };
    secondBox.onClick = [this]
    {
        if (secondBox.getToggleState())
            report(false);
    };
}

void TWToggleSettingComponent::report(bool first)
{
    // The callback runs before the store is written, so a handler that reads the key still sees
    // the previous value.
    onToggle(first);
    // With an empty key nothing is stored and onToggle is the sole outcome. In an inverted row,
    // picking the first option stores false.
    if (key.isNotEmpty())
        store.setBool(key, invertStored ? !first : first);
}

void TWToggleSettingComponent::setFirstOptionSelected(bool first)
{
    // Without a notification the click handlers do not run, so showing a stored value neither
    // calls onToggle nor writes the store.
    selectOption(first, juce::dontSendNotification);
}

// Ticks one box and leaves it to the radio group to untick the other. A notification other than
// dontSendNotification leads through the click handler to report, just as a user's click does.
void TWToggleSettingComponent::selectOption(bool first, juce::NotificationType notification)
{
    (first ? firstBox : secondBox).setToggleState(true, notification);
}

void TWToggleSettingComponent::resized()
{
    TWBaseSettingsComponent::resized();
    constexpr float boxRatio = 0.85f, gapRatio = 0.015f;
    const float w = getFloatWidth(), h = getFloatHeight();
    const float t = w * titleHeightRatio, s = t * boxRatio, g = w * gapRatio;
    // Each part starts from the right edge of the one before. With titleWidth 300, optionWidth
    // 100, g = 15 and s = 17, the first box starts at 315, its label at 347, the second box at 477
    // and its label at 509.
    firstBox.setBoundsFloat(titleWidth + g, h / 2 - s / 2, s, s);
    firstLabel.setBoundsFloat(static_cast<float>(firstBox.getRight()) + g, h / 2 - t / 2, optionWidth, t);
    secondBox.setBoundsFloat(static_cast<float>(firstLabel.getRight()) + 2 * g, h / 2 - s / 2, s, s);
    // The width is measured with a font as tall as the whole row, although the text is drawn at
    // height t. Where the row is taller than t this leaves spare room at the label's right end,
    // where the format row puts its info icon.
    const float secondWidth = fonts->regular.withHeight(h).getStringWidthFloat(secondLabel.getText());
    secondLabel.setBoundsFloat(static_cast<float>(secondBox.getRight()) + g, h / 2 - t / 2, secondWidth, t);
    for (auto* label : {&firstLabel, &secondLabel})
        label->setFont(fonts->regular.withHeight(label->getFloatHeight()));
}

TWOggInfoIconComponent::TWOggInfoIconComponent(const tonedial::ProductInfo& product)
    : icon(getTWCoreAssetImage(product, TWCoreImage::info))
{
}

void TWOggInfoIconComponent::paint(juce::Graphics& g)
{
    if (icon.isValid())
        g.drawImage(icon, getFloatBounds(), juce::RectanglePlacement::stretchToFit);
}

TWFormatToggleSettingsComponent::TWFormatToggleSettingsComponent(const tonedial::ProductInfo& productInfo,
                                                                 FloatPrecisionComponent& settingsPage,
                                                                 const juce::String& rowTitle,
                                                                 const juce::String& settingsKey, int radioGroup,
                                                                 const Option& first, const Option& second)
    : TWToggleSettingComponent(productInfo, rowTitle, settingsKey, radioGroup, first, second),
      page(settingsPage),
      infoIcon(productInfo),
      tooltip("formatTooltip",
              "'OGG' files take less space on your drive.\nThey can be opened in most major DAWs,\nand audio "
              "players, such as VLC.",
              juce::Justification::centredLeft)
{
    const auto colours = getSharedTWColors();
    // The tooltip must not take the mouse: if it appeared under the pointer, the icon would get a
    // mouse exit and hide it again.
    tooltip.setInterceptsMouseClicks(false, false);
    tooltip.setColour(juce::Label::backgroundColourId, colours->text);
    tooltip.setColour(juce::Label::textColourId, colours->sectionPanel);
    // The tooltip is a child of the page, since a child of the row would be clipped to the row. It
    // is added hidden and shown while the mouse is over the icon.
    page.addChildComponent(tooltip);
    addAndMakeVisible(infoIcon);
    infoIcon.onMouseEnter = [this]
    {
        tooltip.setVisible(true);
        // Raised above its siblings on the page; false leaves the keyboard focus where it is.
        tooltip.toFront(false);
    };
    infoIcon.onMouseExit = [this] { tooltip.setVisible(false); };
}

TWFormatToggleSettingsComponent::~TWFormatToggleSettingsComponent()
{
    // The page is used here, so it must outlive this row.
    page.removeChildComponent(&tooltip);
}

void TWFormatToggleSettingsComponent::resized()
{
    TWToggleSettingComponent::resized();
    constexpr float unitRatio = 0.47f, tooltipHeightUnits = 3.5f, tooltipWidthUnits = 18.0f, raise = 0.8f;
    constexpr float largeRowHeight = 266.0f, smallFontFactor = 0.95f;
    const float h = getFloatHeight(), u = h * unitRatio;
    // The icon is a square of half the row's height, centred vertically and ending at the second
    // label's right edge, so the base layout must have run.
    infoIcon.setBoundsFloat(static_cast<float>(secondLabel.getRight()) - h / 2, h / 4, h / 2, h / 2);
    // Converts from the row's coordinates to the page's, in which the tooltip is placed. Going
    // through screen positions works however deeply the row is nested, but the row must already be
    // in its place on the page.
    const auto shift = getScreenPosition() - page.getScreenPosition();
    // In a row 40 high u is 18.8 and the tooltip 338.4 by 65.8. Its top lies 52.64 above the row's
    // middle, so about a fifth of it hangs below.
    tooltip.setBoundsFloat(static_cast<float>(infoIcon.getRight() + shift.x),
                           h / 2 + static_cast<float>(shift.y) - raise * tooltipHeightUnits * u, tooltipWidthUnits * u,
                           tooltipHeightUnits * u);
    tooltip.setFont(fonts->regular.withHeight(h > largeRowHeight ? u : smallFontFactor * u));
}

TWRecordingDirectoryPickerButton::TWRecordingDirectoryPickerButton(const tonedial::ProductInfo& product)
    : fonts(getSharedTWFonts(product))
{
}

void TWRecordingDirectoryPickerButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    constexpr float cornerRatio = 0.15f, textRatio = 0.55f;
    const auto b = getFloatBounds();
    // The pressed colour wins over the hover colour.
    g.setColour(down ? colours->buttonPressed : highlighted ? colours->buttonHover : colours->button);
    g.fillRoundedRectangle(b, b.getHeight() * cornerRatio);
    g.setColour(colours->buttonText);
    g.setFont(fonts->medium.withHeight(b.getHeight() * textRatio));
    g.drawText("Browse...", b, juce::Justification::centred, true);
}

TWLocationSelectorComponent::TWLocationSelectorComponent(const tonedial::ProductInfo& productInfo,
                                                         const juce::String& rowTitle)
    : TWBaseSettingsComponent(productInfo, rowTitle),
      browseButton(productInfo),
      recordingFolder(tonedial::folders::defaultRecordingsFolder())
{
    // Done even when the store names another folder, because openPicker falls back on this one if
    // the stored path is empty.
    if (!recordingFolder.isDirectory())
        recordingFolder.createDirectory(); // with its parent, the maker's folder
    // Writes the default at first use so that other readers of the key find a path; a folder
    // already stored is kept.
    if (store.getString(folderKey).isEmpty())
        store.setString(folderKey, recordingFolder.getFullPathName());

    names->recordingFolder.applyTo(browseButton);
    browseButton.onClick = [this] { openPicker(); };
    // Read after the default may have been written, so the placeholder text appears only if the
    // store still returns nothing.
    const auto stored = store.getString(folderKey);
    pathLabel.setText(stored.isNotEmpty() ? stored : juce::String(noFolderText), juce::dontSendNotification);
    pathLabel.setColour(juce::Label::textColourId, colours->textDisabled);
    addAndMakeVisible(browseButton);
    addAndMakeVisible(pathLabel);
}

TWLocationSelectorComponent::~TWLocationSelectorComponent() = default;

void TWLocationSelectorComponent::openPicker()
{
    const auto stored = store.getString(folderKey);
    // juce::File expects an absolute path, which is what both writers of this key store.
    const juce::File start = stored.isNotEmpty() ? juce::File(stored) : recordingFolder;
    // launchAsync returns at once and the chooser has to live until its callback, so it is held in
    // a member. Opening the picker again replaces the previous chooser.
    chooser = std::make_unique<juce::FileChooser>("Choose a directory", start, "*.wav", true);
    // The row may be deleted while the dialog is open; the SafePointer then turns null and the
    // result is dropped.
    juce::Component::SafePointer<TWLocationSelectorComponent> self(this);
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                         [self](const juce::FileChooser& done)
                         {
                             if (self != nullptr)
                                 self->folderChosen(done.getResult());
                         });
}

void TWLocationSelectorComponent::folderChosen(const juce::File& folder)
{
    // A cancelled dialog yields an empty File, which leaves both the label and the stored folder
    // as they were.
    if (folder == juce::File())
        return;
    pathLabel.setText(folder.getFullPathName().toUpperCase(), juce::dontSendNotification);
    // The upper-case form is for display alone. The store gets the path as chosen, since letter
    // case matters on some file systems.
    store.setString(folderKey, folder.getFullPathName());
}

void TWLocationSelectorComponent::resized()
{
    TWBaseSettingsComponent::resized();
    constexpr float gapRatio = 0.015f, buttonInset = 1.5f, pathHeightRatio = 0.85f;
    const float w = getFloatWidth(), h = getFloatHeight();
    // With w = 1000, titleWidth 300 and alignmentX 500, the button runs from 315 to 490 and the
    // path from 500 to 990. alignmentX must exceed x0 + rowGap, or no width is left for the
    // button.
    const float x0 = w * gapRatio + titleWidth;
    browseButton.setBoundsFloat(x0, buttonInset, alignmentX - x0 - rowGap, h - 2 * buttonInset);
    // Derived from the title's height, which the base call above has just set.
    const float l = pathHeightRatio * titleLabel.getFloatHeight();
    pathLabel.setBoundsFloat(alignmentX, h / 2 - l / 2, w - alignmentX - rowGap, l);
    pathLabel.setFont(fonts->regular.withHeight(pathLabel.getFloatHeight()));
}
