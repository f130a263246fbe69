// What the processor does on the audio thread: prepare, one block, the host's bypass and release.
#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab/CabProcessor.h"
#include "processor/TonedialProcessorBase.h"

namespace
{
// About 0.501, so two equal inputs sum to roughly the level of one.
const float monoSumGain = std::pow(10.0f, -0.3f);    // -6 dB on each input before they are summed
const float logicMonoBoost = std::pow(10.0f, 0.15f); // +3 dB in Mono to Stereo under one host
constexpr float silenceLevel = 1.1920929e-07f;       // 2^-23
constexpr float tunerSilenceLevel = 0.0001f;
constexpr float gainFloorDb = -100.0f;
// Stands in when the host gives a position without a usable tempo.
constexpr double defaultTempo = 120.0;
// Louder than any instrument input (+24 dBFS): what lies beyond is a damaged stream, not a signal.
constexpr float loudestInput = 16.0f;

// One NaN, infinity or absurd sample must not poison the gates, filters and networks for good.
void sanitise(juce::AudioBuffer<float>& buffer, int channels, int start, int n) noexcept
{
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = buffer.getWritePointer(ch, start);
        // The finite test has to come first: a NaN fails both comparisons of a clamp and would
        // pass through it.
        for (int i = 0; i < n; ++i)
            x[i] = std::isfinite(x[i]) ? juce::jlimit(-loudestInput, loudestInput, x[i]) : 0.0f;
    }
}

float gainFromDb(float db) noexcept
{
    // -6 dB gives about 0.501; at the floor or below the gain is exactly 0, so the lowest settings
    // mute.
    return db > gainFloorDb ? std::pow(10.0f, db * 0.05f) : 0.0f;
}

bool isUsableTempo(double bpm) noexcept
{
    return std::isfinite(bpm) && bpm > 0.0;
}

// Work buffer W into destination D, whatever their channel counts.
void copyByChannelRule(const juce::AudioBuffer<float>& w, juce::AudioBuffer<float>& d, int start, int n) noexcept
{
    if (d.getNumChannels() == 0)
        return;
    // A mono destination gets the sum of both work channels at full gain, a stereo one gets them
    // side by side or a mono W twice. Destination channels past the second are left as they were.
    d.copyFrom(0, start, w, 0, 0, n);
    if (d.getNumChannels() == 1 && w.getNumChannels() > 1)
        d.addFrom(0, start, w, 1, 0, n);
    else if (d.getNumChannels() >= 2)
        d.copyFrom(1, start, w, w.getNumChannels() > 1 ? 1 : 0, 0, n);
}
} // namespace

void TonedialProcessorBase::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    juce::Logger::writeToLog("entering prepareToPlay (base tonedial)");
    // Keeps the audio callback out while the buffers, the graph and the latency line change. The
    // lock is re-entrant, so updateNodeChannelsAndConnections can take it again below.
    const juce::ScopedLock lock(getCallbackLock());
    // processBlock advances by this size, so it has to be at least 1.
    preparedBlockSize = std::max(1, maximumBlockSize);
    setPlaySampleRate(sampleRate);
    const int channels = std::max(2, getMaxNumChannels());
    // Sized here for the largest chunk, so that the setSize calls in processChunk, which ask to
    // avoid reallocation, only shrink within this memory.
    workBuffer.setSize(2, preparedBlockSize);
    processedBuffer.setSize(channels, preparedBlockSize);
    dryBuffer.setSize(channels, preparedBlockSize);

    powerFade.prepare(sampleRate);
    const int latency = getLatencyForSampleRate();
    setLatencySamples(latency);
    latencyLine.prepare(channels, maxLatencySamples, preparedBlockSize);
    // Comes after prepare, because setDelay clamps to the maximum that prepare sets.
    latencyLine.setDelay(latency);

    monoGate.prepare(sampleRate, 1);
    stereoGate.prepare(sampleRate, 2);
    for (auto* meter : {&inputMeter, &postGateMeter, &outputMeter})
        meter->prepare({sampleRate, (juce::uint32)preparedBlockSize, 2});

    // Starting from the present values makes the first block run at a steady gain instead of
    // ramping from an old one.
    lastInputGainDb = inputVolumeValue->load();
    lastOutputGainDb = outputVolumeValue->load();
    lastGateThreshold = -130.0f;

    // The current choice is applied right here, so a reselect still pending is dropped.
    appliedCab = requestedCab.load();
    cabReselect.store(false);
    if (cab != nullptr)
        cab->setSelectedIR(appliedCab, true);
    if (amp != nullptr)
    {
        // The small model is asked for only when quality is not high and the host runs in real
        // time; an offline render does not ask for it.
        amp->setUseSmallModel(!isHighQuality() && !isNonRealtime());
        amp->setKnob(knobPosition(), true);
    }

    // The graph is wired for the present channel configuration before it is prepared.
    updateNodeChannelsAndConnections();
    graph->prepareToPlay(sampleRate, preparedBlockSize);
    tuner.setSampleRate((float)(int)sampleRate);
    if (isStandalone())
    {
        recorder.setSampleRate(sampleRate);
        metronome.setSampleRate(sampleRate);
    }
    metronomeBuffer.setSize(channels, preparedBlockSize);
}

