/*
 * Turns a channel layout into its name and into a JUCE buses layout with one input and one output
 * bus.
 */
#include "ChannelLayout.h"

namespace tonedial::host
{

juce::String nameOf(ChannelLayout layout)
{
    switch (layout)
    {
    case ChannelLayout::mono:
        return "Mono";
    case ChannelLayout::stereo:
        return "Stereo";
    case ChannelLayout::monoToStereo:
        return "Mono to Stereo";
    }
    return {};
}

juce::AudioProcessor::BusesLayout busesLayoutOf(ChannelLayout layout)
{
    juce::AudioProcessor::BusesLayout buses;
    // Only stereo has a stereo input and only mono a mono output, so monoToStereo takes one
    // channel and gives two.
    const auto in = layout == ChannelLayout::stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
    const auto out = layout == ChannelLayout::mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    buses.inputBuses.add(in);
    buses.outputBuses.add(out);
    return buses;
}

} // namespace tonedial::host
