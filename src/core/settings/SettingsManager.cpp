/*
 * Keeps one XML settings document per product name and writes it to Settings.xml after each
 * change. getInstance creates a store on the first request and returns the same pointer until the
 * destructor takes it off the map. While loadFailed is set, getters answer false or empty and
 * setters do nothing, so a file that does not parse is left as it is.
 */
#include "core/settings/SettingsManager.h"

#include "core/folders/UserFolders.h"
#include "core/xml/Utf8.h"

#include <map>

namespace
{
// A function-local static is built on first use, whatever order other statics are initialised in.
juce::CriticalSection& instancesLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// One store per product name: a plug-in module holds one product, a test program may hold several.
std::map<juce::String, SettingsManager*>& instances()
{
    static std::map<juce::String, SettingsManager*> map;
    return map;
}
} // namespace

SettingsManager* SettingsManager::getInstance(const tonedial::ProductInfo& product)
{
    // Held while the store is constructed too, so two threads asking at once get the same one.
    const juce::ScopedLock lock(instancesLock());
    auto& map = instances();
    if (const auto found = map.find(product.name); found != map.end())
        return found->second;
    auto* store = new SettingsManager(product);
    map[product.name] = store;
    return store;
}

SettingsManager::SettingsManager(const tonedial::ProductInfo& product) : productName(product.name)
{
    const auto folder = tonedial::folders::productSettingsFolder(productName);
    settingsFile = folder.getChildFile("Settings.xml");
    if (!folder.isDirectory())
        folder.createDirectory();
    // The new file holds just the root element, enough for the load below to yield a document.
    if (!settingsFile.existsAsFile())
        juce::XmlElement(product.settingsElementName).writeTo(settingsFile);

    // JUCE's XML reader reads out of bounds on some damaged texts (see Utf8.h): such a file does not parse.
    juce::MemoryBlock bytes;
    settingsFile.loadFileAsData(bytes);
    if (tonedial::isReadableXmlText(bytes.getData(), (int)bytes.getSize()))
        document = juce::parseXML(bytes.toString());
    loadFailed = document == nullptr;
}

SettingsManager::~SettingsManager()
{
    const juce::ScopedLock lock(instancesLock());
    auto& map = instances();
    // Only this store's own entry is erased, never another store registered under the same name.
    if (const auto found = map.find(productName); found != map.end() && found->second == this)
        map.erase(found);
}

bool SettingsManager::getBool(const juce::String& key) const
{
    // loadFailed is tested first because document is null while it is set.
    return !loadFailed && document->getBoolAttribute(key, false);
}

juce::String SettingsManager::getString(const juce::String& key) const
{
    return loadFailed ? juce::String() : document->getStringAttribute(key);
}

bool SettingsManager::hasValue(const juce::String& key) const
{
    return !loadFailed && document->hasAttribute(key);
}

void SettingsManager::setBool(const juce::String& key, bool value)
{
    // Stored as "1" or "0", which getBoolAttribute reads back as true or false.
    setInt(key, value ? 1 : 0);
}

void SettingsManager::setInt(const juce::String& key, int value)
{
    setString(key, juce::String(value));
}

void SettingsManager::setString(const juce::String& key, const juce::String& value)
{
    if (loadFailed)
        return;
    document->setAttribute(key, value);
    write();
}

void SettingsManager::removeValue(const juce::String& key)
{
    // An absent key returns early and spares a file write.
    if (loadFailed || !document->hasAttribute(key))
        return;
    document->removeAttribute(key);
    write();
}

void SettingsManager::write()
{
    document->writeTo(settingsFile);
}
