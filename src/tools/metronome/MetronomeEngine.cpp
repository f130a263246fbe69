/*
 * Places click and accent samples into audio blocks at the requested tempo and works out a tempo
 * from taps. render takes over the requested values, finds the next click from nextSpacing and
 * samplesSinceClick, mixes what still sounds with playTails and calls startClick at each click.
 * startClick counts beats, subdivisions and trainer bars and raises the editor's flags. Tap tempo
 * and the trainer both write requestedBpm and set recompute, so their tempo enters through the
 * next render. setSampleRate replaces the buffers that render plays, so the two must not run at
 * the same time.
 */
#include "tools/metronome/MetronomeEngine.h"

namespace
{
const char* const clickNames[MetronomeEngine::numSounds] = {"Metronome1_click_wav", "Metronome2_click_wav",
                                                            "Metronome3_click_wav"};
const char* const accentNames[MetronomeEngine::numSounds] = {"Metronome1_accent_wav", "Metronome2_accent_wav",
                                                             "Metronome3_accent_wav"};
constexpr float silenceDb = -100.0f;
constexpr double longestTapSeconds = 2.0;

// Reads an embedded WAV file; an absent or unreadable one gives an empty sample.
juce::AudioBuffer<float> readWav(const tonedial::AssetCatalogue& assets, const char* name, double& rate)
{
    juce::AudioBuffer<float> samples;
    const auto resource = tonedial::getBinaryResource(assets, name);
    // On the early returns rate keeps the caller's value, so an absent sample still has a usable
    // rate for the ratio in setSampleRate.
    if (resource.data == nullptr)
        return samples;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(new juce::MemoryInputStream(resource.data, (size_t)resource.size, true), true));
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return samples;
    samples.setSize((int)reader->numChannels, (int)reader->lengthInSamples);
    samples.clear();
    reader->read(&samples, 0, samples.getNumSamples(), 0, true, true);
    rate = reader->sampleRate;
    return samples;
}

float gainOf(float db) noexcept
{
    return db > silenceDb ? std::pow(10.0f, db * 0.05f) : 0.0f;
}
} // namespace

MetronomeEngine::MetronomeEngine(const tonedial::AssetCatalogue& assets)
{
    accents[0].store(true);
    for (int i = 0; i < numSounds; ++i)
    {
        auto& s = sounds[(size_t)i];
        s.click = readWav(assets, clickNames[i], s.clickFileRate);
        s.accent = readWav(assets, accentNames[i], s.accentFileRate);
    }
    // Fills the host-rate buffers at the default rate and sets recompute, since samplesPerClick is
    // still 0 here.
    setSampleRate(hostRate);
}

void MetronomeEngine::resampleClick(juce::AudioBuffer<float>& destination, double ratio,
                                    const juce::AudioBuffer<float>& source)
{
    // The ratio is file rate over host rate: from 44100 to 48000 Hz it is 0.91875, and 1000
    // samples become 1088.
    destination.setSize(source.getNumChannels(), (int)(source.getNumSamples() / ratio));
    destination.clear();
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
    {
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        interpolator.process(ratio, source.getReadPointer(ch), destination.getWritePointer(ch),
                             destination.getNumSamples(), source.getNumSamples(), 0);
    }
}

void MetronomeEngine::setSampleRate(double rate)
{
    hostRate = rate;
    for (auto& s : sounds)
    {
        resampleClick(s.clickAtHostRate, s.clickFileRate / rate, s.click);
        resampleClick(s.accentAtHostRate, s.accentFileRate / rate, s.accent);
    }
    recompute.store(true);
}

int MetronomeEngine::subdivisionsPerBeat() const noexcept
{
    switch (noteValue)
    {
    case eighths:
        return 2;
    case sixteenths:
        return 4;
    case triplets:
        return 3;
    default:
        return 1;
    }
}

void MetronomeEngine::recomputeSpacing() noexcept
{
    // Cleared before the requests are read, so a request arriving during the calculation sets it
    // again and is met in the next block.
    recompute.store(false);
    // A tempo change alone keeps the place within the beat; a new note value restarts it, as the
    // old position may not exist there.
    if (noteValue != requestedNoteValue.load())
    {
        eighthCount.store(0);
        sixteenthCount.store(0);
        tripletCount.store(0);
    }
    noteValue = requestedNoteValue.load();
    bpm = requestedBpm.load();
    fractionAccumulator.store(0.0f);
    // 130 BPM in eighths is 260 clicks a minute; at 44100 Hz that is 10176.923 samples, kept as
    // 10176 and a fraction of 0.923.
    const float perMinute = (float)bpm * (float)subdivisionsPerBeat();
    const double spacing = 60.0 / perMinute * hostRate;
    samplesPerClick = (int)spacing;
    samplesPerClickFraction = (float)(spacing - samplesPerClick);
}

