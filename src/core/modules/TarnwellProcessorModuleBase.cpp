/*
 * Wraps a module's DSP callback in the bypass crossfade and the silence fade, and turns its
 * settings tree into XML bytes and back. prepareToPlay sizes the dry storage and sets
 * preparedBlockSize, by which processWithBypass later cuts a long block. Each block first settles
 * the bypass value and the direction of the silence fade; then processPiece skips, runs or
 * crossfades the callback. The mixer and silenceFade carry their position from one piece to the
 * next, so pieces must run in order. When a fade ends in silence or bypass, the virtual reset() is
 * called.
 */
#include "core/modules/TarnwellProcessorModuleBase.h"

#include "core/modules/SignalGuard.h"
#include "core/xml/Utf8.h"

#include <cmath>

namespace
{
constexpr int bypassParameterVersionHint = 0;

// Input and output share one buffer, so storage must fit the wider side: 1 in and 2 out needs 2.
int largestChannelCount(const juce::AudioProcessor& processor)
{
    return juce::jmax(processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
}
} // namespace

// The mixer takes a raw pointer to bypassParameter, which must therefore stay declared before it.
// The state tree's type is fixed here: setModuleName changes only `name`, not the saved element.
TarnwellProcessorModuleBase::TarnwellProcessorModuleBase(const juce::String& moduleName, int dryDelayInSamples,
                                                         const BusesProperties& buses)
    : juce::AudioProcessor(buses),
      bypassParameter(std::make_shared<juce::AudioParameterBool>(
          juce::ParameterID{"bypass", bypassParameterVersionHint}, "Bypass", false)),
      name(moduleName),
      moduleState(juce::Identifier(moduleName)),
      mixer(dryDelayInSamples, bypassParameter.get())
{
    moduleState.addListener(this);
}

juce::AudioProcessor::BusesProperties TarnwellProcessorModuleBase::stereoBuses()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

TarnwellProcessorModuleBase::~TarnwellProcessorModuleBase()
{
    moduleState.removeListener(this);
}

void TarnwellProcessorModuleBase::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    const auto channels = juce::jmax(largestChannelCount(*this), minimumPreparedChannels);
    // At least 1, because processWithBypass reads 0 as "not prepared yet".
    preparedBlockSize = juce::jmax(1, maximumBlockSize);
    mixer.prepare({sampleRate, static_cast<juce::uint32>(preparedBlockSize), static_cast<juce::uint32>(channels)});
    if (dryBuffer.getNumChannels() != channels || dryBuffer.getNumSamples() != preparedBlockSize)
        dryBuffer.setSize(channels, preparedBlockSize);
    dryBuffer.clear();
    // The fade's step count is fixed here: 0.5 s at 48000 Hz gives 24000 steps. With 0 steps,
    // setTargetValue jumps straight to its target.
    silenceFade.reset(static_cast<int>(std::floor(sampleRate * silenceFadeSeconds)));
    silenceFade.setCurrentAndTargetValue(1.0f);
}

