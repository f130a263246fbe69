/*
 * Drives a plug-in through a hosting session to make a state file and to render from one, and
 * holds the readers and measures used to compare the results. saveReferenceState changes one
 * instance and writes its state; renderWithState applies a state to another instance and returns
 * its output with the parameter lists from before and after. writeSavedParameters turns those two
 * lists into text that readSavedParameters parses back, so both must agree on the line format.
 * Problems are reported through the return value: an error string, an empty optional or a negative
 * ratio.
 */
#include "ReferenceState.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tonedial::windows::testing
{
namespace
{

constexpr float silenceLevel = 1.0e-6f; // -120 dBFS

// Only a count of one selects the mono-to-stereo layout. Other counts get stereo, and
// renderWithState gives up if the plug-in refuses the choice.
host::ChannelLayout layoutFor(int inputChannels)
{
    return inputChannels == 1 ? host::ChannelLayout::monoToStereo : host::ChannelLayout::stereo;
}

} // namespace

// The state and the render made from it share a stem and differ only in extension: "kelvor" gives
// kelvor-state.bin here and kelvor-state.wav from stateRenderIn.
juce::File stateFileIn(const juce::File& folder, const juce::String& product)
{
    return folder.getChildFile(product + "-state.bin");
}

juce::File parametersFileIn(const juce::File& folder, const juce::String& product)
{
    return folder.getChildFile(product + "-parameters.txt");
}

juce::File stateRenderIn(const juce::File& folder, const juce::String& product)
{
    return folder.getChildFile(product + "-state.wav");
}

juce::String saveReferenceState(host::HostSession& session, const juce::File& bundle, const juce::File& folder,
                                const juce::String& product)
{
    juce::String error;
    auto plugin = session.load(bundle, referenceRate, referenceBlock, error);
    if (plugin == nullptr)
        return error;
    plugin->setLayout(host::ChannelLayout::stereo);
    plugin->prepare(referenceRate, referenceBlock);
    // The |= below does not short-circuit, so the remaining changes are still applied once one has
    // succeeded.
    bool anyChanged = false;
    for (const auto& change : referenceChanges)
        anyChanged |= plugin->setParameter(change.id, change.value);
    // With no change made, the file would hold an untouched instance's state, and restoring it
    // could not be told from doing nothing.
    if (!anyChanged)
        return "none of the reference parameters exists in " + bundle.getFullPathName();

    // The processor takes parameter changes with the next block.
    juce::AudioBuffer<float> silence(plugin->inputChannels(), referenceBlock);
    // A sized JUCE buffer starts with undefined contents, so it has to be zeroed before it counts
    // as silence.
    silence.clear();
    plugin->process(silence);

    // Read only after the block above; asked for earlier, the state could still lack the changes.
    const auto state = plugin->state();
    if (!stateFileIn(folder, product).replaceWithData(state.getData(), state.getSize()))
        return "cannot write " + stateFileIn(folder, product).getFullPathName();
    return {};
}

bool writeSavedParameters(const juce::File& file, const StateRender& render)
{
    juce::String lines;
    for (size_t index = 0; index < render.restored.size(); ++index)
    {
        const auto& parameter = render.restored[index];
        // Compares the floats exactly, before rounding for the text. A parameter with no
        // counterpart in the defaults counts as kept.
        const auto changed = index < render.defaults.size() && render.defaults[index].value != parameter.value;
        lines << parameter.vstId << '\t' << juce::String(parameter.value, 7) << '\t' << (changed ? "changed" : "kept")
              << '\n';
    }
    return file.replaceWithText(lines);
}

// A missing file or a line without exactly three fields gives nullopt, while an empty file gives
// an empty list.
std::optional<std::vector<SavedParameter>> readSavedParameters(const juce::File& file)
{
    if (!file.existsAsFile())
        return std::nullopt;
    juce::StringArray lines;
    file.readLines(lines);
    std::vector<SavedParameter> parameters;
    for (const auto& line : lines)
    {
        if (line.isEmpty())
            continue;
        const auto fields = juce::StringArray::fromTokens(line, "\t", "");
        if (fields.size() != 3)
            return std::nullopt;
        parameters.push_back({fields[0], fields[1].getFloatValue(), fields[2] == "changed"});
    }
    return parameters;
}

std::optional<StateRender> renderWithState(host::HostSession& session, const juce::File& bundle,
                                           const juce::MemoryBlock& hostState, const juce::AudioBuffer<float>& input,
                                           juce::String& error)
{
    auto plugin = session.load(bundle, referenceRate, referenceBlock, error);
    if (plugin == nullptr)
        return std::nullopt;
    StateRender render;
    // Taken before setState, as these values are what the restored ones are later compared with.
    render.defaults = plugin->parameters();
    if (!plugin->setLayout(layoutFor(input.getNumChannels())))
    {
        error = "the plug-in refuses the input's channel layout";
        return std::nullopt;
    }
    plugin->setOffline(true);
    plugin->prepare(referenceRate, referenceBlock);
    plugin->setState(hostState);
    render.restored = plugin->parameters();
    // The whole input goes over in one call, whatever its length relative to the prepared block
    // size.
    render.output = plugin->process(input);
    return render;
}

// Decodes the whole file into memory at its own channel count and length. The sample rate is not
// returned, so a caller that relies on referenceRate must know that the file has it.
std::optional<juce::AudioBuffer<float>> readWav(const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return std::nullopt;
    juce::AudioBuffer<float> samples(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    if (!reader->read(&samples, 0, samples.getNumSamples(), 0, true, true))
        return std::nullopt;
    return samples;
}

// Compares each channel's peak with the limit; a peak of exactly the limit already counts as
// sound, and a buffer without channels or samples is silent.
bool isSilent(const juce::AudioBuffer<float>& samples)
{
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        if (samples.getMagnitude(channel, 0, samples.getNumSamples()) >= silenceLevel)
            return false;
    return true;
}

// Callers must check the sign before comparing with an upper limit, since -1.0 would pass any such
// test.
double errorToSignal(const juce::AudioBuffer<float>& candidate, const juce::AudioBuffer<float>& reference)
{
    if (candidate.getNumChannels() != reference.getNumChannels() ||
        candidate.getNumSamples() != reference.getNumSamples())
        return -1.0;
    double error = 0.0, signal = 0.0;
    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int sample = 0; sample < reference.getNumSamples(); ++sample)
        {
            const double expected = reference.getSample(channel, sample);
            const double difference = candidate.getSample(channel, sample) - expected;
            error += difference * difference;
            signal += expected * expected;
        }
    // For a reference of 1, -1 and a candidate of 1, -0.9, the error is 0.01 and the signal 2,
    // which gives 0.005.
    return signal > 0.0 ? error / signal : -1.0;
}

} // namespace tonedial::windows::testing
