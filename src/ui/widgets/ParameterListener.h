#pragma once
// Hands a host parameter's changes to a callback. Synchronous: the callback runs at once on whatever
// thread changed the parameter. Asynchronous: the changing thread only stores the value and raises a
// flag (two atomic writes, safe from the audio thread), and a message-thread timer delivers the latest
// value, polling every 20 ms while values arrive and slowing by 10 ms a quiet tick to 250 ms.
// Intermediate values between two ticks are dropped. Construct and destroy on the message thread.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class ParameterListener : public juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    static constexpr int firstPollMs = 100;
    static constexpr int busyPollMs = 20;
    static constexpr int pollSlowdownMs = 10;
    static constexpr int idlePollMs = 250;

    // parameter may be null (nothing is listened to).
    ParameterListener(juce::AudioProcessorParameter* parameter, std::function<void(float)> callback, bool asynchronous);
    ~ParameterListener() override;

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}

private:
    void timerCallback() override;

    juce::AudioProcessorParameter* parameter;
    std::atomic<int> changed{0};
    std::atomic<float> latestValue{0.0f};
    std::function<void(float)> callback;
    bool asynchronous;
};
