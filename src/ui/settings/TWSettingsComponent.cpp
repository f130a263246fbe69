/*
 * Builds the settings page from named sections of rows and places them by measured text width.
 * addSection creates and removes sections and keeps their list sorted, and the list order is the
 * order on the page. Rows may also arrive after construction, and the methods that add them then
 * call resized, because a new row can change the shared column widths and the heights. resized,
 * sectionHeight and getContentHeight rest on the same ratios and must stay in step.
 */
#include "ui/settings/TWSettingsComponent.h"

#include <algorithm>

namespace
{
enum RadioGroup
{
    inputModeGroup = 121,
    dspQualityGroup = 123,
    formatGroup = 124,
    showValuesGroup = 126
};

constexpr float rowHeightRatio = 0.03f; // of the page's width
constexpr float rowSpacing = 5.0f;      // pixels between rows
constexpr float rowHeightFactor = 1.5f; // a row is this many row heights high
constexpr float topRatio = 0.025f;      // of the page's width, above the first section
} // namespace

TWSettingsSectionComponent::TWSettingsSectionComponent(const tonedial::ProductInfo& product,
                                                       const juce::String& sectionName)
    : titleLabel(sectionName, sectionName, juce::Justification::centredLeft), fonts(getSharedTWFonts(product))
{
    setName(sectionName);
    setTitle(sectionName);
    addAndMakeVisible(titleLabel);
}

// Takes ownership. The returned reference stays valid while the row is in the section, as the list
// moves pointers and not rows. Nothing is laid out here; that waits for the page's resized.
TWBaseSettingsComponent& TWSettingsSectionComponent::addRow(std::unique_ptr<TWBaseSettingsComponent> row)
{
    addAndMakeVisible(*row);
    rows.push_back(std::move(row));
    return *rows.back();
}

void TWSettingsSectionComponent::removeRow(const juce::String& rowTitle)
{
    // A JUCE component leaves its parent when deleted, so erasing the row also takes it off the
    // page. An unknown title changes nothing.
    std::erase_if(rows, [&](const auto& row) { return row->getTitle() == rowTitle; });
}

TWBaseSettingsComponent* TWSettingsSectionComponent::findRow(const juce::String& rowTitle) const
{
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row->getTitle() == rowTitle; });
    return found != rows.end() ? found->get() : nullptr;
}

void TWSettingsSectionComponent::paint(juce::Graphics& g)
{
    constexpr float cornerRatio = 0.002f;
    const float w = getFloatWidth(), h = getFloatHeight();
    if (h <= 0.0f)
        return;
    g.setColour(colours->sectionPanel);
    g.fillRoundedRectangle(layout.indent, layout.top, w - 2 * layout.indent, h - layout.top, w * cornerRatio);
}

void TWSettingsSectionComponent::resized()
{
    constexpr float titleRaiseRatio = 0.011f, titleWidthInRows = 6.0f;
    const float w = getFloatWidth(), rowH = layout.rowHeight;
    // The title stands above the panel. On a page 1000 wide rowH is 30 and layout.top 70: the
    // title spans 29 to 59, the panel starts at 70, and the first two rows start at 80 and 130.
    titleLabel.setBoundsFloat(getOffsetX() + layout.indent, layout.top - rowH - w * titleRaiseRatio,
                              rowH * titleWidthInRows, rowH);
    titleLabel.setFont(fonts->regular.withHeight(titleLabel.getFloatHeight()));

    // The folder row lines its path up with the second option of the format row.
    float alignmentX = 0.0f;
    float y = rowH / 3 + layout.top;
    for (const auto& row : rows)
    {
        // Stays 0 unless a format row comes earlier in the list, so the order in which the rows
        // were added matters. The box position carries over because both rows get the same x and
        // width.
        if (auto* folder = dynamic_cast<TWLocationSelectorComponent*>(row.get()))
            folder->setAlignmentX(alignmentX);
        row->setBoundsFloat(layout.indent, y, w - 2 * layout.indent, rowH * rowHeightFactor);
        if (auto* format = dynamic_cast<TWFormatToggleSettingsComponent*>(row.get()))
            alignmentX = static_cast<float>(format->getSecondBox().getX());
        y += row->getFloatHeight() + rowSpacing;
    }
}

