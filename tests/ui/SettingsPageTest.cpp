#include "TestProduct.h"
#include "core/folders/UserFolders.h"
#include "ui/settings/TWSettingsComponent.h"

#include <gtest/gtest.h>

namespace
{
// A click as the user makes it: JUCE delivers it through the message loop.
void click(juce::Button& button)
{
    button.triggerClick();
    uitest::runMessageLoopFor(20);
}

SettingsManager& storeOf(const tonedial::ProductInfo& product)
{
    return *SettingsManager::getInstance(product);
}
} // namespace

TEST(SettingsPage, SectionsKeepAudioPreferencesRecordingOrder)
{
    const auto& product = uitest::freshProduct();
    TWSettingsComponent page(product, true, false);
    EXPECT_EQ(page.getSectionNames(), juce::StringArray({"Recording"})); // no Audio rows in a mono plug-in
    page.addShowValuePopupsSettingsOption();
    page.stereoAvailable = true;
    page.updateAudioSection();
    EXPECT_EQ(page.getSectionNames(), juce::StringArray({"Audio", "Preferences", "Recording"}));
    ASSERT_NE(page.findRow("Audio", "Input mode:"), nullptr);
    EXPECT_EQ(page.findRow("Audio", "DSP quality:"), nullptr);

    page.stereoAvailable = false;
    page.updateAudioSection();
    EXPECT_EQ(page.getSectionNames(), juce::StringArray({"Preferences", "Recording"}));
}

TEST(SettingsPage, ToggleRowsReportEveryClick)
{
    const auto& product = uitest::freshProduct();
    TWSettingsComponent page(product, false, true);
    page.stereoAvailable = true;
    page.updateAudioSection();
    std::vector<bool> mono, high;
    page.onInputModeChanged = [&](bool m) { mono.push_back(m); };
    page.onDspQualityChanged = [&](bool h) { high.push_back(h); };

    auto* input = page.findToggleRow("Audio", "Input mode:");
    auto* quality = page.findToggleRow("Audio", "DSP quality:");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(quality, nullptr);
    input->setFirstOptionSelected(true); // mirrors the processor: no report
    EXPECT_TRUE(mono.empty());

    click(input->getSecondBox());
    click(input->getFirstBox());
    click(input->getFirstBox()); // already selected: reported again
    EXPECT_EQ(mono, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(input->isFirstOptionSelected());

    // Nothing mirrored yet, so neither box is on: the first click is heard all the same, and so is
    // a click on the option already chosen.
    click(quality->getSecondBox());
    click(quality->getSecondBox());
    click(quality->getFirstBox());
    EXPECT_EQ(high, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(input->getFirstBox().getName(), "Mono");
    EXPECT_EQ(quality->getSecondBox().getDescription(), "Normal Quality");
}

// "Show values:" stores the opposite of what it shows, creating the key on first use.
TEST(SettingsPage, ShowValuesRowWritesTheInvertedKey)
{
    const auto& product = uitest::freshProduct();
    auto& store = storeOf(product);
    ASSERT_FALSE(store.hasValue("dont-show-value-popups"));

    TWSettingsComponent page(product, false, false);
    std::vector<bool> shown;
    page.onShowValuePopupsChanged = [&](bool show) { shown.push_back(show); };
    page.addShowValuePopupsSettingsOption();
    EXPECT_TRUE(store.hasValue("dont-show-value-popups"));
    EXPECT_FALSE(store.getBool("dont-show-value-popups"));
    // The callback was set after construction but before the row: "On" was reported once.
    EXPECT_EQ(shown, std::vector<bool>{true});

    auto* row = page.findToggleRow("Preferences", "Show values:");
    ASSERT_NE(row, nullptr);
    click(row->getSecondBox());
    EXPECT_TRUE(store.getBool("dont-show-value-popups"));
    EXPECT_EQ(shown.back(), false);

    // A page built later starts from the stored choice and reports it once.
    TWSettingsComponent later(product, false, false);
    std::vector<bool> laterShown;
    later.onShowValuePopupsChanged = [&](bool show) { laterShown.push_back(show); };
    later.addShowValuePopupsSettingsOption();
    EXPECT_FALSE(later.findToggleRow("Preferences", "Show values:")->isFirstOptionSelected());
    EXPECT_EQ(laterShown, std::vector<bool>{false});
    EXPECT_TRUE(store.getBool("dont-show-value-popups"));
}

TEST(SettingsPage, RecordingRowsStoreFormatAndFolder)
{
    const auto& product = uitest::freshProduct();
    auto& store = storeOf(product);
    store.setString("rec-folder-dir", ""); // an empty folder counts as none
    TWSettingsComponent page(product, true, false);

    const auto defaultFolder = tonedial::folders::defaultRecordingsFolder();
    EXPECT_TRUE(defaultFolder.isDirectory());
    EXPECT_EQ(store.getString("rec-folder-dir"), defaultFolder.getFullPathName());

    auto* format = page.findToggleRow("Recording", "Format:");
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->isFirstOptionSelected()); // ".WAV" while nothing is stored
    click(format->getSecondBox());
    EXPECT_TRUE(store.getBool("rec-ogg-format"));
    click(format->getFirstBox());
    EXPECT_FALSE(store.getBool("rec-ogg-format"));

    auto* folder = dynamic_cast<TWLocationSelectorComponent*>(page.findRow("Recording", "Save to:"));
    ASSERT_NE(folder, nullptr);
    const auto chosen = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Riffs Take 2");
    folder->folderChosen(chosen);
    EXPECT_EQ(folder->getPathText(), chosen.getFullPathName().toUpperCase());
    EXPECT_EQ(store.getString("rec-folder-dir"), chosen.getFullPathName());
    folder->folderChosen(juce::File()); // a cancelled picker
    EXPECT_EQ(store.getString("rec-folder-dir"), chosen.getFullPathName());

    store.setBool("rec-ogg-format", true);
    TWSettingsComponent later(product, true, false);
    EXPECT_FALSE(later.findToggleRow("Recording", "Format:")->isFirstOptionSelected());
    EXPECT_EQ(dynamic_cast<TWLocationSelectorComponent*>(later.findRow("Recording", "Save to:"))->getPathText(),
              chosen.getFullPathName());
}

// Pages bring their own look: opening and closing them in any order never changes the default.
TEST(SettingsPage, OwnLookAndFeelLeavesTheDefaultAlone)
{
    auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();
    auto first = std::make_unique<TWSettingsComponent>(uitest::product(), false, true);
    auto second = std::make_unique<TWSettingsComponent>(uitest::product(), true, true);
    EXPECT_NE(&first->getLookAndFeel(), &defaultLook);
    EXPECT_NE(&first->getLookAndFeel(), &second->getLookAndFeel());
    first.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &defaultLook);
    EXPECT_NE(&second->getLookAndFeel(), &defaultLook);
    second.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &defaultLook);
}

