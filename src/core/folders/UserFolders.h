#pragma once
// The user's folders for this maker and product. On Linux the system-wide application-data folder is
// not writable by a user, so data that the product writes goes below the user's own folders; a test
// keeps out of the real ones by pointing HOME elsewhere. Message thread.
#include <juce_core/juce_core.h>

namespace tonedial::folders
{
inline constexpr const char* makerFolderName = "Tarnwell Digital";

// <user application data>/Tarnwell Digital/<product>: where "Settings.xml" lives.
juce::File productSettingsFolder(const juce::String& productName);

// <documents>/Tarnwell Digital/_Riff ideas: the default folder for saved recordings.
juce::File defaultRecordingsFolder();

// A folder the product may write scratch files to (the temporary recording), per product.
juce::File productScratchFolder(const juce::String& productName);
} // namespace tonedial::folders
