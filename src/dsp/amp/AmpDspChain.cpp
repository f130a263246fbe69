/*
 * Setters only store atomics, and the audio side picks these up block by block. process() cuts a
 * block into pieces; processPiece() does the host-rate work on each and gives the rate converter
 * process96k() as its callback, where clipper, knob and engines run. The current model and the
 * fade state are plain members that only prepare(), reset() and the processing path write, so
 * these calls must not overlap. Until prepare() has set a block size, process() leaves the samples
 * untouched.
 */
#include "dsp/amp/AmpDspChain.h"

#include "dsp/amp/SoftClipper.h"

#include "core/modules/SignalGuard.h"

#include <cmath>

namespace
{
// 20 ms at the engine's 96 kHz: long enough that a voice change never clicks.
constexpr int voiceFadeSamples = 1920;
constexpr float silenceDb = -100.0f;
constexpr double gainRampSeconds = 0.1;
constexpr double knobRampSeconds = 0.1;
constexpr double levelAttackMs = 1.0;
constexpr double levelReleaseMs = 5.0;
constexpr double gateFadeSeconds = 0.005;
// 2^-23: below this the input counts as silence.
constexpr float silenceLevel = 1.1920929e-7f;
constexpr float butterworthQ = 0.70710677f;

// Decibels to a linear factor: -4 dB gives about 0.631 and 3 dB about 1.413. At -100 dB or below
// the result is exactly 0, not 0.00001, so the lowest setting is a true mute.
float gainFromDb(float db) noexcept
{
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}
} // namespace

std::unique_ptr<AmpDspChain> AmpDspChain::create(const std::vector<AmpModelData>& models)
{
    return std::make_unique<AmpDspChain>(models);
}

// Engines and pre-equalisers are appended in the same loop, so one model index is valid for both
// lists.
AmpDspChain::AmpDspChain(const std::vector<AmpModelData>& models)
{
    entries.reserve(models.size());
    for (const auto& model : models)
    {
        // The values follow the member order of AmpModelEntry, small network first. Both texts
        // have the same type, so swapping them would still compile.
        entries.push_back({model.smallNetworkJson, model.largeNetworkJson, engineRate,
                           std::make_unique<TonedialEngine<48, 32, 2>>(model.engine)});
        auto eq = std::make_unique<AmpModelEq>();
        eq->configure(model.preEq);
        preEqualisers.push_back(std::move(eq));
    }
    setKnob(knob.load(), true);
}

void AmpDspChain::setKnob(float position, bool snap) noexcept
{
    // The position is stored before the flag, so a block that sees the flag also reads this
    // position or a newer one. A call without snap leaves an earlier pending snap in force.
    knob.store(position);
    if (snap)
        knobSnapPending.store(true);
}

void AmpDspChain::setGains(float inputDb, float outputDb) noexcept
{
    inputGainDb.store(inputDb);
    outputGainDb.store(outputDb);
}

void AmpDspChain::setClipperGains(float inputDb, float outputDb) noexcept
{
    clipperInputDb.store(inputDb);
    clipperOutputDb.store(outputDb);
}

void AmpDspChain::setAmpModel(int index) noexcept
{
    // The processing code indexes the lists with this value unchecked, so this test is what keeps
    // it in range.
    if (index < 0 || index >= getNumModels())
        return;
    requestedModel.store(index);
}

