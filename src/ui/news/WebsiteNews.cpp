/*
 * Passes a version number from a download thread to the message thread through a future. The
 * manager's one timer first runs out the delay, then polls the future until a result or the
 * deadline comes. applyResult compares the result with the stored version, and markProductsSeen
 * later raises that version.
 */
#include "ui/news/WebsiteNews.h"

#include "core/settings/SettingsManager.h"

#include <chrono>

namespace
{
constexpr int connectionTimeoutMs = 2000;

std::unique_ptr<NewsResult> download(const juce::URL& url)
{
    const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs(connectionTimeoutMs);
    const auto stream = url.createInputStream(options);
    if (stream == nullptr)
        return {};
    return WebsiteNewsFetch::parse(stream->readEntireStreamAsString());
}
} // namespace

WebsiteNewsFetch::WebsiteNewsFetch(const juce::URL& newsFileUrl)
{
    if (newsFileUrl.toString(false).isNotEmpty())
        pendingResult = std::async(std::launch::async, download, newsFileUrl);
}

WebsiteNewsFetch::WebsiteNewsFetch(std::future<std::unique_ptr<NewsResult>> pending) : pendingResult(std::move(pending))
{
}

// The future of a running download waits for it here; its connection timeout bounds the wait.
WebsiteNewsFetch::~WebsiteNewsFetch() = default;

std::unique_ptr<NewsResult> WebsiteNewsFetch::waitForResult(int timeoutMs)
{
    if (!pendingResult.valid())
        return {};
    // A timeout of 0 only asks whether the result is there, which is how the manager polls without
    // blocking.
    if (pendingResult.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return {};
    // get leaves the future invalid, so later calls return empty at the first check.
    return pendingResult.get();
}

std::unique_ptr<NewsResult> WebsiteNewsFetch::parse(const juce::String& json)
{
    const auto parsed = juce::JSON::parse(json);
    const auto version = parsed.getProperty("version", {});
    // Text that is not JSON yields an empty value without properties and ends here too, as do 1.5
    // and a quoted "3".
    if (!(version.isInt() || version.isInt64()))
        return {};
    auto result = std::make_unique<NewsResult>();
    result->version = static_cast<int>(version);
    result->link = juce::URL(parsed.getProperty("link", {}).toString());
    return result;
}

WebsiteNewsManager::WebsiteNewsManager(const tonedial::ProductInfo& productInfo, WebsiteNewsFetch* newsFetch)
    : product(productInfo), fetch(newsFetch)
{
}

WebsiteNewsManager::~WebsiteNewsManager()
{
    stopTimer();
}

void WebsiteNewsManager::checkWebsiteNewsAsync(std::shared_ptr<WebsiteNewsManager>& manager)
{
    if (manager == nullptr)
        return;
    manager->checkScheduled = true;
    manager->startTimer(checkDelayMs);
}

void WebsiteNewsManager::checkNow()
{
    if (fetch == nullptr)
        return;
    waitDeadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(waitLimitMs);
    timerCallback();
}

void WebsiteNewsManager::timerCallback()
{
    // The flag tells the end of the delay from a poll. It must be cleared before checkNow, which
    // calls this method again and would otherwise recurse without end.
    if (checkScheduled)
    {
        checkScheduled = false;
        stopTimer();
        checkNow();
        return;
    }
    // A failed download also gives null and looks like one still running, so polling then goes on
    // until the deadline.
    if (auto result = fetch->waitForResult(0))
    {
        stopTimer();
        applyResult(*result);
        return;
    }
    // The first pass comes straight from checkNow with the timer stopped and starts it; later
    // passes leave it running.
    if (juce::Time::getMillisecondCounter() >= waitDeadline)
        stopTimer();
    else if (!isTimerRunning())
        startTimer(pollIntervalMs);
}

void WebsiteNewsManager::applyResult(const NewsResult& result)
{
    auto& store = *SettingsManager::getInstance(product);
    if (!store.hasValue(versionKey))
    {
        // The first result ever only sets the baseline.
        store.setInt(versionKey, result.version);
        lastSeenVersion = result.version;
        return;
    }
    // With 5 stored and 7 arriving the dots show, but 5 stays stored until markProductsSeen, so
    // the next editor shows them again.
    lastSeenVersion = result.version;
    if (result.version > store.getString(versionKey).getIntValue())
        onNewsAvailable(true);
}

void WebsiteNewsManager::markProductsSeen()
{
    auto& store = *SettingsManager::getInstance(product);
    const auto seen = static_cast<int>(lastSeenVersion);
    // A visit before any news arrived must not lower the version stored by an earlier one.
    if (!store.hasValue(versionKey) || seen > store.getString(versionKey).getIntValue())
        store.setInt(versionKey, seen);
    onNewsAvailable(false);
}
