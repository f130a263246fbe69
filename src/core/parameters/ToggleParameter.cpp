/*
 * Snaps whatever the host sends to 0 or 1 and converts between that step and text. After
 * construction setValue alone writes the stored value, and assignment reaches it through
 * setValueNotifyingHost. Both text conversions go through function objects chosen in the
 * constructor.
 */
#include "core/parameters/ToggleParameter.h"

namespace tonedial
{
namespace
{
bool isOnText(const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();
    for (const char* on : {"on", "yes", "true"})
        if (lower == on)
            return true;
    for (const char* off : {"off", "no", "false"})
        if (lower == off)
            return false;
    // Other text counts as a number: "1" is on, while "maybe" reads as 0 and is off.
    return lower.getIntValue() != 0;
}
} // namespace

// `value` starts from defaultValue, which must stay declared before it.
ToggleParameter::ToggleParameter(const juce::ParameterID& id, const juce::String& parameterName, bool defaultOn,
                                 const juce::AudioParameterBoolAttributes& attributes)
    : juce::RangedAudioParameter(id, parameterName, attributes.getAudioProcessorParameterWithIDAttributes()),
      defaultValue(defaultOn ? 1.0f : 0.0f),
      value(defaultValue),
      textOf(attributes.getStringFromValueFunction() != nullptr ? attributes.getStringFromValueFunction()
                                                                : [](bool on, int)
                 { return on ? juce::String("On") : juce::String("Off"); }),
      valueOfText(attributes.getValueFromStringFunction() != nullptr ? attributes.getValueFromStringFunction()
                                                                     : isOnText)
{
}

ToggleParameter& ToggleParameter::operator=(bool on)
{
    if (get() != on)
        setValueNotifyingHost(on ? 1.0f : 0.0f);
    return *this;
}

void ToggleParameter::setValue(float newValue)
{
    value.store(newValue >= 0.5f ? 1.0f : 0.0f, std::memory_order_relaxed);
}

juce::String ToggleParameter::getText(float normalised, int maximumLength) const
{
    // The value passed in need not be snapped yet, so setValue's threshold is applied again.
    return textOf(normalised >= 0.5f, maximumLength);
}

float ToggleParameter::getValueForText(const juce::String& text) const
{
    return valueOfText(text) ? 1.0f : 0.0f;
}
} // namespace tonedial