void AmpDspChain::prepare(double hostSampleRate, int maximumBlockSize)
{
    preparedBlockSize = std::max(1, maximumBlockSize);
    for (auto& entry : entries)
    {
        // A failed load is logged and preparation goes on with the next model.
        if (!entry.engine->loadModels(entry.largeNetworkJson, entry.smallNetworkJson, entry.modelSampleRate))
            juce::Logger::writeToLog("AmpDspChain: " + juce::String(entry.engine->getLoadError()));
    }

    // The converter's answer sizes the smoother, the scratch buffer and the engines, so it has to
    // come first. process96k() copies into the scratch buffer without a bounds check and relies on
    // this size.
    const int engineBlock = rateConverter.prepare(preparedBlockSize, hostSampleRate, engineRate, 1);
    knobSmoother.prepare(engineRate, engineBlock);
    knobSmoother.setRampLength(knobRampSeconds);
    knobSmoother.setTarget(knob.load());
    knobSmoother.resetToTarget();
    crossfadeScratch.assign(static_cast<size_t>(engineBlock), 0.0f);

    for (auto& eq : preEqualisers)
        eq->prepare(hostSampleRate);

    const juce::dsp::ProcessSpec mono{hostSampleRate, static_cast<juce::uint32>(preparedBlockSize), 1};
    inputStage.prepare(mono);
    outputStage.prepare(mono);
    inputStage.setRampDurationSeconds(gainRampSeconds);
    outputStage.setRampDurationSeconds(gainRampSeconds);
    // The gains are set before the resets, which jump to the target; playback then starts at the
    // set level instead of ramping to it.
    inputStage.setGainLinear(gainFromDb(inputGainDb.load()));
    outputStage.setGainLinear(gainFromDb(outputGainDb.load()));
    inputStage.reset();
    outputStage.reset();

    dcHighPass.prepare(hostSampleRate, 1);
    dcHighPass.setCutoff(dcHighPassHz);
    dcHighPass.setQ(butterworthQ);

    levelDetector.prepare(hostSampleRate, levelAttackMs, levelReleaseMs);
    // Fade length in whole host samples: 44100 Hz * 0.005 s = 220.5, cut to 220.
    silenceGate.reset(static_cast<int>(std::floor(hostSampleRate * gateFadeSeconds)));
    silenceGate.setCurrentAndTargetValue(1.0f);

    currentModel = requestedModel.load();
    fadingFromModel = -1;
    // Cleared before snapKnob() reads the knob: a snap requested in between sets the flag again
    // and is served by the next block.
    knobSnapPending.store(false);
    snapKnob();
    for (auto& entry : entries)
        entry.engine->prepare(engineRate, engineBlock);
}

// Jumps both the chain's smoother and the engines' own ramps; moving only the first would still
// leave the engines gliding.
void AmpDspChain::snapKnob() noexcept
{
    const auto position = knob.load();
    knobSmoother.setTarget(position);
    knobSmoother.resetToTarget();
    for (auto& entry : entries)
        entry.engine->setKnob(position, true);
}

void AmpDspChain::reset() noexcept
{
    knobSmoother.resetToTarget();
    // A running fade is dropped. currentModel already names the incoming voice, which carries on
    // alone.
    fadingFromModel = -1;
    for (auto& entry : entries)
        entry.engine->reset();
    inputStage.reset();
    outputStage.reset();
    for (auto& eq : preEqualisers)
        eq->reset();
    dcHighPass.reset();
    levelDetector.reset();
    // The gate starts closed here, so silence after a reset skips the chain at once, while the
    // first sound opens it without a fade.
    silenceGate.setCurrentAndTargetValue(0.0f);
}

void AmpDspChain::applyPendingSettings() noexcept
{
    if (knobSnapPending.exchange(false))
        snapKnob();
    const bool small = useSmallModel.load();
    for (auto& entry : entries)
        entry.engine->setUseSmallModel(small);
}

void AmpDspChain::process(float* samples, int n) noexcept
{
    if (preparedBlockSize <= 0 || entries.empty())
        return;
    // With 512 prepared, 1200 samples run as 512, 512 and 176.
    for (int start = 0; start < n; start += preparedBlockSize)
        processPiece(samples + start, std::min(preparedBlockSize, n - start));
}

void AmpDspChain::processPiece(float* samples, int n) noexcept
{
    applyPendingSettings();
    // Must come before the level detector, the first stage here to carry state from block to
    // block.
    tw::sanitiseSamples(samples, n);

    const float level = levelDetector.process(samples, n);
    if (level <= silenceLevel)
    {
        // Only the first silent block starts the fade. At 48 kHz it lasts 240 samples: with blocks
        // of 64 the chain runs for four more blocks, and the fifth finds the gate closed.
        if (silenceGate.getTargetValue() != 0.0f)
            silenceGate.setTargetValue(0.0f);
        if (!silenceGate.isSmoothing())
        {
            // Closed: nothing runs, so every filter and network keeps its state until sound returns.
            std::fill(samples, samples + n, 0.0f);
            return;
        }
    }
    else
    {
        // Sound opens the gate at once and cancels a running fade, so an attack is not softened.
        silenceGate.setCurrentAndTargetValue(1.0f);
    }

    float* channels[] = {samples};
    juce::dsp::AudioBlock<float> block(channels, 1, static_cast<size_t>(n));
    juce::dsp::ProcessContextReplacing<float> context(block);

    inputStage.setGainLinear(gainFromDb(inputGainDb.load()));
    inputStage.process(context);

    // process96k() changes currentModel later in the piece, so a new model's pre-equaliser takes
    // over from the next piece, and both voices of a fade hear the same equalised signal.
    auto& preEq = *preEqualisers[static_cast<size_t>(currentModel)];
    if (preEq.isOn())
        preEq.process(block);

    rateConverter.process(block, [this](juce::dsp::AudioBlock<float> engineBlock) { process96k(engineBlock); });

    if (dcHighPassHz > 0.0f)
        dcHighPass.processHighPass(block);

    if (silenceGate.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
            samples[i] *= silenceGate.getNextValue();
    }
    else if (silenceGate.getTargetValue() != 1.0f)
    {
        juce::FloatVectorOperations::multiply(samples, silenceGate.getTargetValue(), n);
    }

    outputStage.setGainLinear(gainFromDb(outputGainDb.load()));
    outputStage.process(context);

    if (!tw::allFinite(samples, n))
        recoverFromNonFinite(samples, n);
}