TWSettingsComponent::TWSettingsComponent(const tonedial::ProductInfo& productInfo, bool standalone,
                                         bool dspQualityShown)
    : product(productInfo),
      store(*SettingsManager::getInstance(productInfo)),
      lookAndFeel(productInfo),
      isStandalone(standalone),
      showDspQuality(dspQualityShown),
      fonts(getSharedTWFonts(productInfo))
{
    setLookAndFeel(&lookAndFeel);

    // The section exists only while a stereo choice or the quality row calls for it; the input row
    // itself is added by updateAudioSection.
    addSection(audioSection, stereoAvailable || showDspQuality);
    if (auto* audio = findSection(audioSection))
        audio->removeRow(inputModeRow);

    if (showDspQuality && findRow(audioSection, dspQualityRow) == nullptr)
    {
        auto row = std::make_unique<TWToggleSettingComponent>(
            product, dspQualityRow, juce::String(), dspQualityGroup,
            TWToggleSettingComponent::Option{"High", &names->highQuality},
            TWToggleSettingComponent::Option{"Normal (low CPU)", &names->normalQuality});
        // The row has no settings key, so the choice goes only to the page's callback, which is
        // looked up at each click and can be replaced after construction.
        row->onToggle = [this](bool high) { onDspQualityChanged(high); };
        sectionNamed(audioSection).addRow(std::move(row));
    }

    if (isStandalone)
    {
        addSection(recordingSection, true);
        auto& recording = sectionNamed(recordingSection);
        if (recording.findRow(formatRow) == nullptr)
        {
            auto row = std::make_unique<TWFormatToggleSettingsComponent>(
                product, *this, formatRow, juce::String(), formatGroup,
                TWToggleSettingComponent::Option{".WAV", &names->wav},
                TWToggleSettingComponent::Option{".OGG", &names->ogg});
            // The stored flag means .OGG while the row reports .WAV, and this row type takes no
            // `inverted` argument, so both directions are turned round here: a stored true ticks
            // .OGG. Selecting without a report keeps the opening of the page from writing the flag
            // back.
            row->onToggle = [this](bool wav) { store.setBool(oggFormatKey, !wav); };
            row->setFirstOptionSelected(!store.getBool(oggFormatKey));
            recording.addRow(std::move(row));
        }
        recording.addRow(std::make_unique<TWLocationSelectorComponent>(product, folderRow));
    }
}

TWSettingsComponent::~TWSettingsComponent()
{
    // Rows go before the look-and-feel they are drawn with.
    sections.clear();
    // The look-and-feel is a member and is destroyed after this body, so the page must let go of
    // it first.
    setLookAndFeel(nullptr);
}

TWSettingsSectionComponent* TWSettingsComponent::findSection(const juce::String& name) const
{
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [&](const auto& section) { return section->getSectionName() == name; });
    return found != sections.end() ? found->get() : nullptr;
}

TWSettingsSectionComponent& TWSettingsComponent::sectionNamed(const juce::String& name)
{
    addSection(name, true);
    return *findSection(name);
}

TWBaseSettingsComponent* TWSettingsComponent::findRow(const juce::String& sectionName,
                                                      const juce::String& rowTitle) const
{
    auto* section = findSection(sectionName);
    return section != nullptr ? section->findRow(rowTitle) : nullptr;
}

TWToggleSettingComponent* TWSettingsComponent::findToggleRow(const juce::String& sectionName,
                                                             const juce::String& rowTitle) const
{
    // Null both for a missing row and for one that is not a toggle row; dynamic_cast passes null
    // through.
    return dynamic_cast<TWToggleSettingComponent*>(findRow(sectionName, rowTitle));
}

juce::StringArray TWSettingsComponent::getSectionNames() const
{
    juce::StringArray result;
    for (const auto& section : sections)
        result.add(section->getSectionName());
    return result;
}

// Makes the section's presence match shouldExist, and only sorts when it already does. Removal
// destroys the section's rows, so pointers from findRow end with it. Bounds are left to the next
// resized.
void TWSettingsComponent::addSection(const juce::String& name, bool shouldExist)
{
    auto* existing = findSection(name);
    if (existing == nullptr && shouldExist)
    {
        sections.push_back(std::make_unique<TWSettingsSectionComponent>(product, name));
        addAndMakeVisible(*sections.back());
    }
    else if (existing != nullptr && !shouldExist)
        std::erase_if(sections, [&](const auto& section) { return section.get() == existing; });
    sortSections();
}

void TWSettingsComponent::sortSections()
{
    // "Recording" comes last; the others in natural order of their names.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto& a, const auto& b)
                     {
                         const auto nameA = a->getSectionName(), nameB = b->getSectionName();
                         const bool aLast = nameA == recordingSection, bLast = nameB == recordingSection;
                         // When just one of the two is the recording section, a goes first exactly
                         // if b is that one.
                         if (aLast != bLast)
                             return bLast;
                         return nameA.compareNatural(nameB) < 0;
                     });
}

void TWSettingsComponent::updateAudioSection()
{
    // With neither stereo nor the quality row the whole section goes, and findSection below
    // returns null. With quality alone, just the input row is removed.
    addSection(audioSection, stereoAvailable || showDspQuality);
    if (stereoAvailable)
        addStereoOption();
    else if (auto* audio = findSection(audioSection))
        audio->removeRow(inputModeRow);
    resized();
}

void TWSettingsComponent::addStereoOption()
{
    if (findRow(audioSection, inputModeRow) != nullptr)
        return;
    auto row = std::make_unique<TWToggleSettingComponent>(product, inputModeRow, juce::String(), inputModeGroup,
                                                          TWToggleSettingComponent::Option{"Mono", &names->mono},
                                                          TWToggleSettingComponent::Option{"Stereo", &names->stereo});
    row->onToggle = [this](bool mono) { onInputModeChanged(mono); };
    sectionNamed(audioSection).addRow(std::move(row));
}

