#pragma once
// tw::GainerProcessor: multiplies every channel by a gain in dB and can invert the polarity (module
// "Gainer", stereo in and out). A gain of -100 dB or less is silence. Bypassed, the block passes
// unchanged.
//
//   GainerProcessor(range, default dB)   "gainDB" ("Gain (dB)") over the range, "flipPolarity".
//   getGainParameter(), getFlipPolarityParameter()
//   get/setStateInformation             a "Gainer" element with the attributes "gainDB" and
//                                       "flipPolarity"; a value that is missing keeps the current
//                                       setting, one that is not finite takes the default, one outside
//                                       the range its limit.
//   createEditor()                      the framework's generic editor for the two parameters.
//
// Threads: the parameters may change on any thread; the audio thread reads their atomic values at the
// start of each block, so a change applies at once at the next block, without a ramp. State and
// editor on the message thread.
#include "core/modules/TarnwellProcessorModuleBase.h"

namespace tw
{
class GainerProcessor : public TarnwellProcessorModuleBase
{
public:
    GainerProcessor(const juce::NormalisableRange<float>& gainRangeDb, float defaultGainDb);
    ~GainerProcessor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override {}
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::AudioParameterFloat& getGainParameter() const noexcept { return gainDb; }
    juce::AudioParameterBool& getFlipPolarityParameter() const noexcept { return flipPolarity; }

    // The linear gain the next block applies: 10^(dB/20), 0 at -100 dB or below.
    float getLinearGain() const noexcept;

private:
    juce::AudioParameterFloat& gainDb;
    juce::AudioParameterBool& flipPolarity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GainerProcessor)
};
} // namespace tw
