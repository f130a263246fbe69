#pragma once
// Just enough processor to own the two gate parameters: "Gate-Enable" (optional) and
// "Gate-Threshold" (-90 to 0 dB, default -60).
#include "SilentProcessor.h"

namespace uitest
{
// Just enough processor to own the two gate parameters.
class GateProcessor : public SilentProcessor
{
public:
    explicit GateProcessor(bool withEnable)
        : SilentProcessor("gate"), state(*this, nullptr, "Params", layout(withEnable))
    {
    }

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

    juce::AudioProcessorValueTreeState state;
};
} // namespace uitest
