/*
 * Searches the desktop's top-level components for the first that also implements the main window
 * interface, which is no Component itself, hence the dynamic_cast across the object's bases.
 */
#include "ui/devices/StandaloneHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

StandalonePluginHolder* findStandalonePluginHolder()
{
    if (juce::PluginHostType::jucePlugInClientCurrentWrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<TarnwellStandaloneFilterWindow*>(desktop.getComponent(i)))
            return window->getPluginHolder();
    return nullptr;
}
