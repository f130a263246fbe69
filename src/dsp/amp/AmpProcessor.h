#pragma once
// AmpProcessor: the amplifier module ("Amp"), one AmpDspChain for each channel of a stereo bus. The
// product supplies its amp models; the processor reaches the chains to set the knob, the model and
// the quality (always both chains, chain 0 first).
//
// State properties (dB): "ampClipperIn" (-3), "ampClipperOut" (3), "ampDspOut" (0).
//
//   AmpProcessor(models)                    the product's amp models, in index order.
//   setClipperIOParams(input dB, output dB) both chains' pre-clipper gains; written to the state.
//   setGainParameters(input dB, output dB)  both chains' gains; "ampDspOut" becomes the output.
//   setKnob(position, snap), setAmpModel(index), setUseSmallModel(flag)
//                                           the same call on both chains, chain 0 first.
//   getChain(channel)                       0 or 1.
//
// Threads: the setters and the state tree on the message thread (the chains take the values
// through atomics); processBlock on the audio thread. Bypassed, the block passes unchanged.
#include "dsp/amp/AmpDspChain.h"

#include "core/modules/TarnwellProcessorModuleBase.h"

#include <array>
#include <memory>
#include <vector>

class AmpProcessor : public TarnwellProcessorModuleBase
{
public:
    static constexpr int numChains = 2;

    explicit AmpProcessor(const std::vector<AmpModelData>& models);
    ~AmpProcessor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override { reset(); }
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    void setClipperIOParams(double inputDb, double outputDb);
    void setGainParameters(double inputDb, double outputDb);

    void setKnob(float position, bool snap) noexcept;
    void setAmpModel(int index) noexcept;
    void setUseSmallModel(bool useSmall) noexcept;

    AmpDspChain& getChain(int channel) noexcept { return *chains[static_cast<size_t>(channel)]; }

private:
    // Apply what the state tree holds (a missing or damaged value leaves its setting); never write it.
    void applyClipperGains();
    void applyOutputGain(double inputDb);

    static constexpr double defaultClipperInDb = -3.0, defaultClipperOutDb = 3.0, defaultDspOutDb = 0.0;
    double clipperInDb = defaultClipperInDb, clipperOutDb = defaultClipperOutDb, dspOutDb = defaultDspOutDb;

    std::array<std::unique_ptr<AmpDspChain>, numChains> chains;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmpProcessor)
};
