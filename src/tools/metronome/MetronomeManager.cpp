/*
 * Takes each engine flag with an exchange, so a flag raised once gives one callback.
 */
#include "tools/metronome/MetronomeManager.h"

void MetronomeManager::timerCallback()
{
    if (engine == nullptr)
        return;
    if (engine->isPlaying())
    {
        if (engine->clickFlag.exchange(false))
            onBeat(engine->publishedBeat.load());
        if (engine->accentFlag.exchange(false))
            onAccentBeat(engine->publishedBeat.load());
    }
    // The && keeps the idle count still outside tap mode.
    if (engine->isTapMode() && ++tapIdleTicks >= tapSeriesTimeoutTicks)
    {
        engine->endTapSeries();
        tapIdleTicks = 0;
    }
    if (engine->bpmChangedForUi.exchange(false))
        onTempoChanged(engine->requestedBpm.load());
}