void TarnwellProcessorModuleBase::getStateInformation(juce::MemoryBlock& destination)
{
    const auto xml = moduleState.createCopy().createXml();
    const auto text = xml != nullptr ? xml->toString() : juce::String();
    // The byte count leaves out the terminating null, so the reader has to go by the size.
    destination.replaceAll(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void TarnwellProcessorModuleBase::setStateInformation(const void* data, int sizeInBytes)
{
    // Bytes that JUCE's reader cannot read safely count as text that does not parse.
    const bool readable = data != nullptr && sizeInBytes > 0 && tonedial::isReadableXmlText(data, sizeInBytes);
    // Empty text yields an invalid tree, and copying from that removes every property, just as if
    // the saved state had held none.
    const auto text = readable ? juce::String::fromUTF8(static_cast<const char*>(data), sizeInBytes) : juce::String();
    const auto restored = juce::ValueTree::fromXml(text);
    // Every property the restored tree lacks is removed, and each removal reaches the module's
    // valueTreePropertyChanged, which leaves that setting as it was and writes nothing back: a listener
    // that put the property back would have JUCE remove it again, for ever.
    moduleState.copyPropertiesAndChildrenFrom(restored, nullptr);
}

void TarnwellProcessorModuleBase::followLinkedBypass() noexcept
{
    // Locking keeps the other module's parameter alive while it is read. With no link, or once its
    // owner is gone, the bypass stays as it was.
    const auto linked = linkedBypassParameter.lock();
    if (linked == nullptr)
        return;
    const bool linkedOn = valueOf(*linked) >= bypassOnThreshold;
    if (linkedOn != isBypassOn())
        setBypassQuietly(linkedOn);
}

void TarnwellProcessorModuleBase::setBypassQuietly(bool on) noexcept
{
    const auto value = on ? 1.0f : 0.0f;
    // AudioParameterBool makes setValue private, hence the call through the base class.
    static_cast<juce::AudioProcessorParameter&>(*bypassParameter).setValue(value);
    // setValue notifies nobody, so the mixer is told by hand; its next followBypass picks the
    // value up.
    mixer.parameterValueChanged(bypassParameter->getParameterIndex(), value);
}

void TarnwellProcessorModuleBase::processWithBypass(BypassMode mode, juce::AudioBuffer<float>& buffer,
                                                    const std::function<void(juce::AudioBuffer<float>&)>& dsp)
{
    // Must come before followBypass, so that a linked change starts its crossfade in this same
    // block.
    followLinkedBypass();
    mixer.followBypass();

    const bool inputSilent = inputSilentFlag != nullptr && inputSilentFlag->load(std::memory_order_relaxed);
    if (inputSilent)
    {
        if (silenceFade.getTargetValue() != 0.0f)
            silenceFade.setTargetValue(0.0f);
    }
    else
    {
        // Returning sound gets full gain at once, even halfway through a fade, so its first
        // samples are not faded in.
        silenceFade.setCurrentAndTargetValue(1.0f);
    }

    const auto total = buffer.getNumSamples();
    // With 512 prepared, a block of 1200 runs as 512, 512 and 176. Before any prepare the whole
    // block is one piece.
    const auto pieceLength = preparedBlockSize > 0 ? preparedBlockSize : total;
    if (pieceLength >= total)
    {
        processPiece(mode, buffer, inputSilent, dsp);
        return;
    }
    for (int start = 0; start < total; start += pieceLength)
    {
        // This buffer only refers to the caller's samples, so the callback still works in place.
        juce::AudioBuffer<float> piece(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                       juce::jmin(pieceLength, total - start));
        processPiece(mode, piece, inputSilent, dsp);
    }
}

void TarnwellProcessorModuleBase::processPiece(BypassMode mode, juce::AudioBuffer<float>& piece, bool inputSilent,
                                               const std::function<void(juce::AudioBuffer<float>&)>& dsp)
{
    const bool fadedOut = inputSilent && !silenceFade.isSmoothing() && silenceFade.getCurrentValue() == 0.0f;
    // A running crossfade must play to its end, so being bypassed is not enough to skip the work.
    // In insert mode the untouched piece already is the output.
    if (fadedOut || (mixer.isBypassed() && !mixer.hasDrySamples()))
    {
        if (mode == BypassMode::parallel)
            piece.clear();
        return;
    }

    // A bad sample would otherwise ride the dry path of a crossfade into the output.
    for (int channel = 0; channel < piece.getNumChannels(); ++channel)
        tw::sanitiseSamples(piece.getWritePointer(channel), piece.getNumSamples());

    if (!mixer.hasDrySamples())
    {
        dsp(piece);
    }
    else
    {
        juce::dsp::AudioBlock<float> block(piece);
        if (mode == BypassMode::parallel)
        {
            // In parallel mode the dry side is silence, so the crossfade takes the wet signal down
            // to nothing. Pieces no longer than preparedBlockSize keep this view inside dryBuffer.
            auto silence = juce::dsp::AudioBlock<float>(dryBuffer)
                               .getSubsetChannelBlock(0, juce::jmin(block.getNumChannels(),
                                                                    static_cast<size_t>(dryBuffer.getNumChannels())))
                               .getSubBlock(0, block.getNumSamples());
            silence.clear();
            mixer.pushDrySamples(silence);
        }
        else
        {
            // The input has to be stored before dsp overwrites the piece.
            mixer.pushDrySamples(block);
        }
        dsp(piece);
        mixer.popDrySamples(block);
        // Only a crossfade that ends in bypass may clear the module's memory: one that ends fading
        // back in carries the module's tail on.
        if (!mixer.hasDrySamples() && mixer.isBypassed())
            reset();
    }

    applySilenceFade(piece);
}

void TarnwellProcessorModuleBase::applySilenceFade(juce::AudioBuffer<float>& piece)
{
    if (silenceFadeSeconds <= 0.0 || !silenceFade.isSmoothing())
        return;
    const auto channels = piece.getNumChannels();
    auto* const* samples = piece.getArrayOfWritePointers();
    for (int i = 0; i < piece.getNumSamples(); ++i)
    {
        // One step a sample, shared by all channels; stepping inside the channel loop would
        // shorten the fade and give the channels different gains.
        const auto gain = silenceFade.getNextValue();
        for (int channel = 0; channel < channels; ++channel)
            samples[channel][i] *= gain;
    }
    // silenceFade only ever ramps towards 0, since 1 is set by a jump, so the end of a ramp means
    // silence and the module's memory can go. This runs on the audio thread: an override of reset
    // must not allocate or lock.
    if (!silenceFade.isSmoothing())
        reset();
}
