#pragma once
// The hidden 11 of QLX's and Ostrel's faces: a lamp over the gain scale that a click lights and
// darkens, remembered with the project in the processor's additional state as
// "goToElevenButtonState" (created as false when a project lacks it). It shows exactly while lit,
// tied to nothing else (the power included). Message thread only.
#include "editor/face/SkinWidgets.h"

class GoToElevenLamp : public PedalLampIndicator
{
public:
    static inline const juce::Identifier property{"goToElevenButtonState"};

    GoToElevenLamp(juce::Image digits, juce::ValueTree additionalState);
    ~GoToElevenLamp() override;

private:
    struct StateListener : juce::ValueTree::Listener
    {
        explicit StateListener(GoToElevenLamp& owner) : lamp(owner) {}
        void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& changed) override;
        GoToElevenLamp& lamp;
    };

    juce::ValueTree state;
    StateListener listener{*this};
};
