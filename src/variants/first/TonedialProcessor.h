#pragma once
// Kelvor's processor: its own parameters (the gain knob's map, the pedal switch, reverb controls),
// its latency table and tail, the amplifier tuning defaults and the editor state that travels with
// the project.
#include "core/parameters/ToggleParameter.h"
#include "processor/TonedialProcessorBase.h"

namespace first
{
class TonedialProcessor : public TonedialProcessorBase
{
public:
    TonedialProcessor();
    ~TonedialProcessor() override;

    static ParameterList createParameters();

    double getTailLengthSeconds() const override { return 10.0; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    juce::Value backPanelOpen{juce::var(false)};

protected:
    int getLatencyForSampleRate() const override;
    void loadDefaultModulesSettings() override;
    void initializeModules() override;
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void updateNodeChannelsAndConnections() override;

private:
    static ModuleConstructorMap moduleConstructors(TonedialProcessor* self);
    void addEffectNodes();
    void applyReverbBypassLink();
    void addConnectionChecked(const juce::AudioProcessorGraph::Connection& connection);

    tonedial::ToggleParameter* reverbOnParameter = nullptr;
    // Created in this order after the base nodes, which fixes their IDs 6 to 10 in saved projects.
    NodePtr pannerNode, delayNode, gainerNode, reverbNode, eqNode;
};

// A new processor, or null when it cannot be allocated: what the VST3 entry hands to the host.
juce::AudioProcessor* createPluginFilter();
} // namespace first