void TonedialProcessorBase::releaseResources()
{
    monoGate.reset();
    stereoGate.reset();
    graph->releaseResources();
}

void TonedialProcessorBase::runLatencyLine(juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // Channels beyond those the line was prepared for stay undelayed.
    const int channels = std::min(buffer.getNumChannels(), latencyLine.getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
        latencyLine.process(ch, buffer.getWritePointer(ch), numSamples);
}

// No module uses MIDI: what the wrapper finds left in the buffer would go out on the MIDI output bus, so
// both block paths empty it.
void TonedialProcessorBase::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midi.clear();
    const int n = buffer.getNumSamples();
    // This is the line that processChunk feeds as well, so its history carries over when the host
    // switches bypass on or off.
    runLatencyLine(buffer, n);
    // Copied after the delay, so that both sides carry the same delayed input.
    if (getTotalNumInputChannels() == 1 && getTotalNumOutputChannels() == 2 && buffer.getNumChannels() > 1)
        buffer.copyFrom(1, 0, buffer, 0, 0, n);
}

void TonedialProcessorBase::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    midi.clear();
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    const int total = buffer.getNumSamples();
    if (inputs < 1 || outputs < 1 || total < 1 || preparedBlockSize < 1)
        return;

    // Output channels without an input may hold leftovers from the host, so they are silenced
    // before anything reads them.
    for (int ch = inputs; ch < std::min(outputs, buffer.getNumChannels()); ++ch)
        buffer.clear(ch, 0, total);

    // Tempo, once a block: the metronome's under the standalone wrapper, else the host's.
    if (isStandalone())
    {
        if ((double)metronome.getBpm() != hostTempo.load())
            hostTempo.store((double)metronome.getBpm());
    }
    else if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
        {
            const auto bpm = position->getBpm();
            // A position without a usable tempo sets 120; with no position at all, the last stored
            // tempo stays.
            const double tempo = bpm.hasValue() && isUsableTempo(*bpm) ? *bpm : defaultTempo;
            if (tempo != hostTempo.load())
                hostTempo.store(tempo);
        }

    // A block longer than prepared is processed in prepared-size pieces.
    for (int start = 0; start < total; start += preparedBlockSize)
        processChunk(buffer, midi, start, std::min(preparedBlockSize, total - start));
}

