/*
 * Walks the processor's parameters and sends each value straight to its listeners, without going
 * through setValue.
 */
#include "core/parameters/ParameterListenerPriming.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tonedial
{
void primeParameterListeners(juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners(parameter->getValue());
}
} // namespace tonedial