void TWSettingsComponent::addShowValuePopupsSettingsOption()
{
    addSection(preferencesSection, true);
    // Written only when absent, so a choice already stored is kept.
    if (!store.hasValue(hideValuePopupsKey))
        store.setBool(hideValuePopupsKey, false);
    if (findRow(preferencesSection, showValuesRow) != nullptr)
        return;
    // The key says hide while the row says show, hence the final true: choosing On stores false.
    auto row = std::make_unique<TWToggleSettingComponent>(
        product, showValuesRow, hideValuePopupsKey, showValuesGroup,
        TWToggleSettingComponent::Option{"On", &names->valuePopupsOn},
        TWToggleSettingComponent::Option{"Off", &names->valuePopupsOff}, true);
    row->onToggle = [this](bool show) { onShowValuePopupsChanged(show); };
    // The cast holds because addRow returns the row just passed in. onToggle is already set, so
    // the selection below reaches it: a stored true ticks Off and reports false.
    auto& added = static_cast<TWToggleSettingComponent&>(sectionNamed(preferencesSection).addRow(std::move(row)));
    // Chosen as a click would, so the editor hears the stored choice once.
    added.selectOption(!store.getBool(hideValuePopupsKey), juce::sendNotificationSync);
    resized();
}

void TWSettingsComponent::paint(juce::Graphics& g)
{
    g.setColour(colours->pageBackground);
    g.fillRect(getFloatBounds());
}

void TWSettingsComponent::resized()
{
    constexpr float indentRatio = 0.06f, sectionTopRatio = 0.04f;
    constexpr float columnSlack = 5.0f;
    const float w = getFloatWidth();
    const float rowH = w * rowHeightRatio;
    const auto font = fonts->regular.withHeight(rowH);

    // The widest text, measured: the same number of letters can differ by a letter's width. A title's
    // label also keeps its border free of text, a fixed number of pixels that small pages feel most.
    float titleWidth = 0.0f, optionWidth = 0.0f;
    // All sections are measured before the first is placed, so the columns line up across the
    // whole page.
    for (const auto& section : sections)
        for (const auto& row : section->getRows())
        {
            const auto border = static_cast<float>(row->getTitleLabel().getBorderSize().getLeftAndRight());
            titleWidth = std::max(titleWidth, font.getStringWidthFloat(row->getTitle()) + border);
            optionWidth = std::max(optionWidth, font.getStringWidthFloat(row->getOptionTitle()));
        }
    titleWidth += columnSlack;
    optionWidth += columnSlack;

    float y = w * topRatio;
    for (const auto& section : sections)
    {
        // Layout and column widths go in before the bounds, because the section's resized works
        // from them.
        section->setLayout({w * indentRatio, rowH + w * sectionTopRatio, rowH, titleWidth});
        for (const auto& row : section->getRows())
            row->setColumnWidths(titleWidth, optionWidth);
        section->setBoundsFloat(0.0f, y, w, sectionHeight(*section, w));
        y += section->getFloatHeight();
    }
}

float TWSettingsComponent::sectionHeight(const TWSettingsSectionComponent& section, float pageWidth)
{
    constexpr float sectionTopRatio = 0.04f, bottomRatio = 0.6f;
    constexpr float audioDspOnly = 0.91f, audioBoth = 0.95f, audioInputOnly = 0.93f;
    const float rowH = pageWidth * rowHeightRatio;
    const auto rowCount = static_cast<float>(section.getRows().size());
    // Adds the space below the rows and the title area above the panel, which has to match the top
    // that resized passes to setLayout. Two rows at width 1000 give 50 * 2 + 18 + 30 + 40 = 188,
    // and the last row ends at 175.
    const float height =
        (rowH * rowHeightFactor + rowSpacing) * rowCount + rowH * bottomRatio + rowH + pageWidth * sectionTopRatio;
    if (section.getSectionName() != audioSection)
        return height;
    const bool dsp = section.findRow(dspQualityRow) != nullptr;
    const bool input = section.findRow(inputModeRow) != nullptr;
    // Trims the audio section according to its rows. At width 1000 two rows take 188 * 0.95 =
    // 178.6, still past the last row's end at 175; quality alone takes 138 * 0.91 = 125.6, with
    // its row ending at 125.
    return height * (dsp && input ? audioBoth : dsp ? audioDspOnly : input ? audioInputOnly : 1.0f);
}

// Adds up the same heights as resized, but for a given width and without moving anything, so the
// height can be known before the page is sized. A page with only a two-row recording section gives
// 25 + 188 = 213 at width 1000.
float TWSettingsComponent::getContentHeight(float pageWidth) const
{
    float height = pageWidth * topRatio;
    for (const auto& section : sections)
        height += sectionHeight(*section, pageWidth);
    return height;
}
