/*
 * Multiplies the channels by one gain, negated when the polarity flip is on. Both settings live in
 * host parameters, and processBlock takes them from there; the tree is their saved form.
 * getStateInformation copies the parameters into the tree before the base class writes it out, and
 * valueTreePropertyChanged carries a changed property back into its parameter.
 */
#include "dsp/gainer/GainerProcessor.h"

#include "core/modules/ModuleSetting.h"
#include "core/modules/SignalGuard.h"

#include <cmath>

namespace tw
{
namespace
{
constexpr float silenceDb = -100.0f;
const juce::Identifier gainProperty{"gainDB"};
const juce::Identifier flipProperty{"flipPolarity"};

juce::AudioParameterFloat& addGain(juce::AudioProcessor& owner, const juce::NormalisableRange<float>& range,
                                   float initial)
{
    auto parameter =
        std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"gainDB", 0}, "Gain (dB)", range, initial);
    // Taken before release(), which empties the pointer. The processor owns the parameter from
    // then on, so the reference is good for as long as the processor lives.
    auto& reference = *parameter;
    owner.addParameter(parameter.release());
    return reference;
}

juce::AudioParameterBool& addFlip(juce::AudioProcessor& owner)
{
    auto parameter =
        std::make_unique<juce::AudioParameterBool>(juce::ParameterID{"flipPolarity", 0}, "Flip Polarity", false);
    auto& reference = *parameter;
    owner.addParameter(parameter.release());
    return reference;
}

// The generic editor with a look of its own: a look-and-feel is a GUI object, so it is made with the
// editor on the message thread, never with the processor, which a host may build on any thread.
class GainerGenericEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit GainerGenericEditor(juce::AudioProcessor& owner) : juce::GenericAudioProcessorEditor(owner)
    {
        setLookAndFeel(&look);
    }
    // look is a member and is destroyed before the base class, which would otherwise be left
    // pointing at it.
    ~GainerGenericEditor() override { setLookAndFeel(nullptr); }

private:
    juce::LookAndFeel_V4 look;
};

// The default is kept as 0 to 1 and is converted back to dB. The cast reaches getDefaultValue
// through the base class, where it is public.
float defaultOf(const juce::AudioParameterFloat& parameter) noexcept
{
    return parameter.convertFrom0to1(static_cast<const juce::AudioProcessorParameter&>(parameter).getDefaultValue());
}
} // namespace

GainerProcessor::GainerProcessor(const juce::NormalisableRange<float>& gainRangeDb, float defaultGainDb)
    : TarnwellProcessorModuleBase("Gainer", 0, stereoBuses()),
      gainDb(addGain(*this, gainRangeDb, defaultGainDb)),
      flipPolarity(addFlip(*this))
{
}

GainerProcessor::~GainerProcessor() = default;

// The gain depends on neither sample rate nor block size and keeps nothing between blocks.
void GainerProcessor::prepareToPlay(double, int) {}

float GainerProcessor::getLinearGain() const noexcept
{
    const auto& range = gainDb.getNormalisableRange();
    const float stored = gainDb.get();
    // Tested for finiteness first because a NaN fails both comparisons in jlimit and would come
    // through it. An infinity also takes the default, not the nearer end of the range.
    const float db = std::isfinite(stored) ? juce::jlimit(range.start, range.end, stored) : defaultOf(gainDb);
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

void GainerProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (isBypassOn())
        return;
    const float gain = flipPolarity.get() ? -getLinearGain() : getLinearGain();
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer(channel);
        // Comes before the multiply, since a NaN times a gain of 0 is still NaN.
        sanitiseSamples(samples, buffer.getNumSamples());
        juce::FloatVectorOperations::multiply(samples, gain, buffer.getNumSamples());
    }
}

juce::AudioProcessorEditor* GainerProcessor::createEditor()
{
    return new GainerGenericEditor(*this);
}

void GainerProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    auto& tree = getState();
    tree.setProperty(gainProperty, gainDb.get(), nullptr);
    tree.setProperty(flipProperty, flipPolarity.get(), nullptr);
    TarnwellProcessorModuleBase::getStateInformation(destination);
}

void GainerProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // A null or empty block leaves the present settings alone.
    if (data == nullptr || sizeInBytes <= 0)
        return;
    TarnwellProcessorModuleBase::setStateInformation(data, sizeInBytes);
}

void GainerProcessor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // A setting the state left out, or one that is not a number within its range, keeps its value.
    if (property == gainProperty)
    {
        const auto& range = gainDb.getNormalisableRange();
        const auto db = readSetting(tree, property, {range.start, range.end}, gainDb.get());
        // The parameter expects 0 to 1, not dB: in a linear range of -20 to 20, 0 dB is sent as
        // 0.5.
        gainDb.setValueNotifyingHost(gainDb.convertTo0to1(static_cast<float>(db)));
    }
    else if (property == flipProperty)
    {
        flipPolarity.setValueNotifyingHost(readSwitch(tree, property, flipPolarity.get()) ? 1.0f : 0.0f);
    }
}
} // namespace tw
