/*
 * Checks the texts, link and layout of the About window, and the dots that announce a newer
 * products version. The news manager compares an arriving version with the one in the product's
 * settings and reports through onNewsAvailable; the stored number is the state that decides what
 * the next result does. Some tests hand a result straight to applyResult, while others supply a
 * fetch and run the message loop, because the delayed start and the polling happen there. Each
 * news test that touches settings takes a fresh product and seeds the stored version before the
 * manager acts.
 */
#include "TestProduct.h"
#include "ui/news/WebsiteNews.h"
#include "ui/popups/TWAboutWindow.h"

#include <gtest/gtest.h>

// The compiler pads a one-digit day with a second space, as in "Dec  9 2031", so the year has to
// be found from the end of the date and not by counting spaces from the front.
TEST(AboutWindow, RightsLineTakesTheYearOfTheBuildDate)
{
    // The sign is given as its two UTF-8 bytes, and CharPointer_UTF8 makes juce::String decode
    // them as one character.
    const auto copyright = juce::String(juce::CharPointer_UTF8("\xc2\xa9"));
    EXPECT_EQ(about::rightsLine("Apr 29 2025", "Tarnwell Digital"), copyright + " 2025 Tarnwell Digital");
    EXPECT_EQ(about::rightsLine("Dec  9 2031", "Tarnwell Digital"), copyright + " 2031 Tarnwell Digital");

    // The window shows the line of its own build.
    TWAboutWindow window(uitest::product());
    const auto year = juce::String(__DATE__).fromLastOccurrenceOf(" ", false, false);
    EXPECT_EQ(window.rightsLabel.getText(), copyright + " " + year + " Tarnwell Digital");
}

// The maker's word ends at the first space or opening parenthesis, whichever comes first:
// "Intel(R) Core(TM) i7-8700 CPU" is cut at the parenthesis, "AMD Ryzen 9 7950X" at the space.
TEST(AboutWindow, VersionLineNamesTheProcessorMaker)
{
    EXPECT_EQ(about::processorMakerWord("Intel(R) Core(TM) i7-8700 CPU"), "Intel");
    EXPECT_EQ(about::processorMakerWord("AMD Ryzen 9 7950X"), "AMD");
    EXPECT_EQ(about::processorMakerWord("Apple(M1)"), "Apple");
    EXPECT_EQ(about::processorMakerWord("Graviton"), "Graviton"); // no space, no parenthesis: used whole
    EXPECT_EQ(about::versionLine("1.0.204", "Intel(R) Core", "Windows 10"), "1.0.204 (Intel x64), Windows 10");

    TWAboutWindow window(uitest::product());
    // Only the start is compared, since the rest depends on the machine that runs the test.
    EXPECT_TRUE(window.versionLabel.getText().startsWith("1.0.204 ("));
}

TEST(AboutWindow, LinkOpensNothingWithoutAWellFormedAddress)
{
    EXPECT_TRUE(TWAboutWindow(uitest::product()).getLinkUrl().isEmpty());
    EXPECT_TRUE(TWAboutWindow(uitest::product(), "not an address").getLinkUrl().isEmpty());
    // toString(true) includes the query parameters, so this also checks the tags added to the
    // plain address.
    EXPECT_EQ(TWAboutWindow(uitest::product(), "https://example.org/").getLinkUrl().toString(true),
              "https://example.org/?utm_source=App&utm_medium=licensing&utm_campaign=about&utm_id=TonedialUiTest");
}

TEST(AboutWindow, PlacesItsLinesDownThePanel)
{
    juce::Component editor;
    editor.setBounds(0, 0, 1000, 700);
    TWAboutWindow window(uitest::product());
    editor.addAndMakeVisible(window);
    window.setBoundsFloat(155.0f, 115.0f, 690.0f, 469.0f);
    EXPECT_LT(window.productLabel.getBounds().getCentreY(), window.versionLabel.getBounds().getCentreY());
    EXPECT_LT(window.versionLabel.getBounds().getCentreY(), window.rightsLabel.getBounds().getCentreY());
    // Positions scale with the panel's height: 0.67 of 469 is about 314, and the font below is
    // about 22.5 high. One pixel of tolerance covers the rounding of getBounds to whole pixels.
    EXPECT_NEAR(window.rightsLabel.getBounds().toFloat().getCentreY(), 0.67f * 469.0f, 1.0f);
    EXPECT_NEAR(window.rightsLabel.getFont().getHeight(), 0.048f * 469.0f, 0.01f);
    EXPECT_LT(window.trademarkLabel.getBottom(), window.getHeight());
}

namespace
{
// A fetch whose result the test hands over when it likes.
struct PendingNews
{
    // The promise must be declared before the fetch, whose initialiser takes its future.
    std::promise<std::unique_ptr<NewsResult>> promise;
    WebsiteNewsFetch fetch{promise.get_future()};

    // Call this at most once per object: a second set_value on the same promise throws.
    void arrive(int version)
    {
        auto result = std::make_unique<NewsResult>();
        result->version = version;
        promise.set_value(std::move(result));
    }
};

// Must equal the key the manager uses, because the tests seed and read the store directly through
// it.
constexpr const char* versionKey = "last_store_version_checked";
} // namespace