void MetronomeEngine::playFrom(const juce::AudioBuffer<float>& sample, int& position, juce::AudioBuffer<float>& buffer,
                               int offset, int count) noexcept
{
    if (sample.getNumChannels() == 0 || count <= 0)
        return;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.addFrom(ch, offset, sample, std::min(ch, sample.getNumChannels() - 1), position, count);
    position += count;
}

void MetronomeEngine::render(juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    // samplesSinceClick is kept, so a new tempo counts from the last click: going from 60 to 120
    // BPM at 44100 Hz after 30000 samples gives 22050 - 30000, which is overdue and raised to 0
    // below.
    if (bpm != requestedBpm.load() || noteValue != requestedNoteValue.load() || recompute.load())
    {
        recomputeSpacing();
        nextSpacing = decideSpacing();
    }

    beats = juce::jlimit(2, maxBeats, requestedBeats.load());
    if (sound != requestedSound.load())
    {
        sound = juce::jlimit(0, numSounds - 1, requestedSound.load());
        // The play positions count samples of the old sound, so both tails are dropped instead of
        // continuing in the new one.
        resetPlayPositions = true;
    }
    gainDb = requestedGainDb.load();
    if (resetPlayPositions)
    {
        resetPlayPositions = false;
        clickSounding = accentSounding = false;
    }

    // Where the next click starts, counted from this block's first sample. After a start the first
    // click falls on the block's last sample; a click overdue after a tempo increase on its first.
    int next = nextSpacing - samplesSinceClick.load();
    if (startNow.exchange(false))
    {
        fractionAccumulator.store(0.0f);
        nextSpacing = decideSpacing();
        next = n - 1;
    }
    next = std::max(next, 0);

    // Every click that starts in this block plays at its own sample; between clicks, whatever still
    // sounds plays on.
    int done = 0, lastClick = -1;
    while (next < n)
    {
        playTails(buffer, done, next - done);
        done = next;
        startClick();
        lastClick = next;
        nextSpacing = decideSpacing();
        next += nextSpacing;
    }
    playTails(buffer, done, n - done);

    // A click at sample 400 of a 512-sample block leaves 112; with a spacing of 22050 the next
    // block then starts from next = 21938.
    if (lastClick >= 0)
        samplesSinceClick.store(n - lastClick);
    else
        samplesSinceClick.store(std::min(samplesSinceClick.load() + n, nextSpacing + n));
    // A flag not polled by the time the sound has died away is dropped, so the editor does not
    // show that beat late.
    if (lastClick < 0 && !clickSounding && !accentSounding)
    {
        clickFlag.store(false);
        accentFlag.store(false);
    }

    // The gain scales everything the buffer holds, not just the clicks, and ramps from the last
    // block's level so that a volume change makes no step.
    const float target = gainOf(gainDb);
    const float start = gainOf(previousGainDb);
    if (!buffer.hasBeenCleared())
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            if (juce::approximatelyEqual(start, target))
                buffer.applyGain(ch, 0, n, start);
            else
                buffer.applyGainRamp(ch, 0, n, start, target);
        }
    previousGainDb = gainDb;
}

int MetronomeEngine::decideSpacing() noexcept
{
    // The fractions of a sample carry from click to click, so the mean spacing is exact.
    float fraction = fractionAccumulator.load() + samplesPerClickFraction;
    int spacing = samplesPerClick;
    // With a fraction of 0.923 the first spacing is 10176; the second reaches 1.846, becomes 10177
    // and carries 0.846 over.
    if (fraction > 1.0f)
    {
        fraction -= 1.0f;
        spacing += 1;
    }
    fractionAccumulator.store(fraction);
    // At least one sample, or the loop in render would never get past the block's end.
    return std::max(spacing, 1);
}

void MetronomeEngine::playTails(juce::AudioBuffer<float>& buffer, int offset, int count) noexcept
{
    if (count <= 0)
        return;
    const auto& current = sounds[(size_t)sound];
    const auto play = [&](const juce::AudioBuffer<float>& sample, int& position, bool& sounding)
    {
        if (!sounding)
            return;
        const int k = std::max(0, std::min(count, sample.getNumSamples() - position));
        playFrom(sample, position, buffer, offset, k);
        if (position >= sample.getNumSamples())
            sounding = false;
    };
    play(current.clickAtHostRate, clickPlayPosition, clickSounding);
    play(current.accentAtHostRate, accentPlayPosition, accentSounding);
}

