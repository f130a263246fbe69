#include "core/gui_state/GuiStateListener.h"

GuiStateListener::GuiStateListener(juce::ValueTree listenedTree, const GuiStateHandlers& handlerMap)
    : tree(std::move(listenedTree)), handlers(handlerMap)
{
    tree.addListener(this);
}

GuiStateListener::~GuiStateListener()
{
    tree.removeListener(this);
}

void GuiStateListener::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    const auto found = handlers.find(property.toString());
    if (found == handlers.end())
        return;
    // The value comes from the listened tree itself, also when the change was in a child tree.
    found->second(tree.getProperty(property));
}
