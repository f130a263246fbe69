#pragma once
// JUCE's listener lists grow a small vector of their running iterations the first time they are
// called, and keep it. A parameter-state listener list is first called when the parameter first
// changes, which under host automation happens on the audio thread. Priming calls every parameter's
// listeners once where allocating is allowed, with the value it already has, so the audio thread finds
// that vector in place. Threads: the message thread, or whichever thread constructs or restores the
// processor.
namespace juce
{
class AudioProcessor;
}

namespace tonedial
{
// Notifies the listeners of each of the processor's parameters once, with its current value.
void primeParameterListeners(juce::AudioProcessor& processor);
} // namespace tonedial
