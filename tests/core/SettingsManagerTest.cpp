/*
 * Checks how the settings store creates, writes and guards its XML file. SetUp points HOME at a
 * fresh folder and picks a new product name before a test asks for the store, and TearDown
 * releases the store and then deletes the folder. The tests read the file itself to see what was
 * really written.
 */
#include "core/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own HOME, so the real settings are never touched, and its own product name,
// so the process-wide store of one test is not another's.
class SettingsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; the folder exists after the next call.
        home = juce::File::createTempFile("home");
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        name = "Tonedial Test " + juce::String(++counter);
        // The pointer leads into name, so name is a member and stays unchanged for the rest of the
        // test.
        product.name = name.toRawUTF8();
        product.settingsElementName = "TonedialTest";
    }
    void TearDown() override
    {
        // The stores live until JUCE shuts down, which these tests never start: release them here.
        juce::DeletedAtShutdown::deleteAll();
        home.deleteRecursively();
    }

    juce::File settingsFile() const
    {
        return home.getChildFile(".config")
            .getChildFile("Tarnwell Digital")
            .getChildFile(name)
            .getChildFile("Settings.xml");
    }

    // Static, because GoogleTest builds a new fixture object for each test and a plain member
    // would start again at zero.
    static inline int counter = 0;
    juce::File home;
    juce::String name;
    tonedial::ProductInfo product;
};
} // namespace

TEST_F(SettingsManagerTest, FirstUseCreatesTheFolderAndAnEmptyElement)
{
    auto* store = SettingsManager::getInstance(product);
    ASSERT_EQ(store->getSettingsFile(), settingsFile());
    auto xml = juce::XmlDocument::parse(settingsFile());
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("TonedialTest"));
    EXPECT_EQ(xml->getNumAttributes(), 0);
    EXPECT_FALSE(store->hasValue("rec-ogg-format"));
    // Asking again for the same product returns the same store, not a second one on the same file.
    EXPECT_EQ(SettingsManager::getInstance(product), store);
}

TEST_F(SettingsManagerTest, ChangesReachTheFileAtOnce)
{
    auto* store = SettingsManager::getInstance(product);
    store->setBool("rec-ogg-format", true);
    store->setString("rec-folder-dir", juce::String::fromUTF8("/tmp/Grüße"));
    auto xml = juce::XmlDocument::parse(settingsFile());
    EXPECT_EQ(xml->getStringAttribute("rec-ogg-format"), "1");
    EXPECT_EQ(xml->getStringAttribute("rec-folder-dir"), juce::String::fromUTF8("/tmp/Grüße"));

    const auto before = settingsFile().getLastModificationTime();
    // File times may be kept in whole seconds, so only after more than a second would a needless
    // rewrite show as a new time.
    juce::Thread::sleep(1100);
    store->removeValue("absent-key");
    EXPECT_EQ(settingsFile().getLastModificationTime(), before);
}

TEST_F(SettingsManagerTest, ADamagedFileMakesEveryOperationANoOpAndIsKept)
{
    // The bad file must be in place before the first getInstance, which is when the store loads
    // it.
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithText("not xml at all");
    auto* store = SettingsManager::getInstance(product);
    EXPECT_TRUE(store->hasLoadFailed());
    store->setBool("rec-ogg-format", true);
    // The refused write must not show in memory either, or the program would act on a setting that
    // is lost at exit.
    EXPECT_FALSE(store->getBool("rec-ogg-format"));
    EXPECT_EQ(store->getString("rec-folder-dir"), "");
    EXPECT_EQ(settingsFile().loadFileAsString(), "not xml at all");
}
