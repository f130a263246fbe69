#pragma once
// AmpDspChain: the whole amplifier for one mono channel. Per block at the host rate: silence gate,
// input gain, the model's pre-equaliser, conversion to 96 kHz, pre-clipper and the selected model's
// engine (crossfaded over 20 ms when the model changes), conversion back, a 5 Hz DC
// high-pass, the gate's fade and output gain.
//
//   create(models)                  one engine and pre-equaliser per model, in index order.
//   prepare(host rate, maximum block)  loads every model, prepares everything; allocates.
//   reset()                         clears filters and networks (the rate converter keeps its history).
//   process(samples, n)             one mono block in place; a block longer than prepared runs in
//                                   prepared-size pieces.
//
// Setters, callable from any thread while audio runs: each stores an atomic that the next block
// picks up, so none races with a running block.
//   setKnob(position 0..1, snap)    without snap the knob ramps over 0.1 s (then the engine's 0.05 s);
//                                   with snap the next block starts at the new position.
//   setGains(input dB, output dB)   ramped over 0.1 s.
//   setClipperGains(input dB, output dB)
//   setAmpModel(index)              an index outside the model list is ignored.
//   setUseSmallModel(flag)          switches the networks' size at the next block, without crossfade.
//
// A sample that is not finite or absurdly loud is replaced by silence at the input, and a network
// or filter that still produces a non-finite value is cleared, so nothing of it reaches the output.
#include "dsp/amp/AmpModelData.h"
#include "dsp/amp/EngineRateConverter.h"
#include "dsp/amp/StateVariableFilter.h"

#include "kit/signal/peak_level_detector.h"
#include "kit/signal/smoothed_buffer.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <vector>

class AmpDspChain
{
public:
    static constexpr double engineRate = 96000.0;

    static std::unique_ptr<AmpDspChain> create(const std::vector<AmpModelData>& models);
    explicit AmpDspChain(const std::vector<AmpModelData>& models);

    void prepare(double hostSampleRate, int maximumBlockSize);
    void reset() noexcept;
    void process(float* samples, int n) noexcept;

    void setKnob(float position, bool snap) noexcept;
    void setGains(float inputDb, float outputDb) noexcept;
    void setClipperGains(float inputDb, float outputDb) noexcept;
    void setAmpModel(int index) noexcept;
    void setUseSmallModel(bool useSmall) noexcept { useSmallModel.store(useSmall); }

    int getNumModels() const noexcept { return static_cast<int>(entries.size()); }
    int getCurrentModel() const noexcept { return currentModel; }
    bool usesSmallModel() const noexcept { return useSmallModel.load(); }
    float getKnob() const noexcept { return knob.load(); }
    float getInputGainDb() const noexcept { return inputGainDb.load(); }
    float getOutputGainDb() const noexcept { return outputGainDb.load(); }
    float getClipperInputDb() const noexcept { return clipperInputDb.load(); }
    float getClipperOutputDb() const noexcept { return clipperOutputDb.load(); }
    // The engine of a model, for tests and the developer editor.
    TonedialEngineBase& getEngine(int index) noexcept { return *entries[static_cast<size_t>(index)].engine; }

private:
    struct AmpModelEntry
    {
        std::string_view smallNetworkJson;
        std::string_view largeNetworkJson;
        double modelSampleRate = engineRate;
        std::unique_ptr<TonedialEngineBase> engine;
    };

    void processPiece(float* samples, int n) noexcept;
    void process96k(juce::dsp::AudioBlock<float> block) noexcept;
    void applyPendingSettings() noexcept;
    void snapKnob() noexcept;
    void recoverFromNonFinite(float* samples, int n) noexcept;

    std::atomic<float> knob{0.5f};
    std::atomic<bool> knobSnapPending{false};
    std::atomic<float> inputGainDb{0.0f};
    std::atomic<float> outputGainDb{0.0f};
    bool preClipperOn = true;
    std::atomic<float> clipperInputDb{-4.0f};
    std::atomic<float> clipperOutputDb{3.0f};
    int currentModel = 0;
    std::atomic<int> requestedModel{0};
    // A voice change fades over voiceFadeSamples at 96 kHz, however short the blocks: the outgoing
    // voice keeps playing under the incoming one until the fade ends. -1: no fade running.
    int fadingFromModel = -1;
    int voiceFadePosition = 0;
    std::atomic<bool> useSmallModel{false};
    float dcHighPassHz = 5.0f; // 0 or below: no high-pass

    kit::signal::SmoothedBuffer knobSmoother;
    juce::dsp::Gain<float> inputStage, outputStage;
    StateVariableFilter dcHighPass;
    EngineRateConverter rateConverter;
    kit::signal::PeakLevelDetector levelDetector;
    juce::SmoothedValue<float> silenceGate{0.0f};
    std::vector<float> crossfadeScratch;
    std::vector<AmpModelEntry> entries;
    std::vector<std::unique_ptr<AmpModelEq>> preEqualisers;
    int preparedBlockSize = 0;
};
