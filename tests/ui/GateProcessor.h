#pragma once
// Just enough processor to own the two gate parameters: "Gate-Enable" (optional) and
// "Gate-Threshold" (-90 to 0 dB, default -60).
#include <juce_audio_processors/juce_audio_processors.h>

namespace uitest
{
// Just enough processor to own the two gate parameters.
class GateProcessor : public juce::AudioProcessor
{
public:
    explicit GateProcessor(bool withEnable) : state(*this, nullptr, "Params", layout(withEnable)) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout(bool withEnable)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        if (withEnable)
            parameters.add(
                std::make_unique<juce::AudioParameterBool>(juce::ParameterID{"Gate-Enable", 1}, "Gate", false));
        parameters.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"Gate-Threshold", 1},
                                                                   "Gate Threshold", -90.0f, 0.0f, -60.0f));
        return parameters;
    }

    const juce::String getName() const override { return "gate"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};
} // namespace uitest