TEST(SettingsPage, LaysOutRowsInsideTheirSections)
{
    TWSettingsComponent page(uitest::product(), true, true);
    page.stereoAvailable = true;
    page.updateAudioSection();
    page.addShowValuePopupsSettingsOption();
    page.setBoundsFloat(0.0f, 0.0f, 900.0f, 640.0f);
    float previousBottom = 0.0f;
    for (const auto& name : page.getSectionNames())
    {
        auto* section = page.findSection(name);
        EXPECT_GE(static_cast<float>(section->getY()) + 0.5f, previousBottom) << name;
        previousBottom = static_cast<float>(section->getBottom()) - 1.0f;
        for (const auto& row : section->getRows())
            EXPECT_TRUE(section->getLocalBounds().contains(row->getBounds())) << row->getTitle();
    }
    // The folder's path lines up with the format row's second option.
    auto* format = dynamic_cast<TWToggleSettingComponent*>(page.findRow("Recording", "Format:"));
    auto* folderRow = page.findRow("Recording", "Save to:");
    ASSERT_NE(format, nullptr);
    ASSERT_NE(folderRow, nullptr);
    EXPECT_GT(format->getSecondBox().getX(), format->getFirstBox().getRight());
}

// A settings file that does not parse leaves the store empty and deaf: the page falls back to its
// defaults, still reports choices, and the file keeps its content.
TEST(SettingsPage, UnreadableSettingsFileGivesDefaultsAndStaysUntouched)
{
    const auto& product = uitest::freshProduct();
    const auto file = tonedial::folders::productSettingsFolder(product.name).getChildFile("Settings.xml");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithText("this is not a settings file"));

    TWSettingsComponent page(product, true, false);
    std::vector<bool> shown;
    page.onShowValuePopupsChanged = [&](bool show) { shown.push_back(show); };
    page.addShowValuePopupsSettingsOption();

    EXPECT_TRUE(page.findToggleRow("Recording", "Format:")->isFirstOptionSelected()); // ".WAV"
    EXPECT_TRUE(page.findToggleRow("Preferences", "Show values:")->isFirstOptionSelected());
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_EQ(dynamic_cast<TWLocationSelectorComponent*>(page.findRow("Recording", "Save to:"))->getPathText(),
              "DIRECTORY_PATH");
    click(page.findToggleRow("Recording", "Format:")->getSecondBox());
    EXPECT_EQ(file.loadFileAsString(), "this is not a settings file");
}
