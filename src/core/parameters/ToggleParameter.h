#pragma once
// A host switch (Power, Gate Enable, Reverb On, the delay's switches, Pedal On). It holds the step a value
// means: a host may send any normalised value, and 0.3 reads back as 0, 0.7 as 1, just as a choice reads
// back as its choice. JUCE's own boolean parameter keeps the value as sent while its saved state holds the
// step, so a project restored over a changed switch came back as something other than what was saved.
// Any thread: the value is atomic.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace tonedial
{
class ToggleParameter : public juce::RangedAudioParameter
{
public:
    ToggleParameter(const juce::ParameterID& id, const juce::String& parameterName, bool defaultOn,
                    const juce::AudioParameterBoolAttributes& attributes = {});

    bool get() const noexcept { return value.load(std::memory_order_relaxed) >= 0.5f; }
    operator bool() const noexcept { return get(); }
    // Sets the switch and tells the host when it changes.
    ToggleParameter& operator=(bool on);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    float getValue() const override { return value.load(std::memory_order_relaxed); }
    void setValue(float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText(float normalised, int maximumLength) const override;
    float getValueForText(const juce::String& text) const override;

private:
    const juce::NormalisableRange<float> range{0.0f, 1.0f, 1.0f};
    const float defaultValue;
    std::atomic<float> value;
    std::function<juce::String(bool, int)> textOf;
    std::function<bool(const juce::String&)> valueOfText;
};
} // namespace tonedial
