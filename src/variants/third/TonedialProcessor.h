#pragma once
// Ostrel's processor: a loud vintage amplifier with two channels, the "Channel" choice picking the
// voice; the reverb section that it shares with QLX.
#include "variants/common/ReverbSectionProcessor.h"

namespace third
{
class TonedialProcessor : public ReverbSectionProcessor
{
public:
    TonedialProcessor();

    static ParameterList createParameters();

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
};

juce::AudioProcessor* createPluginFilter();
} // namespace third
