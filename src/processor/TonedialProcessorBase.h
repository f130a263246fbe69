#pragma once
// The processor base of the amplifier plug-ins: parameter state, module graph with its base modules
// (input, output, cabinet, cab drive, amplifier), level meters, noise gates, the power fade, the dry
// latency line, the custom impulse response and the handlers that turn "GuiState" properties and
// parameter changes into module settings. Each product's processor derives from it.
//
// Threads: construction, listeners, rewiring and state run on the host's message or preparing
// thread; rewiring and restoring take the callback lock so the audio thread never sees a half-changed
// graph. The audio thread reads parameters through JUCE's atomics and everything else through the
// atomics below; it never touches "GuiState".
#include "core/graph/ProcessorGraph.h"
#include "core/gui_state/GuiStateListener.h"
#include "core/meters/TreeConnectedLevelMeterProcessor.h"
#include "dsp/block_path/BlockPathStages.h"
#include "processor/CustomImpulseResponse.h"
#include "processor/EditorStateMirror.h"
#include "processor/PowerFade.h"
#include "processor/TarnwellProcessorBase.h"

#include <juce_dsp/juce_dsp.h>

class AmpProcessor;
class CabProcessor;
class Keltro1Processor;
struct AmpModelData;

// The factory IDs of the base modules, as a project's graph stores them ("factoryId"). The cabinet's
// constructor comes from the product, which knows its impulse responses.
namespace tonedial::factory
{
constexpr int amp = 2;
constexpr int cabDrive = 3;
constexpr int equaliser = 4;
constexpr int cabinet = 5;
} // namespace tonedial::factory

// What changes the cabinet: the stored values of "cabIrValue".
enum class CabChoice
{
    cab1 = 0,
    noCab = 1,
    custom = 2,
    cab2 = 3,
    cab3 = 4
};

class TonedialProcessorBase : public TarnwellProcessorBase,
                              private juce::AudioProcessorValueTreeState::Listener,
                              protected juce::AudioProcessorParameter::Listener
{
public:
    // The product's module constructors and parameter list (built on createParameters()) come in
    // from the most derived class, which also calls finishConstruction() last.
    TonedialProcessorBase(const tonedial::ProductInfo& product, ModuleConstructorMap&& constructors,
                          ParameterList&& parameters);
    ~TonedialProcessorBase() override;

    static ParameterList createParameters();
    // The base entries of the factory-ID map; amplifier models come from the product.
    static ModuleConstructorMap getBaseModuleConstructors(const std::vector<AmpModelData>& ampModels);

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void setNonRealtime(bool isNonRealtime) noexcept override;
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void numChannelsChanged() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Default"; }
    void changeProgramName(int, const juce::String&) override {}

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameters; }
    Quillon::ProcessorGraph& getGraph() noexcept { return *graph; }
    double getHostTempo() const noexcept { return hostTempo.load(); }
    const std::atomic<double>& getHostTempoSource() const noexcept { return hostTempo; }

    // Cabinet choice: the editor and the state write the requested value; the audio thread applies
    // it right before the graph runs.
    void requestCabChoice(int choice) noexcept { requestedCab.store(choice); }
    int getRequestedCabChoice() const noexcept { return requestedCab.load(); }

    // Custom impulse responses (message thread).
    bool setCustomIRPath(const juce::String& path);
    juce::String getCustomIRPath() const
    {
        const juce::ScopedLock lock(customIrLock);
        return customIr.path;
    }
    const CustomIrErrors& getCustomIrErrors() const noexcept { return customIrErrors; }
    void clearCustomIrErrors() noexcept { customIrErrors.clear(); }

    int getUiWidth() const noexcept { return uiWidth.load(); }
    void setUiWidth(int width) noexcept { uiWidth.store(width); }

    std::function<void()> onStateRestored = [] {};

    // The editor's own part of the project, saved and restored with it; message thread only.
    juce::ValueTree& getAdditionalState() noexcept { return editorState.tree(); }

