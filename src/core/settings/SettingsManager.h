#pragma once
// The settings that belong to the user rather than to a project (recording folder and format, value
// popups, the last products version seen): attributes of the root element of one small XML file per
// user and product, "Settings.xml" in the product's settings folder. One store a product per process,
// shared by every plug-in instance. Every change rewrites the whole file at once (through a temporary
// file, so it is always complete). A file that does not parse turns the store into a no-op and is left
// untouched. Message thread only, except instance creation, which is locked.
#include "core/product/ProductInfo.h"

#include <juce_events/juce_events.h>

#include <memory>

class SettingsManager : private juce::DeletedAtShutdown
{
public:
    static SettingsManager* getInstance(const tonedial::ProductInfo& product);

    bool getBool(const juce::String& key) const;
    juce::String getString(const juce::String& key) const;
    bool hasValue(const juce::String& key) const;

    void setBool(const juce::String& key, bool value);
    void setInt(const juce::String& key, int value);
    void setString(const juce::String& key, const juce::String& value);
    void removeValue(const juce::String& key);

    bool hasLoadFailed() const noexcept { return loadFailed; }
    juce::File getSettingsFile() const { return settingsFile; }

    ~SettingsManager() override;

private:
    explicit SettingsManager(const tonedial::ProductInfo& product);
    void write();

    juce::String productName;
    juce::File settingsFile;
    std::unique_ptr<juce::XmlElement> document;
    bool loadFailed = false;
};
