#pragma once
// Turns changes of a "GuiState" tree into calls of per-property handlers. The owner keeps the handler
// map alive for as long as the listener. Handlers run on the thread that set the property (the message
// thread, by the project's rule that only it writes "GuiState").
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>

using GuiStateHandlers = std::map<juce::String, std::function<void(const juce::var&)>>;

class GuiStateListener : public juce::ValueTree::Listener
{
public:
    GuiStateListener(juce::ValueTree tree, const GuiStateHandlers& handlers);
    ~GuiStateListener() override;

    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override;

private:
    juce::ValueTree tree;
    const GuiStateHandlers& handlers;
};