protected:
    // Hooks of the product's processor; overrides call the base version first where it does work.
    virtual std::unique_ptr<juce::XmlElement> loadOldState(const void* data, int size);
    // The plug-in's latency in samples at the prepared rate (getPlaySampleRate()): the product's, as
    // only it knows its amplifier's rate conversion.
    virtual int getLatencyForSampleRate() const = 0;
    virtual void loadDefaultModulesSettings() {}
    virtual void updateNodeChannelsAndConnections();
    virtual void initializeModules();

    // Called last by the most derived constructor: starts the timers that poll the processor.
    void finishConstruction();

    // Wiring helpers (message or preparing thread, under the callback lock).
    using NodePtr = juce::AudioProcessorGraph::Node::Ptr;
    void connectNodes(const NodePtr& source, const NodePtr& destination, bool stereo);
    void setNodeChannels(const NodePtr& node, int inputs, int outputs);
    void insertNodeAfter(const NodePtr& newNode, const NodePtr& afterNode);
    void removeConnectionsFrom(const NodePtr& node);
    NodePtr addNode(int factoryId, int nodeInstanceId);
    void rebuildRenderPlan();
    // Places the main chain's nodes top to bottom in a graph drawing (node properties "x", "y").
    void layoutGraphNodes();
    static void setModuleBypass(juce::AudioProcessor* module, bool on);
    static void nameModule(const NodePtr& node, const juce::String& name);
    // Writes a module tuning property of "GuiState" and makes sure its handler has run when this
    // returns, also on a thread whose write to the tree is only posted to the message thread.
    void applyTuning(const juce::Identifier& property, const juce::var& value);
    // The product's amplifier trims (dB), then the cab drive's tuning, which every product shares.
    void applyShippedTuning(double clipperInDb, double clipperOutDb, double ampOutDb);

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}
    void restoreGraphState(const juce::XmlElement& element);

    juce::AudioProcessorValueTreeState parameters;
    juce::AudioParameterChoice* channelParameter = nullptr; // the amp model choice, set by the product
    // Called on the audio thread when a power-off fade has reached the dry signal: it must not allocate,
    // lock or log.
    std::function<void()> onFadedOut = [] {};

    AmpProcessor* amp = nullptr;
    CabProcessor* cab = nullptr;
    Keltro1Processor* cabDrive = nullptr;
    NodePtr inputNode, outputNode, ampNode, cabNode, cabDriveNode;
    std::unique_ptr<Quillon::ProcessorGraph> graph;

private:
    struct ChannelConfigTimer : juce::Timer
    {
        explicit ChannelConfigTimer(TonedialProcessorBase& p) : processor(p) {}
        void timerCallback() override;
        TonedialProcessorBase& processor;
        ChannelConfig lastSeen = ChannelConfig::mono;
    };

    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void updateSmallModelFlag();
    void installGuiStateHandlers();
    void initializeGraph();
    void applyGainRampDb(juce::AudioBuffer<float>& buffer, int numSamples, float targetDb, float& lastDb) noexcept;
    void processChunk(juce::AudioBuffer<float>& host, juce::MidiBuffer& midi, int start, int numSamples) noexcept;
    void runLatencyLine(juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void runPracticeTools(juce::AudioBuffer<float>& host, int hostChannels, int start, int n) noexcept;
    float knobPosition() const noexcept;

    ModuleConstructorMap moduleConstructors;
    tw::TreeConnectedLevelMeterProcessor<2> inputMeter{false, 60.0f};
    tw::TreeConnectedLevelMeterProcessor<2> outputMeter{false, 60.0f};
    tw::TreeConnectedLevelMeterProcessor<2> postGateMeter{true, 60.0f};
    std::atomic<double> hostTempo{120.0};
    std::atomic<bool> inputSilent{false};

    EditorStateMirror editorState;
    CustomImpulseResponse customIr;
    // The editor's message thread and the host's state thread both reach the custom impulse response.
    juce::CriticalSection customIrLock;
    CustomIrErrors customIrErrors;

    juce::AudioBuffer<float> workBuffer, processedBuffer, dryBuffer, metronomeBuffer;
    tw::InputGate monoGate, stereoGate;
    tw::LatencyLine latencyLine;
    PowerFade powerFade;

    std::atomic<float>* powerValue = nullptr;
    std::atomic<float>* ampGainValue = nullptr;
    std::atomic<float>* gateEnableValue = nullptr;
    std::atomic<float>* gateThresholdValue = nullptr;
    std::atomic<float>* inputVolumeValue = nullptr;
    std::atomic<float>* outputVolumeValue = nullptr;
    float lastGateThreshold = -130.0f;
    float lastInputGainDb = -100.0f;
    float lastOutputGainDb = -100.0f;
    int preparedBlockSize = 0;

    std::atomic<int> uiWidth{891}; // a host may restore a project while an editor reads it
    std::atomic<int> requestedCab{0};
    std::atomic<bool> cabReselect{false}; // a new custom IR while the custom choice already plays
    int appliedCab = 0;

    GuiStateHandlers guiStateHandlers;
    std::unique_ptr<GuiStateListener> guiStateListener;
    ChannelConfigTimer channelConfigTimer{*this};

    static constexpr int maxLatencySamples = 100;
};