// Runs one piece of at most preparedBlockSize samples. The cleaned input goes to the latency line
// and to the work buffer, which passes through tuner, input gain, gate, graph and output gain
// before it returns to the host's buffer at `start`. The work, dry and processed buffers count
// from 0, the host's from `start`.
void TonedialProcessorBase::processChunk(juce::AudioBuffer<float>& host, juce::MidiBuffer& midi, int start,
                                         int n) noexcept
{
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    const int hostChannels = std::min(host.getNumChannels(), std::max(inputs, outputs));
    const bool powerOff = powerValue->load() < 0.5f;
    // Done before the latency line takes the input, so the dry path gets the cleaned samples too.
    sanitise(host, std::min(inputs, hostChannels), start, n);

    // The signal the off state gives: the input delayed by the latency, mono copied to both sides.
    // The line takes every block so that it is continuous whenever the power fades; its output is
    // needed only while the power is off or fading.
    const bool dryHeard = powerOff || !powerFade.isFullyOn();
    if (dryHeard)
    {
        for (int ch = 0; ch < hostChannels; ++ch)
            dryBuffer.copyFrom(ch, 0, host, ch, start, n);
        runLatencyLine(dryBuffer, n);
        if (inputs == 1 && outputs == 2 && hostChannels > 1)
            dryBuffer.copyFrom(1, 0, dryBuffer, 0, 0, n);
    }
    else
    {
        for (int ch = 0; ch < std::min(hostChannels, latencyLine.getNumChannels()); ++ch)
            latencyLine.push(ch, host.getReadPointer(ch, start), n);
    }

    // Checked only after the line has taken the block, so its history stays current. Once the fade
    // is over, the delayed input goes out and the tuner, meters, graph and practice tools are
    // passed over.
    if (powerOff && powerFade.isFadedOut())
    {
        for (int ch = 0; ch < hostChannels; ++ch)
            host.copyFrom(ch, start, dryBuffer, ch, 0, n);
        return;
    }

    const auto config = getChannelConfig();
    const int workChannels = config == ChannelConfig::mono ? 1 : 2;
    workBuffer.setSize(workChannels, n, false, false, true);
    // What is not copied below must be silent: in Mono to Stereo only channel 0 is filled, and the
    // graph's wiring feeds both sides from it.
    workBuffer.clear();

    if (config == ChannelConfig::monoToStereo && inputs > 1)
    {
        // Both inputs are folded into channel 0, so an input of 0.5 on each side gives about
        // 0.501.
        workBuffer.copyFrom(0, 0, host.getReadPointer(0, start), n, monoSumGain);
        workBuffer.addFrom(0, 0, host.getReadPointer(1, start), n, monoSumGain);
    }
    else
    {
        workBuffer.copyFrom(0, 0, host, 0, start, n);
        if (workChannels == 2 && inputs > 1)
            workBuffer.copyFrom(1, 0, host, 1, start, n);
    }

    if (tuner.enabled.load())
    {
        const bool silent = workBuffer.getMagnitude(0, n) < tunerSilenceLevel;
        tuner.silent.store(silent);
        if (!silent)
        {
            const auto* left = workBuffer.getReadPointer(0);
            const auto* right = workChannels > 1 ? workBuffer.getReadPointer(1) : nullptr;
            for (int i = 0; i < n; ++i)
                tuner.pushSample(right != nullptr ? left[i] + right[i] : left[i]);
        }
        // Muting comes after the tuner has read the samples, so tuning goes on while the stages
        // below get silence.
        if (tuner.mute.load())
            workBuffer.clear();
    }

    applyGainRampDb(workBuffer, n, inputVolumeValue->load(), lastInputGainDb);

    juce::dsp::AudioBlock<float> work(workBuffer);
    inputMeter.process(work);
    // Stored before the graph runs, because the cab and cab drive hold a pointer to this flag. It
    // is measured after the input gain but before the gate, so a closed gate does not count as
    // silent input.
    inputSilent.store(inputMeter.getBlockPeak(0) < silenceLevel &&
                      (workChannels < 2 || inputMeter.getBlockPeak(1) < silenceLevel));

    if (gateEnableValue->load() > 0.5f)
    {
        const float threshold = gateThresholdValue->load();
        // Converting decibels takes a pow, so it is done only on a change. Both gates get the
        // value, so a switch between mono and stereo finds the same threshold.
        if (threshold != lastGateThreshold)
        {
            monoGate.setThreshold(threshold);
            stereoGate.setThreshold(threshold);
            lastGateThreshold = threshold;
        }
        (workChannels == 1 ? monoGate : stereoGate).process(workBuffer.getArrayOfWritePointers(), workChannels, n);
    }
    postGateMeter.process(work);

    const int requested = requestedCab.load();
    // The exchange is reached only when the index is unchanged; it clears the flag as it reads it,
    // so one request selects the same cab again once.
    if ((requested != appliedCab || cabReselect.exchange(false)) && cab != nullptr)
    {
        appliedCab = requested;
        cab->setSelectedIR(appliedCab, false);
    }

    graph->process(workBuffer, midi);

    applyGainRampDb(workBuffer, n, outputVolumeValue->load(), lastOutputGainDb);

    // Output, through the power fade while it runs. The fade's dry side is the off state's signal.
    if (dryHeard)
    {
        processedBuffer.setSize(hostChannels, n, false, false, true);
        copyByChannelRule(workBuffer, processedBuffer, 0, n);
        // The mix is left in dryBuffer, which is why that buffer is copied to the host below.
        if (powerFade.apply(dryBuffer, processedBuffer, n, powerOff))
            onFadedOut();
        for (int ch = 0; ch < hostChannels; ++ch)
            host.copyFrom(ch, start, dryBuffer, ch, 0, n);
    }
    else
    {
        // A view on the host's own memory, limited to the channels in use, so that
        // copyByChannelRule picks its case by these and not by spare channels in the buffer.
        juce::AudioBuffer<float> hostView(host.getArrayOfWritePointers(), hostChannels, host.getNumSamples());
        copyByChannelRule(workBuffer, hostView, start, n);
    }

    if (isHostAppleLogic() && config == ChannelConfig::monoToStereo)
        for (int ch = 0; ch < hostChannels; ++ch)
            host.applyGain(ch, start, n, logicMonoBoost);

    // The meter was prepared for two channels, so it gets no more than that.
    juce::dsp::AudioBlock<float> out(host.getArrayOfWritePointers(), (size_t)std::min(hostChannels, 2), (size_t)start,
                                     (size_t)n);
    outputMeter.process(out);

    if (isStandalone())
        runPracticeTools(host, hostChannels, start, n);
}

