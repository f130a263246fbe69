#pragma once
// The products notification. The maker publishes a small JSON news file, {"version": n, "link": ...},
// with the version number of its latest release. WebsiteNewsFetch downloads and parses it on a thread
// of its own, and only when it has an address: with an empty address nothing is fetched and no result
// ever arrives. WebsiteNewsManager, one per open editor, waits for the result once, 500 ms after the
// editor opens, for at most 2 seconds, without blocking the message thread: it polls. When a result
// arrives it shows the notification dots only for a version newer than the one stored under
// "last_store_version_checked"; on the very first result it only stores the version.
#include "core/product/ProductInfo.h"

#include <juce_events/juce_events.h>

#include <future>
#include <memory>

struct NewsResult
{
    int version = 0;
    juce::URL link; // carried, not used by the editor
};

class WebsiteNewsFetch
{
public:
    // Starts fetching newsFileUrl off the message thread; an empty address starts nothing.
    explicit WebsiteNewsFetch(const juce::URL& newsFileUrl);
    // Takes a result that some other party fulfils.
    explicit WebsiteNewsFetch(std::future<std::unique_ptr<NewsResult>> pending);
    ~WebsiteNewsFetch();

    // Waits at most timeoutMs for the result and takes it; empty when none is started, the fetch
    // failed, or it is not ready by then. A result is handed out once.
    std::unique_ptr<NewsResult> waitForResult(int timeoutMs);

    // The news file's text as a result; empty unless it holds a whole-number "version".
    static std::unique_ptr<NewsResult> parse(const juce::String& json);

private:
    std::future<std::unique_ptr<NewsResult>> pendingResult;
};

class WebsiteNewsManager : private juce::Timer
{
public:
    static constexpr const char* versionKey = "last_store_version_checked";
    static constexpr int checkDelayMs = 500;
    static constexpr int waitLimitMs = 2000;
    static constexpr int pollIntervalMs = 50;

    // fetch may be null (no news); it is not owned and must outlive the manager.
    WebsiteNewsManager(const tonedial::ProductInfo& product, WebsiteNewsFetch* fetch);
    ~WebsiteNewsManager() override;

    // true shows the notification dots, false hides them.
    std::function<void(bool)> onNewsAvailable = [](bool) {};

    // Schedules the check 500 ms from now on the message thread, on the manager's own timer: a manager
    // gone by then (its editor closed) is simply not checked, and nothing is left pending at exit.
    static void checkWebsiteNewsAsync(std::shared_ptr<WebsiteNewsManager>& manager);

    // Begins waiting for the fetch (polling, up to 2 seconds). Message thread.
    void checkNow();
    // What a result does, once it has arrived.
    void applyResult(const NewsResult& result);
    // The products page was visited: keeps the latest version seen and hides the dots.
    void markProductsSeen();

private:
    void timerCallback() override;

    const tonedial::ProductInfo& product;
    WebsiteNewsFetch* fetch;
    double lastSeenVersion = 1.0;
    juce::uint32 waitDeadline = 0;
    bool checkScheduled = false; // the timer runs out the delay before the check
};
