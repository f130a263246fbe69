#pragma once
// Fails the test program when the work of a scope outlasts its limit: a hung call cannot be interrupted,
// so the watchdog names what hung on the standard error stream and ends the program with a failure,
// long before a test runner's own timeout would.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    Watchdog(std::chrono::duration<double> limit, std::string whatIsWatched)
        : what(std::move(whatIsWatched)), thread([this, limit] { watch(limit); })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        wake.notify_one();
        thread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch(std::chrono::duration<double> limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (wake.wait_for(lock, limit, [this] { return finished; }))
            return;
        std::fprintf(stderr, "watchdog: %s took longer than %.1f s; stopping the program\n", what.c_str(),
                     limit.count());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }

    std::string what;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread thread; // last: it starts once the members it reads exist
};
