#pragma once
// tw::SimpleEQProcessor: the seven-band post equaliser (module "SimpleEQ"). Its bands are set only
// through properties of its state tree:
//
//   band        type        properties
//   low cut     high-pass   lowCutFreq, lowCutQ, lowCutOn
//   low shelf   low shelf   lowShelfFreq, lowShelfGain, lowShelfQ, lowShelfOn
//   low mid     peak        lowMidPeakFreq, lowMidPeakGain, lowMidPeakQ, lowMidPeakOn
//   mid mid     peak        midMidPeakFreq, ...
//   high mid    peak        highMidPeakFreq, ...
//   high shelf  high shelf  highShelfFreq, highShelfGain, highShelfQ, highShelfOn
//   high cut    low-pass    highCutFreq, highCutQ, highCutOn
//
// Freq in Hz, Gain in dB (-100 or below is silence), Q as the user sees it (1 is a Butterworth
// band: the filter gets Q / sqrt 2), On a bool. A band is designed at a frequency kept above 0 Hz and
// below half the sample rate; the stored value stays as set.
//
// Threads: properties change on the message thread, which stores them in atomics and marks the
// band; the audio thread designs the marked bands' coefficients at the start of its next block
// (without allocating), so no coefficient is ever replaced under a running filter.
#include "core/modules/TarnwellProcessorModuleBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

namespace tw
{
class SimpleEQProcessor : public TarnwellProcessorModuleBase
{
public:
    enum class BandType
    {
        highPass = 0,
        lowShelf = 1,
        peak = 2,
        highShelf = 3,
        lowPass = 4
    };
    static constexpr int numBands = 7;
    static constexpr int numChannels = 2;

    SimpleEQProcessor();
    ~SimpleEQProcessor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    // Message thread: converts and stores, marking the band when the value changed.
    void setBandGainDb(int band, float db);
    void setBandQ(int band, float userQ);
    void setBandFrequency(int band, float hz);
    void setBandOn(int band, bool on);

    // For tests and the developer editor: the band's stored values and how often its coefficients
    // were designed.
    float getBandFrequency(int band) const noexcept;
    float getBandQ(int band) const noexcept;
    float getBandGain(int band) const noexcept;
    bool isBandOn(int band) const noexcept;
    int getDesignCount(int band) const noexcept;

private:
    struct Band
    {
        BandType type = BandType::peak;
        juce::dsp::IIR::Coefficients<float>::Ptr coefficients = new juce::dsp::IIR::Coefficients<float>();
        // Each channel's two states of the band's second-order section (transposed direct form II).
        std::array<std::array<float, 2>, numChannels> states{};
        std::atomic<float> frequency{100.0f};
        std::atomic<float> q{0.70710677f};
        std::atomic<float> gain{1.0f};
        std::atomic<bool> on{false};
        std::atomic<bool> needsDesign{true};
        std::atomic<int> designs{0};
    };

    void designBand(Band& band) noexcept;
    void processChannel(float* samples, int n, int channel) noexcept;
    void clearStates(int channel) noexcept;
    void markForDesign(Band& band) noexcept { band.needsDesign.store(true, std::memory_order_release); }

    double sampleRate = 44100.0;
    std::array<Band, numBands> bands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleEQProcessor)
};
} // namespace tw
