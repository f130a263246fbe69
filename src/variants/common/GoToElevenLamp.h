#pragma once
// The hidden 11 of QLX's and Ostrel's faces: a lamp over the gain scale that a click lights and
// darkens, remembered with the project in the processor's additional state as
// "goToElevenButtonState" (created as false when a project lacks it). Digits that are a lamp of their
// own (QLX's red display) go dark with the power, whatever the project says. Message thread only.
#include "editor/face/SkinWidgets.h"
#include "ui/widgets/ParameterListener.h"

class GoToElevenLamp : public PedalLamp
{
public:
    static inline const juce::Identifier property{"goToElevenButtonState"};

    // power: the power switch's parameter when the digits glow, null when they are printed.
    GoToElevenLamp(juce::Image digits, juce::ValueTree additionalState, juce::RangedAudioParameter* power = nullptr);
    ~GoToElevenLamp() override;

    // Whether the digits show: lit, and powered if they need it.
    bool isShowing() const;
    void paint(juce::Graphics& g) override;

private:
    struct StateListener : juce::ValueTree::Listener
    {
        explicit StateListener(GoToElevenLamp& owner) : lamp(owner) {}
        void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& changed) override;
        GoToElevenLamp& lamp;
    };

    juce::ValueTree state;
    StateListener listener{*this};
    juce::RangedAudioParameter* power;
    ParameterListener powerListener;
};
