// The user's settings file is damaged on disk. Reading it must neither crash nor touch the file; a file
// that reads must take a new value, and a fresh read must find that value beside what it held.
#include "FuzzRig.h"

#include "core/folders/UserFolders.h"
#include "core/settings/SettingsManager.h"
#include "variants/first/KelvorProduct.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startJuce();
    const auto& product = first::product();
    const auto folder = tonedial::folders::productSettingsFolder(product.name);
    folder.createDirectory();
    const auto file = folder.getChildFile("Settings.xml");
    if (!file.replaceWithData(data, size))
        fuzz::fail("cannot write the settings file");

    const juce::String key = "fuzzCheck", value = "kept across a read";
    std::unique_ptr<SettingsManager> store(SettingsManager::getInstance(product));
    static const bool ending = (fuzz::endBeforeStaticsMadeSoFar(), true); // JUCE's list of objects to delete
    (void)ending;
    const bool readable = !store->hasLoadFailed();
    (void)store->getBool("showValuePopups");
    (void)store->getString("recordingFolder");
    store->setString(key, value);
    if (!readable)
    {
        juce::MemoryBlock onDisk;
        file.loadFileAsData(onDisk);
        if (onDisk.getSize() != size || (size > 0 && std::memcmp(onDisk.getData(), data, size) != 0))
            fuzz::fail("an unreadable settings file was changed");
        return 0;
    }
    store.reset();
    std::unique_ptr<SettingsManager> reread(SettingsManager::getInstance(product));
    if (reread->hasLoadFailed() || reread->getString(key) != value)
        fuzz::fail("a value written to a readable settings file did not read back");
    return 0;
}
