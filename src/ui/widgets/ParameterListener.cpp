/*
 * Subscribes to the parameter for its own lifetime; asynchronous changes cross threads through two
 * atomics that the timer drains.
 */
#include "ui/widgets/ParameterListener.h"

ParameterListener::ParameterListener(juce::AudioProcessorParameter* listenedParameter,
                                     std::function<void(float)> onValue, bool deliverAsynchronously)
    : parameter(listenedParameter), callback(std::move(onValue)), asynchronous(deliverAsynchronously)
{
    if (parameter != nullptr)
        parameter->addListener(this);
    if (asynchronous)
        startTimer(firstPollMs);
}

ParameterListener::~ParameterListener()
{
    if (parameter != nullptr)
        parameter->removeListener(this);
    stopTimer();
}

void ParameterListener::parameterValueChanged(int, float newValue)
{
    if (!asynchronous)
    {
        callback(newValue);
        return;
    }
    // Stored before the flag is raised, so a tick that sees the flag reads this value or a newer
    // one.
    latestValue.store(newValue);
    changed.store(1);
}

void ParameterListener::timerCallback()
{
    int expected = 1;
    // The flag is cleared before the value is read, so a change landing in between is delivered
    // again, not lost.
    if (changed.compare_exchange_strong(expected, 0))
    {
        callback(latestValue.load());
        startTimer(busyPollMs);
    }
    else
        startTimer(juce::jmin(getTimerInterval() + pollSlowdownMs, idlePollMs));
}
