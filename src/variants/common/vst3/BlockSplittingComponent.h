#pragma once

// The audio component as hosts receive it: JUCE's component behind a small proxy that lets the host send a
// block of any length. JUCE's wrapper copies each block into scratch buffers sized by the longest block that
// `setupProcessing` announced, so a longer block would overrun them; the proxy hands such a block on in
// pieces of at most the announced length (see BlockSplitter.h). A call without samples or without any
// buffer is handed on as a parameter flush, so that it changes parameters and nothing else (JUCE's
// wrapper would play a block of silence). The wrapper gets no output event list: nothing in the product
// makes MIDI, and the wrapper would send the host's events back out. Everything else passes straight
// through.
//
// Threads: the factory call runs on whatever thread the host creates instances from.

#include <pluginterfaces/base/ipluginbase.h>

namespace tonedial::vst3
{

// Creates the instance of `classId` through JUCE's factory, as `IPluginFactory::createInstance` does. When
// the instance is an audio component (it answers IComponent and IAudioProcessor), the host gets the proxy
// around it; any other class (the controller) comes back as JUCE made it.
Steinberg::tresult createInstanceWithBlockSplitting(Steinberg::IPluginFactory& juceFactory,
                                                    Steinberg::FIDString classId, Steinberg::FIDString interfaceId,
                                                    void** object);

} // namespace tonedial::vst3
