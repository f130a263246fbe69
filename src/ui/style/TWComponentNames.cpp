#include "ui/style/TWComponentNames.h"

#include "ui/style/SharedRecord.h"

void ComponentTexts::applyTo(juce::Component& component) const
{
    component.setName(name);
    component.setDescription(description);
    component.setHelpText(helpText);
}

std::shared_ptr<TWComponentNames> getSharedTWComponentNames()
{
    return sharedRecord<TWComponentNames>();
}