void TonedialProcessorBase::runPracticeTools(juce::AudioBuffer<float>& host, int hostChannels, int start,
                                             int n) noexcept
{
    // The recording is taken before the clicks are mixed in, so it never holds them.
    const float* channels[2] = {host.getReadPointer(0, start),
                                host.getReadPointer(std::min(1, hostChannels - 1), start)};
    if (recorder.isRecording())
        recorder.write(channels, hostChannels, n);
    juce::AudioBuffer<float> view(host.getArrayOfWritePointers(), hostChannels, start, n);
    if (metronome.isTapMode())
        metronome.processTapTempo(view);
    if (metronome.isPlaying())
    {
        // The clicks are rendered into a cleared buffer of their own and then added, so the
        // processed signal underneath is kept.
        metronomeBuffer.setSize(hostChannels, n, false, false, true);
        metronomeBuffer.clear();
        metronome.render(metronomeBuffer);
        for (int ch = 0; ch < std::min(hostChannels, 2); ++ch)
            host.addFrom(ch, start, metronomeBuffer, ch, 0, n);
    }
}

void TonedialProcessorBase::applyGainRampDb(juce::AudioBuffer<float>& buffer, int n, float targetDb,
                                            float& lastDb) noexcept
{
    // The ramp runs linearly in gain, not in decibels: from -6 dB to 0 dB it goes from about 0.501
    // to 1 over the n samples, which avoids a jump between blocks. Each gain stage needs its own
    // lastDb, since it is where that stage's next ramp starts.
    const float newGain = gainFromDb(targetDb);
    const float oldGain = gainFromDb(lastDb);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        if (juce::approximatelyEqual(newGain, oldGain))
            buffer.applyGain(ch, 0, n, oldGain);
        else
            buffer.applyGainRamp(ch, 0, n, oldGain, newGain);
    }
    lastDb = targetDb;
}