// The dots show only for a version newer than the one stored; the first result only stores it.
TEST(ProductsNotification, ShowsDotsOnlyForANewerVersion)
{
    struct Case
    {
        int stored; // -1: nothing stored yet
        int arriving;
        bool dots;
        int storedAfter;
    };
    // With 7 stored and 8 arriving the dots show but 7 stays stored, so a result alone never marks
    // the news as seen. With 9 stored, an arriving 8 neither shows dots nor lowers the number.
    const Case cases[] = {{-1, 7, false, 7}, {7, 7, false, 7}, {7, 8, true, 7}, {9, 8, false, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", arriving " << c.arriving);
        const auto& product = uitest::freshProduct();
        auto& store = *SettingsManager::getInstance(product);
        if (c.stored >= 0)
            store.setInt(versionKey, c.stored);
        // No fetch is needed, as applyResult is given the result directly.
        WebsiteNewsManager manager(product, nullptr);
        std::vector<bool> dots;
        manager.onNewsAvailable = [&](bool shown) { dots.push_back(shown); };
        manager.applyResult({c.arriving, {}});
        // Without newer news the callback must not run at all; a call with false would fail here
        // too.
        EXPECT_EQ(dots, c.dots ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(store.getString(versionKey).getIntValue(), c.storedAfter);
    }
}

TEST(ProductsNotification, VisitingTheProductsPageKeepsTheNewestVersion)
{
    const auto& product = uitest::freshProduct();
    auto& store = *SettingsManager::getInstance(product);
    store.setInt(versionKey, 7);
    WebsiteNewsManager manager(product, nullptr);
    std::vector<bool> dots;
    manager.onNewsAvailable = [&](bool shown) { dots.push_back(shown); };

    manager.markProductsSeen(); // before any news: the stored 7 is not lowered to 1
    EXPECT_EQ(store.getString(versionKey).getIntValue(), 7);
    manager.applyResult({8, {}});
    manager.markProductsSeen();
    EXPECT_EQ(store.getString(versionKey).getIntValue(), 8);
    // Each visit reports false, even the one before any news, and the arriving 8 reports true
    // between them.
    EXPECT_EQ(dots, (std::vector<bool>{false, true, false}));
}

TEST(ProductsNotification, CheckWaitsWithoutBlockingAndGivesUpAfterTwoSeconds)
{
    const auto& product = uitest::freshProduct();
    SettingsManager::getInstance(product)->setInt(versionKey, 3);
    // Declared before the manager, which is given a pointer to this fetch, so that the fetch is
    // destroyed after it.
    PendingNews news;
    auto manager = std::make_shared<WebsiteNewsManager>(product, &news.fetch);
    std::vector<bool> dots;
    manager->onNewsAvailable = [&](bool shown) { dots.push_back(shown); };

    const auto started = juce::Time::getMillisecondCounterHiRes();
    WebsiteNewsManager::checkWebsiteNewsAsync(manager);
    uitest::runMessageLoopFor(700); // the check starts after 500 ms and then polls
    // A check that blocked until its two-second limit would push the elapsed time well past 1000
    // ms, because the result has not arrived yet.
    EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 1000.0); // the loop was never held up
    EXPECT_TRUE(dots.empty());
    news.arrive(4);
    uitest::runMessageLoopFor(200);
    EXPECT_EQ(dots, std::vector<bool>{true});

    // A result later than the two seconds is not waited for.
    PendingNews late;
    // Showing the dots for 4 left 3 in the store, so version 5 would add a second entry to dots if
    // it were still accepted. The unchanged size therefore shows that the late result was dropped.
    auto second = std::make_shared<WebsiteNewsManager>(product, &late.fetch);
    second->onNewsAvailable = [&](bool shown) { dots.push_back(shown); };
    second->checkNow();
    uitest::runMessageLoopFor(2200);
    late.arrive(5);
    uitest::runMessageLoopFor(200);
    EXPECT_EQ(dots.size(), 1u);
}

TEST(ProductsNotification, NothingHappensForAClosedEditorOrWithoutAnAddress)
{
    const auto& product = uitest::freshProduct();
    SettingsManager::getInstance(product)->setInt(versionKey, 3);
    PendingNews news;
    // The result is ready and newer than the stored 3, so a check that still ran would certainly
    // call back.
    news.arrive(9);
    int calls = 0;
    {
        // The test holds the only visible owner, and the inner scope releases it before the delay
        // is over. The pending check must therefore not keep the manager alive.
        auto manager = std::make_shared<WebsiteNewsManager>(product, &news.fetch);
        manager->onNewsAvailable = [&](bool) { ++calls; };
        WebsiteNewsManager::checkWebsiteNewsAsync(manager);
    } // the editor closed within the 500 ms
    uitest::runMessageLoopFor(700);
    EXPECT_EQ(calls, 0);

    WebsiteNewsFetch noAddress{juce::URL()};
    EXPECT_EQ(noAddress.waitForResult(0), nullptr);
}

TEST(ProductsNotification, ParsesTheNewsFile)
{
    const auto result = WebsiteNewsFetch::parse(R"({"version": 12, "link": "https://example.org/new"})");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->version, 12);
    EXPECT_EQ(result->link.toString(false), "https://example.org/new");
    // A version that is not a number rejects the whole file instead of being read as 0.
    EXPECT_EQ(WebsiteNewsFetch::parse(R"({"version": "twelve"})"), nullptr);
    EXPECT_EQ(WebsiteNewsFetch::parse("not json"), nullptr);
}

// The fetch reads whatever its address serves; a local file stands in for the maker's server.
TEST(ProductsNotification, FetchReadsTheNewsFileOffTheMessageThread)
{
    const auto file = juce::File::createTempFile("news.json");
    ASSERT_TRUE(file.replaceWithText(R"({"version": 21, "link": "https://example.org/21"})"));
    WebsiteNewsFetch fetch{juce::URL(file)};
    // Waits at most two seconds for the background read. The result is moved out to the caller,
    // which is why the second call below gets null.
    const auto result = fetch.waitForResult(2000);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->version, 21);
    EXPECT_EQ(fetch.waitForResult(0), nullptr); // handed out once
    file.deleteFile();
}