void MetronomeEngine::startClick() noexcept
{
    const int beat = beatIndex.load();
    bool accent = accents[(size_t)std::min(beat, maxBeats - 1)].load();
    bool advance = true;
    const int m = subdivisionsPerBeat();

    if (trainerEnabled.load())
    {
        // A trainer bar is completed on the following downbeat. In four quarters the first click
        // is set back to 0, the next three give 1, 2 and 3, and the fifth reaches 4, which adds
        // the bar and restarts at 0.
        int clicks = trainerClickCount.load() + 1;
        if (beat == 0 && clicks < beats)
            clicks = 0;
        if (clicks >= m * beats)
        {
            trainerBarCount.fetch_add(1);
            clicks = 0;
        }
        trainerClickCount.store(clicks);
        if (trainerBarCount.load() >= trainerEveryBars.load())
        {
            trainerBarCount.store(0);
            // Raises the tempo in use, up to the highest; the next block recomputes the spacing,
            // counted from the latest click.
            requestedBpm.store(std::min(bpm + trainerIncrease.load(), highestBpm));
            bpmChangedForUi.store(true);
            recompute.store(true);
        }
    }

    if (m > 1)
    {
        auto& count = noteValue == eighths ? eighthCount : noteValue == sixteenths ? sixteenthCount : tripletCount;
        int position = count.load();
        if (position >= m)
            position = 0;
        // Position 0 is the beat itself and moves beatIndex on. Triplets then play positions 1 and
        // 2 as plain clicks, and a stored count of 3 wraps to 0.
        if (position != 0)
            accent = advance = false;
        count.store(position + 1);
    }

    publishedBeat.store(beat);
    int following = advance ? beat + 1 : beat;
    if (following >= beats)
        following = 0;
    beatIndex.store(following);

    // A click comes on top of the other sound's tail and cuts only its own sound's tail.
    if (accent)
    {
        accentPlayPosition = 0;
        accentSounding = true;
    }
    else
    {
        clickPlayPosition = 0;
        clickSounding = true;
    }

    if (advance)
    {
        accentFlag.store(accent);
        clickFlag.store(!accent);
    }
}

void MetronomeEngine::processTapTempo(const juce::AudioBuffer<float>& buffer) noexcept
{
    if (tapPending.exchange(false))
    {
        for (int i = tapHistorySize - 1; i > 0; --i)
            tapHistory[(size_t)i].store(tapHistory[(size_t)i - 1].load());
        tapHistory[0].store(samplesSinceTap);
        tapCounting.store(true);
        samplesSinceTap = 0;
        if (tapCount.load() >= minimumTaps)
        {
            // The second tap averages one gap, the third two, and so on up to five. The first
            // tap's entry measures no gap and so stays out, given that taps arrive in separate
            // blocks. A mean of 22050 samples at 44100 Hz gives 120 BPM.
            const int averaged = tapsAveraged.load();
            double sum = 0.0;
            for (int i = 0; i < averaged; ++i)
                sum += tapHistory[(size_t)i].load();
            const double mean = sum / averaged;
            tapsAveraged.store(std::min(averaged + 1, tapHistorySize));
            const int tempo = mean > 0.0 ? (int)(hostRate * 60.0 / mean) : highestBpm;
            requestedBpm.store(juce::jlimit(lowestBpm, highestBpm, tempo));
            bpmChangedForUi.store(true);
            recompute.store(true);
        }
    }
    // Gaps are measured in whole blocks. The two-second cap stops the count from growing without
    // end; it equals 30 BPM, which the limit above raises to 40.
    if (tapCounting.load())
        samplesSinceTap = std::min(samplesSinceTap + buffer.getNumSamples(), (int)(longestTapSeconds * hostRate));
}

void MetronomeEngine::resetCounters() noexcept
{
    // Beat and subdivision go back together: a leftover subdivision position would make the first
    // click a plain one that does not advance.
    beatIndex.store(0);
    trainerBarCount.store(0);
    trainerClickCount.store(0);
    fractionAccumulator.store(0.0f);
    eighthCount.store(0);
    sixteenthCount.store(0);
    tripletCount.store(0);
}

void MetronomeEngine::startPlaying() noexcept
{
    resetCounters();
    startNow.store(true);
    playing.store(true);
}

void MetronomeEngine::stopPlaying() noexcept
{
    playing.store(false);
    samplesSinceClick.store(0);
    resetCounters();
}

void MetronomeEngine::setTrainerEnabled(bool on) noexcept
{
    // Switching on a trainer that is already on keeps the bars counted so far.
    if (on && !trainerEnabled.load())
    {
        trainerBarCount.store(0);
        trainerClickCount.store(0);
    }
    trainerEnabled.store(on);
}

void MetronomeEngine::tap() noexcept
{
    tapMode.store(true);
    // Counted before tapPending is raised, so the audio thread finds this tap included when it
    // sees the flag.
    tapCount.store(std::min(tapCount.load() + 1, tapHistorySize));
    tapPending.store(true);
}

void MetronomeEngine::endTapSeries() noexcept
{
    tapCount.store(0);
    for (auto& t : tapHistory)
        t.store(0);
    tapPending.store(false);
    tapMode.store(false);
    tapCounting.store(false);
    tapsAveraged.store(1);
}
