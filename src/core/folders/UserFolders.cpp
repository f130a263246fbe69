/*
 * Builds the paths of the settings, recordings and scratch folders from JUCE's special locations;
 * no folder is created here, so a returned one may not exist yet.
 */
#include "core/folders/UserFolders.h"

namespace tonedial::folders
{
juce::File productSettingsFolder(const juce::String& productName)
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile(makerFolderName)
        .getChildFile(productName);
}

juce::File defaultRecordingsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
        .getChildFile(makerFolderName)
        .getChildFile("_Riff ideas");
}

juce::File productScratchFolder(const juce::String& productName)
{
    const auto common = juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);
    auto shared = common.getChildFile(makerFolderName).getChildFile(productName);
    // The shared folder is taken only if it already exists and is writable; otherwise scratch
    // files go beside the settings.
    if (shared.isDirectory() && shared.hasWriteAccess())
        return shared;
    return productSettingsFolder(productName);
}
} // namespace tonedial::folders
