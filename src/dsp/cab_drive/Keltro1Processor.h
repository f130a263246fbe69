#pragma once
// Keltro1Processor: the cab-drive module ("Keltro1"), a NeuralCabModel for each of two channels,
// driven by an input gain and made up for by an output gain.
//
// State properties: "keltroDrive" (dB, 20), "keltroAmount" (wet share, 0.4), "keltroOutBoost"
// (dB, 3). The input gain is 10^(drive / 20), the output gain 10^((boost - drive) / 20); either is 0
// at -100 dB or below.
//
//   setTrimDB(drive dB, out-boost dB)   both gains; written to the state.
//   setAmount(share)                    both models' mix; written to the state.
//
// Threads: setters and the state tree on the message thread, handing the gains and the mix over
// through atomics; processBlock on the audio thread, through the base's bypass crossfade and
// silence fade. A sample that is not finite or absurdly loud enters the models as silence.
#include "dsp/cab_drive/NeuralCabModel.h"

#include "core/modules/TarnwellProcessorModuleBase.h"

#include <array>
#include <atomic>
#include <memory>

class Keltro1Processor : public TarnwellProcessorModuleBase
{
public:
    static constexpr int numModels = 2;

    Keltro1Processor();
    ~Keltro1Processor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    void setTrimDB(float driveDb, float outBoostDb);
    void setAmount(float amount);

    float getInputGain() const noexcept { return inputGain.load(); }
    float getOutputGain() const noexcept { return outputGain.load(); }
    NeuralCabModel& getModel(int channel) noexcept { return *models[static_cast<size_t>(channel)]; }

private:
    void processModels(juce::AudioBuffer<float>& buffer) noexcept;
    // Apply what the state tree holds (a missing or damaged value leaves its setting); never write it.
    void applyGains();
    void applyAmount();

    static constexpr float defaultDriveDb = 20.0f, defaultAmount = 0.4f, defaultOutBoostDb = 3.0f;
    float appliedDriveDb = defaultDriveDb, appliedAmount = defaultAmount, appliedOutBoostDb = defaultOutBoostDb;

    std::array<std::unique_ptr<NeuralCabModel>, numModels> models;
    std::atomic<float> inputGain{1.0f};
    std::atomic<float> outputGain{1.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Keltro1Processor)
};
