/*
 * Hands out both palettes through sharedRecord, which holds them only weakly.
 */
#include "ui/style/TWColors.h"

#include "ui/style/SharedRecord.h"

std::shared_ptr<TWColors> getSharedTWColors()
{
    return sharedRecord<TWColors>();
}

std::shared_ptr<PopupColors> getSharedPopupColors()
{
    return sharedRecord<PopupColors>();
}
