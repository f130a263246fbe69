/*
 * Fills the about popup with text made by small free functions and places it in fractions of the
 * popup's height. The constructor sets texts and colours once, while positions and fonts follow
 * whenever the base class's resized calls placeComponents. The link's address is rebuilt from the
 * web site and the product's settings name on each click.
 */
#include "ui/popups/TWAboutWindow.h"

namespace about
{
juce::String buildDate()
{
    return __DATE__;
}

juce::String processorMakerWord(const juce::String& cpuModel)
{
    // upToFirstOccurrenceOf returns the whole string when the mark is absent, so "AMD Ryzen 7"
    // gives "AMD" and an empty model gives an empty word.
    return cpuModel.upToFirstOccurrenceOf(" ", false, true).upToFirstOccurrenceOf("(", false, true);
}

juce::String versionLine(const juce::String& version, const juce::String& cpuModel, const juce::String& system)
{
    return version + " (" + processorMakerWord(cpuModel) + " x64), " + system;
}

juce::String rightsLine(const juce::String& date, const juce::String& maker)
{
    // __DATE__ pads a one-digit day with a second space, so the year is taken after the last space
    // instead of by counting words.
    const auto year = date.trim().fromLastOccurrenceOf(" ", false, false);
    // The sign is two UTF-8 bytes, and a juce::String built from a plain char pointer expects
    // ASCII, hence the explicit CharPointer_UTF8.
    return juce::String(juce::CharPointer_UTF8("\xc2\xa9 ")) + year + " " + maker;
}
} // namespace about

namespace
{
constexpr const char* trademarkNotice =
    "VST is a trademark of Steinberg Media Technologies GmbH, registered in Europe and other countries.";
constexpr const char* linkQuery = "?utm_source=App&utm_medium=licensing&utm_campaign=about&utm_id=";
} // namespace

TWAboutWindow::TWAboutWindow(const tonedial::ProductInfo& productInfo, const juce::String& makerWebsite)
    : TWPopupWindow(productInfo),
      websiteLinkButton(productInfo),
      website(makerWebsite),
      fonts(getSharedTWFonts(productInfo))
{
    componentNames->websiteLink.applyTo(websiteLinkButton);
    setLabelTexts();
    const auto colours = getSharedTWColors();
    for (auto* label : {&productLabel, &versionLabel, &rightsLabel, &trademarkLabel})
        label->setColour(juce::Label::textColourId, colours->text);
    for (juce::Component* c :
         {static_cast<juce::Component*>(&productLabel), static_cast<juce::Component*>(&versionLabel),
          static_cast<juce::Component*>(&rightsLabel), static_cast<juce::Component*>(&trademarkLabel),
          static_cast<juce::Component*>(&websiteLinkButton)})
        addAndMakeVisible(*c);
}

juce::URL TWAboutWindow::getLinkUrl() const
{
    // JUCE's own well-formedness test accepts any text, so ask for a web scheme and a host.
    const juce::URL url(website + linkQuery + product.settingsElementName);
    // An address without a scheme, such as a bare host name, fails this test and yields the empty
    // URL that the click handler checks for.
    const auto scheme = url.getScheme();
    const bool web = (scheme == "https" || scheme == "http") && url.getDomain().isNotEmpty();
    return website.isNotEmpty() && web ? url : juce::URL();
}

void TWAboutWindow::setLabelTexts()
{
    versionLabel.setText(about::versionLine(product.version, juce::SystemStats::getCpuModel(),
                                            juce::SystemStats::getOperatingSystemName()),
                         juce::dontSendNotification);
    rightsLabel.setText(about::rightsLine(about::buildDate(), product.maker), juce::dontSendNotification);
    trademarkLabel.setText(trademarkNotice, juce::dontSendNotification);
    websiteLinkButton.setLinkText(website);
    websiteLinkButton.onClick = [this]
    {
        if (const auto url = getLinkUrl(); !url.isEmpty())
            url.launchInDefaultBrowser();
    };
}

void TWAboutWindow::placeComponents()
{
    const auto b = getFloatBounds();
    const float ox = b.getX(), oy = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float cx = ox + w / 2;

    // t is the text height and the box is 2.4 times as tall, centred on 0.39 of the height: at h =
    // 500, t is 36 and the box runs from 151.8 to 238.2 below oy.
    const float t = 0.072f * h;
    productLabel.setBoundsFloat(ox, oy + 0.39f * h - 1.2f * t, w, 2.4f * t);
    productLabel.setFont(fonts->medium.withHeight(t));
    versionLabel.setCentredWithFont(cx, oy + 0.6f * h, w, 0.049f * h, fonts->regular);
    rightsLabel.setCentredWithFont(cx, oy + 0.67f * h, w, 0.048f * h, fonts->bold);
    const float linkHeight = 0.05f * h;
    websiteLinkButton.setBoundsFloat(cx - 3.5f * linkHeight, oy + 0.74f * h - linkHeight / 2, 7 * linkHeight,
                                     linkHeight);
    // The notice is tied to the bottom margin, which resized has already updated: at h = 500 the
    // margin is 5 and the notice height 12, giving oy + 481.8.
    const float noticeHeight = 0.024f * h;
    trademarkLabel.setCentredWithFont(cx, oy + h - getMargin() - 1.1f * noticeHeight, 0.8f * w, noticeHeight,
                                      fonts->light);
}
