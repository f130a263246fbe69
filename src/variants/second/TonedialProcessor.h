#pragma once
// QLX's processor: four amplifier modes, each with and without the overdrive pedal in front, chosen
// by "mode" and "Channel" (the pedal switch); the reverb section that it shares with Ostrel.
#include "core/parameters/ToggleParameter.h"
#include "variants/common/ReverbSectionProcessor.h"

namespace second
{
class TonedialProcessor : public ReverbSectionProcessor
{
public:
    TonedialProcessor();

    static ParameterList createParameters();
    // The voice for a mode (0..3) and pedal: two voices a mode, the pedal's second.
    static int voiceFor(int modeIndex, bool pedalOn) noexcept { return 2 * modeIndex + (pedalOn ? 1 : 0); }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    tonedial::ToggleParameter* bypassParam = nullptr;
    tonedial::ToggleParameter* channelParam = nullptr;
    juce::AudioParameterChoice* modeParam = nullptr;

protected:
    void parameterValueChanged(int parameterIndex, float newValue) override;

private:
    void updateAmpModel();
};

juce::AudioProcessor* createPluginFilter();
} // namespace second
