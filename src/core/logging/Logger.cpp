#include "core/logging/Logger.h"

#include <mutex>

namespace tw
{
namespace
{
class DiscardingLogger final : public juce::Logger
{
public:
    void logMessage(const juce::String&) override {}
};

std::mutex& installMutex()
{
    static std::mutex mutex;
    return mutex;
}

int liveLoggers = 0;

DiscardingLogger& processLogger()
{
    static DiscardingLogger logger;
    return logger;
}
} // namespace

Logger::Logger()
{
    const std::scoped_lock lock(installMutex());
    if (liveLoggers++ == 0 || juce::Logger::getCurrentLogger() == nullptr)
        juce::Logger::setCurrentLogger(&processLogger());
}

Logger::~Logger()
{
    const std::scoped_lock lock(installMutex());
    if (--liveLoggers == 0 && juce::Logger::getCurrentLogger() == &processLogger())
        juce::Logger::setCurrentLogger(nullptr);
}
} // namespace tw
