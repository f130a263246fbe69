/*
 * Runs one AmpDspChain per channel and gives each setting to all of them, so the channels stay
 * alike. The clipper gains and the output gain live in the state tree: a setter or a tree change
 * leads to an apply method, which reads the tree back through the allowed range and passes the
 * result on. Knob, model and network size go straight to the chains.
 */
#include "dsp/amp/AmpProcessor.h"

#include "dsp/editor_base/SliderColumnEditor.h"

#include "core/modules/ModuleSetting.h"

namespace
{
const juce::Identifier clipperInProperty{"ampClipperIn"};
const juce::Identifier clipperOutProperty{"ampClipperOut"};
const juce::Identifier dspOutProperty{"ampDspOut"};
// Far wider than the developer editor's sliders; anything beyond is damage.
constexpr tw::SettingRange gainRangeDb{-24.0, 24.0};
} // namespace

AmpProcessor::AmpProcessor(const std::vector<AmpModelData>& models)
    : TarnwellProcessorModuleBase("Amp", 0, stereoBuses())
{
    // The chains have to exist before the properties are set, because valueTreePropertyChanged()
    // leads to code that dereferences them.
    for (auto& chain : chains)
        chain = AmpDspChain::create(models);
    auto& tree = getState();
    tree.setProperty(clipperInProperty, defaultClipperInDb, nullptr);
    tree.setProperty(clipperOutProperty, defaultClipperOutDb, nullptr);
    tree.setProperty(dspOutProperty, defaultDspOutDb, nullptr);
}

AmpProcessor::~AmpProcessor()
{
    // The pointer's own reset(), which destroys the chain; chain->reset() further down only clears
    // its state.
    chains[1].reset();
    chains[0].reset();
}

void AmpProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    TarnwellProcessorModuleBase::prepareToPlay(sampleRate, maximumBlockSize);
    for (auto& chain : chains)
        chain->prepare(sampleRate, maximumBlockSize);
}

void AmpProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Bypass leaves the buffer as it came and the chains' state where it stood.
    if (isBypassOn())
        return;
    // A mono buffer uses the first chain only; channels beyond the last chain pass unchanged.
    const auto channels = juce::jmin(buffer.getNumChannels(), numChains);
    for (int channel = 0; channel < channels; ++channel)
        chains[static_cast<size_t>(channel)]->process(buffer.getWritePointer(channel), buffer.getNumSamples());
}

void AmpProcessor::reset()
{
    for (auto& chain : chains)
        chain->reset();
}

void AmpProcessor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // The tree holds no input gain, so a change of the output property alone sets the input gain
    // to 0 dB.
    if (property == clipperInProperty || property == clipperOutProperty)
        applyClipperGains();
    else if (property == dspOutProperty)
        applyOutputGain(0.0);
    juce::ignoreUnused(tree);
}

void AmpProcessor::setClipperIOParams(double inputDb, double outputDb)
{
    juce::Logger::writeToLog("AmpProcessor::setClipperIOParams: " + juce::String(inputDb) + " " +
                             juce::String(outputDb));
    getState().setProperty(clipperInProperty, inputDb, nullptr);
    getState().setProperty(clipperOutProperty, outputDb, nullptr);
    applyClipperGains(); // also when the tree held these values already and told no listener
}

void AmpProcessor::setGainParameters(double inputDb, double outputDb)
{
    juce::Logger::writeToLog("AmpProcessor::setGainParameters: " + juce::String(inputDb) + ", " +
                             juce::String(outputDb));
    getState().setProperty(dspOutProperty, outputDb, nullptr);
    // Must follow the property change: a listener called by that change applies 0 dB of input
    // gain, and this call then puts inputDb in force.
    applyOutputGain(inputDb);
}

void AmpProcessor::applyClipperGains()
{
    // Reading back from the tree puts values from the setter and from any other tree change
    // through the same range.
    clipperInDb = tw::readSetting(getState(), clipperInProperty, gainRangeDb, clipperInDb);
    clipperOutDb = tw::readSetting(getState(), clipperOutProperty, gainRangeDb, clipperOutDb);
    for (auto& chain : chains)
        chain->setClipperGains(static_cast<float>(clipperInDb), static_cast<float>(clipperOutDb));
}

void AmpProcessor::applyOutputGain(double inputDb)
{
    dspOutDb = tw::readSetting(getState(), dspOutProperty, gainRangeDb, dspOutDb);
    for (auto& chain : chains)
        chain->setGains(static_cast<float>(inputDb), static_cast<float>(dspOutDb));
}

void AmpProcessor::setKnob(float position, bool snap) noexcept
{
    for (auto& chain : chains)
        chain->setKnob(position, snap);
}

void AmpProcessor::setAmpModel(int index) noexcept
{
    // Each chain ignores an index outside the list, and all were built from the same models, so
    // they accept or refuse it together.
    for (auto& chain : chains)
        chain->setAmpModel(index);
}

void AmpProcessor::setUseSmallModel(bool useSmall) noexcept
{
    for (auto& chain : chains)
        chain->setUseSmallModel(useSmall);
}

juce::AudioProcessorEditor* AmpProcessor::createEditor()
{
    // The caller takes ownership of the editor, as JUCE expects.
    return new SliderColumnEditor(*this, developerRows::amp);
}
