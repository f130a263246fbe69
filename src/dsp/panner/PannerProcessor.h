#pragma once
// tw::PannerProcessor: turns a mono signal into a panned stereo pair (module "Panner"). The left
// input is copied to both channels, lowered by 3 dB and shaped by a square-root (constant-power) law:
// with p = (position + 1) / 2, left gain sqrt(1 - p), right gain sqrt(p); the centre gives each
// channel the input at -6 dB. Gains move along 50 ms linear ramps. Bypassed, the block passes
// unchanged. A one-channel block only gets the 3 dB.
//
//   createParameters()        the host parameter "pan": -100 (right) .. +100 (left), step 1, default 0.
//                             Its text points at the sounding side: "<100" fully left, "37>" 37 to the
//                             right, ">C<" the centre; the host may type the same forms or a number.
//   PannerProcessor(pan)      follows the given "pan"; it must outlive the module.
//   getLeftGain(), getRightGain()   the pan law's gains the ramps run to (without the 3 dB).
//   createEditor()            the developer editor: one knob on "pan".
//
// Threads: "pan" may change on any thread; the audio thread reads its atomic value at the start of
// each block and retargets the ramps, so no setter races with a running block.
#include "core/modules/TarnwellProcessorModuleBase.h"

#include <memory>
#include <vector>

namespace tw
{
class PannerProcessor : public TarnwellProcessorModuleBase
{
public:
    static const juce::ParameterID panParameterId;
    static std::vector<std::unique_ptr<juce::RangedAudioParameter>> createParameters();

    explicit PannerProcessor(juce::AudioParameterFloat& pan);
    ~PannerProcessor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    juce::AudioParameterFloat& getPanParameter() const noexcept { return panParameter; }
    float getLeftGain() const noexcept { return left.getTargetValue(); }
    float getRightGain() const noexcept { return right.getTargetValue(); }

    // The pan law for a "pan" value v in -100..100 (+100 is fully left).
    static std::pair<float, float> gainsForPan(float panValue) noexcept;

private:
    void followPan() noexcept;

    juce::AudioParameterFloat& panParameter;
    juce::SmoothedValue<float> left{1.0f}, right{0.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PannerProcessor)
};
} // namespace tw
