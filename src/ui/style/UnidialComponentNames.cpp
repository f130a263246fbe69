/*
 * Copies the stored texts onto JUCE components, where assistive technology can read them, and
 * hands out the shared base record.
 */
#include "ui/style/UnidialComponentNames.h"

#include "ui/style/SharedRecord.h"

void ComponentTexts::applyTo(juce::Component& component) const
{
    component.setName(name);
    component.setDescription(description);
    component.setHelpText(helpText);
}

// For controls whose title equals their name: "Close" becomes both.
void ComponentTexts::applyWithTitleTo(juce::Component& component) const
{
    applyTo(component);
    component.setTitle(name);
}

void TitledComponentTexts::applyTo(juce::Component& component) const
{
    component.setName(name);
    component.setTitle(title);
    component.setDescription(description);
    component.setHelpText(helpText);
}

std::shared_ptr<const UnidialComponentNames> getSharedUnidialComponentNames()
{
    return sharedRecord<UnidialComponentNames>();
}
