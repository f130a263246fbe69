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
    ~TonedialProcessor() override;

    static ParameterList createParameters();

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

protected:
    void initializeModules() override;
};

juce::AudioProcessor* createPluginFilter();
} // namespace third
