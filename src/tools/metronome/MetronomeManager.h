#pragma once
// Polls the metronome engine at 60 Hz on the message thread and turns its flags into callbacks: a beat
// or accented beat has started (with the beat it published), the engine changed the tempo itself (tap
// tempo, speed trainer). It also ends a tap series two seconds (120 ticks) after the last tap.
// Without an engine (plug-in use) every tick returns at once.
#include "tools/metronome/MetronomeEngine.h"

#include <juce_events/juce_events.h>

#include <functional>

class MetronomeManager : private juce::Timer
{
public:
    static constexpr int pollHz = 60;
    static constexpr int tapSeriesTimeoutTicks = 120;

    MetronomeManager() { startTimerHz(pollHz); }
    ~MetronomeManager() override { stopTimer(); }

    std::function<void(int beat)> onBeat = [](int) {};
    std::function<void(int beat)> onAccentBeat = [](int) {};
    std::function<void(int bpm)> onTempoChanged = [](int) {};

    MetronomeEngine* engine = nullptr;
    // A tap restarts the count towards the end of the series.
    void tapped() noexcept { tapIdleTicks = 0; }

    // One poll; the timer calls it, tests call it directly.
    void timerCallback() override;

private:
    int tapIdleTicks = 0;
};