void AmpDspChain::process96k(juce::dsp::AudioBlock<float> block) noexcept
{
    auto* samples = block.getChannelPointer(0);
    const auto m = static_cast<int>(block.getNumSamples());
    if (m <= 0)
        return;

    if (preClipperOn)
    {
        // At the default gains a sample of 1.0 enters softClip() as 0.63, and the result is
        // multiplied by 1.41.
        const float inputGain = gainFromDb(clipperInputDb.load());
        const float outputGain = gainFromDb(clipperOutputDb.load());
        for (int i = 0; i < m; ++i)
            samples[i] = softClip(samples[i] * inputGain) * outputGain;
    }

    knobSmoother.setTarget(knob.load());
    if (knobSmoother.isRamping())
    {
        knobSmoother.process(m);
        // The idle engines follow the knob too, but only while the smoother moves.
        for (auto& entry : entries)
            entry.engine->setKnob(knobSmoother.currentValue(), false);
    }

    // A request that arrives during a fade waits for it to end.
    const int requested = requestedModel.load();
    // Only the latest request is kept: if 1 and then 2 arrive during a fade, the next fade goes
    // straight to 2.
    if (requested != currentModel && fadingFromModel < 0)
    {
        fadingFromModel = currentModel;
        currentModel = requested;
        voiceFadePosition = 0;
        // Snapped, so the incoming voice starts at the present knob position instead of gliding
        // there from an older one.
        entries[static_cast<size_t>(currentModel)].engine->setKnob(knobSmoother.currentValue(), true);
    }

    auto& current = *entries[static_cast<size_t>(currentModel)].engine;
    if (fadingFromModel < 0)
    {
        current.process(samples, m);
    }
    else
    {
        // Both voices hear the block; the outgoing one keeps its state for when it returns.
        auto& outgoing = *entries[static_cast<size_t>(fadingFromModel)].engine;
        auto* scratch = crossfadeScratch.data();
        // Engines work in place, so the incoming voice needs its own copy before the outgoing one
        // overwrites the input.
        std::copy(samples, samples + m, scratch);
        outgoing.process(samples, m);
        current.process(scratch, m);
        for (int i = 0; i < m; ++i)
        {
            // The two weights add up to 1: at position 960 each voice counts half. The limit
            // matters when a block runs past 1920, where the rest is the incoming voice alone.
            const float t = std::min(1.0f, static_cast<float>(voiceFadePosition + i) / (float)voiceFadeSamples);
            samples[i] = t * scratch[i] + (1.0f - t) * samples[i];
        }
        voiceFadePosition += m;
        if (voiceFadePosition >= voiceFadeSamples)
            fadingFromModel = -1;
    }

    // A network that produced a non-finite value would keep it in its state for good.
    if (!tw::allFinite(samples, m))
    {
        // The mixed block does not show which voice failed, so all engines are cleared; the zeros
        // below keep the bad values out of the way back to the host rate.
        for (auto& entry : entries)
            entry.engine->reset();
        std::fill(samples, samples + m, 0.0f);
    }
}

// Clears the host-rate filters and gain stages. The engines are left alone because process96k()
// checks and clears them itself.
void AmpDspChain::recoverFromNonFinite(float* samples, int n) noexcept
{
    std::fill(samples, samples + n, 0.0f);
    for (auto& eq : preEqualisers)
        eq->reset();
    dcHighPass.reset();
    inputStage.reset();
    outputStage.reset();
}
