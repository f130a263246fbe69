/*
 * Supplies the UI tests with products, mouse events and message loop time. makeProduct builds each
 * product from the same test assets, so they differ only in name: product() keeps one for the
 * whole program, freshProduct() adds a newly numbered one per call.
 */
#include "TestProduct.h"

#include "uitest_BinaryData.h"

#include <deque>

namespace uitest
{
namespace
{
tonedial::ProductInfo makeProduct(const char* name)
{
    return {.name = name,
            .settingsElementName = "TonedialUiTest",
            .version = "1.0.204",
            .assets = {uitest::BinaryData::getNamedResource, uitest::BinaryData::namedResourceList,
                       uitest::BinaryData::namedResourceListSize}};
}
} // namespace

const tonedial::ProductInfo& product()
{
    static const auto info = makeProduct("Tonedial Ui Test");
    return info;
}

const tonedial::ProductInfo& freshProduct()
{
    // Kept for the whole run: stores and style records refer to their product.
    static std::deque<std::pair<juce::String, tonedial::ProductInfo>> made;
    // The string is stored first and info is built from that stored copy, so the characters live
    // as long as info. A deque growing at its end keeps earlier references valid, which a vector
    // would not. The first call yields "Tonedial Ui Test 1".
    auto& [name, info] =
        made.emplace_back("Tonedial Ui Test " + juce::String(made.size() + 1), tonedial::ProductInfo{});
    info = makeProduct(name.toRawUTF8());
    return info;
}

juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers,
                            int clicks)
{
    // One time and one position serve both the event and its mouse-down, so it reads as a press in
    // place, not a drag.
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            modifiers,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            position,
            now,
            clicks,
            false};
}

void runMessageLoopFor(int milliseconds)
{
    // Blocks the caller, which must be the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace uitest
