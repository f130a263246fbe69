#pragma once
// The common base of the maker's audio processors: buses and MIDI flags, the practice tools' engines,
// the "GuiState" tree through which processor and editor exchange state that the host does not
// automate, the channel configuration, the DSP quality choice and the last sample rate prepared.
//
// Threads: "GuiState" is a message-thread object; writes from other threads are posted to the
// message thread (see writeGuiState). Values the audio thread needs are kept in atomics beside it.
#include "core/logging/Logger.h"
#include "core/product/ProductInfo.h"
#include "tools/metronome/MetronomeEngine.h"
#include "tools/recorder/Recorder.h"
#include "tools/tuner/TunerEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

enum class ChannelConfig
{
    mono = 0,
    stereo = 1,
    monoToStereo = 2
};

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

class TarnwellProcessorBase : public juce::AudioProcessor
{
public:
    TarnwellProcessorBase(juce::AudioProcessorValueTreeState& parameters, const tonedial::ProductInfo& product);
    ~TarnwellProcessorBase() override;

    const juce::String getName() const override { return product.name; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return true; }
    void numChannelsChanged() override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;

    // This level's host parameters: "DSP-Quality".
    static ParameterList createParameters();
    static BusesProperties getBusesProperties();

    ChannelConfig getChannelConfig() const;
    static juce::String channelConfigName(int config);

    bool getMonoInputMode() const noexcept { return monoInputMode.load(); }
    void setMonoInputMode(bool mono);
    void updateChannelConfig();

    bool isHighQuality() const;
    void setHighQuality(bool high);

    // The rate of the last prepare, which the latency tables read (Hz).
    void setPlaySampleRate(double rate) noexcept { playSampleRate.store(rate); }
    double getPlaySampleRate() const noexcept { return playSampleRate.load(); }
    int getMaxNumChannels() const;

    // The initial mono input mode for the running host: off in hosts that feed a mono guitar on both
    // channels of a stereo track, on elsewhere.
    static bool hostPrefersMonoInput();
    static bool isHostAppleLogic();

    juce::ValueTree& getGuiState() noexcept { return guiState; }
    const tonedial::ProductInfo& getProduct() const noexcept { return product; }
    TunerEngine& getTunerEngine() noexcept { return tuner; }
    // The maker's news file, which the editor's products notification fetches (empty: none).
    const juce::URL& getNewsAddress() const noexcept { return newsAddress; }
    Recorder& getRecorder() noexcept { return recorder; }
    MetronomeEngine& getMetronome() noexcept { return metronome; }
    bool isStandalone() const noexcept { return wrapperType == wrapperType_Standalone; }

protected:
    // Sets a "GuiState" property now on the message thread or while the processor is being built
    // (nothing else can see it yet), and posts it to the message thread from any other thread.
    void writeGuiState(const juce::Identifier& property, const juce::var& value);
    // True until the most derived constructor has finished; until then "GuiState" and the modules'
    // trees belong to the constructing thread, whichever it is.
    bool isUnderConstruction() const noexcept { return underConstruction.load(); }
    void constructionFinished() noexcept { underConstruction.store(false); }

    juce::AudioProcessorValueTreeState& parameterState;
    const tonedial::ProductInfo& product;
    Recorder recorder;
    MetronomeEngine metronome;
    TunerEngine tuner;
    juce::URL newsAddress;
    juce::ValueTree guiState{"GuiState"};
    juce::AudioParameterChoice* dspQualityParam = nullptr;

private:
    std::atomic<bool> underConstruction{true};
    std::atomic<bool> monoInputMode{true};
    std::atomic<double> playSampleRate{44100.0};
    tw::Logger logger;
    // Guards posted "GuiState" writes against running after the processor is gone.
    std::shared_ptr<std::atomic<TarnwellProcessorBase*>> liveSelf;
};
