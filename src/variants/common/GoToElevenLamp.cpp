#include "variants/common/GoToElevenLamp.h"

GoToElevenLamp::GoToElevenLamp(juce::Image digits, juce::ValueTree additionalState)
    : PedalLampIndicator("Go To Eleven", std::move(digits), true), state(std::move(additionalState))
{
    if (!state.hasProperty(property))
        state.setProperty(property, false, nullptr);
    setLit(state.getProperty(property));
    onClick = [this] { state.setProperty(property, !isLit(), nullptr); };
    const ComponentTexts texts{"Go To Eleven", "Go to eleven", "A lamp for those who need one more."};
    texts.applyTo(*this);
    setTitle(texts.name);
    // A restored project brings its own value.
    state.addListener(&listener);
}

GoToElevenLamp::~GoToElevenLamp()
{
    state.removeListener(&listener);
}

void GoToElevenLamp::StateListener::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& changed)
{
    if (changed != property || tree != lamp.state)
        return;
    // Hosts may restore a project on a thread of their own; the lamp follows on the message thread.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        lamp.setLit(tree.getProperty(property));
        return;
    }
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<GoToElevenLamp>(&lamp)]
        {
            if (safe != nullptr)
                safe->setLit(safe->state.getProperty(property));
        });
}
