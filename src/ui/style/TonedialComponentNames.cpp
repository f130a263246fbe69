/*
 * Puts the product-specific wording on top of the common defaults. Base classes and member
 * initialisers run first, so a constructor body overwrites finished texts, and what it leaves
 * alone keeps its default. The three records share one name, and the enclosing namespace decides
 * which of them a getter hands out.
 */
#include "ui/style/TonedialComponentNames.h"

#include "ui/style/SharedRecord.h"

namespace first
{
TonedialComponentNames::TonedialComponentNames()
{
    // The fields are replaced one by one, so the cabinets keep the base record's common help text.
    cab1.name = "Modern Cab";
    cab1.description = "Use the modern cab";
    cab2.name = "Vintage Cab";
    cab2.description = "Use the vintage cab";
    cab3.name = "Lead Cab";
    cab3.description = "Use the lead cab";
    fxSwitch = {"FX Switch", "Toggle Effects", "Turn the effects on/off"};
}

std::shared_ptr<const TonedialComponentNames> getSharedTonedialComponentNames()
{
    return sharedRecord<TonedialComponentNames>();
}
} // namespace first

// cab3 isn't replaced, so it still reads "Cab 3" here.
ReverbFaceComponentNames::ReverbFaceComponentNames()
{
    cab1.name = "Modern Cab";
    cab1.description = "Use the modern cab";
    cab2.name = "Vintage Cab";
    cab2.description = "Use the vintage cab";
}

namespace second
{
TonedialComponentNames::TonedialComponentNames()
{
    fxSwitch = {"Mode", "Switch between 4 modes (channels).", "Switch between 4 modes (channels)."};
}

std::shared_ptr<const TonedialComponentNames> getSharedTonedialComponentNames()
{
    return sharedRecord<TonedialComponentNames>();
}
} // namespace second

namespace third
{
TonedialComponentNames::TonedialComponentNames()
{
    // fxSwitch keeps its "Pedal" default in this record.
    channelSwitch = {"Channel", "Switch between regular and jumped channels.",
                     "Switch between regular and jumped channels."};
}

std::shared_ptr<const TonedialComponentNames> getSharedTonedialComponentNames()
{
    return sharedRecord<TonedialComponentNames>();
}
} // namespace third
