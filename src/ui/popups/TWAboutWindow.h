#pragma once
// The about window: the product name, a version line with the processor family and the operating
// system, the rights line, a link to the maker's web site and the plug-in-format trademark notice.
// The link does nothing while the web address is empty or malformed. Message thread only.
#include "ui/popups/TWPopupWindow.h"

class TWAboutWindow : public TWPopupWindow
{
public:
    // makerWebsite: the maker's home page; its about page is opened with the product's tracking query.
    explicit TWAboutWindow(const tonedial::ProductInfo& product, const juce::String& makerWebsite = {});

    SolvaneCentredLabel productLabel{"productLabel", juce::String()};
    SolvaneCentredLabel versionLabel{"versionLabel", juce::String()};
    SolvaneCentredLabel rightsLabel{"rightsLabel", juce::String()};
    TWLinkButton websiteLinkButton;
    SolvaneCentredLabel trademarkLabel{"trademarkLabel", juce::String()};

    // The address the link opens: empty when the web address is not a well-formed URL.
    juce::URL getLinkUrl() const;

    void placeComponents() override;

private:
    void setLabelTexts();

    juce::String website;
    std::shared_ptr<TWFonts> fonts;
};

namespace about
{
// The build date in the compiler's form, "Mmm dd yyyy".
juce::String buildDate();
// The processor maker's word of a CPU model string: cut before its first space, then before its first
// "(": "Intel(R) Core(TM) i7" gives "Intel".
juce::String processorMakerWord(const juce::String& cpuModel);
// "1.0.204 (Intel x64), Windows 10"
juce::String versionLine(const juce::String& version, const juce::String& cpuModel, const juce::String& system);
// A copyright sign, the year of the build date (its last word) and the maker.
juce::String rightsLine(const juce::String& buildDate, const juce::String& maker);
} // namespace about
