/*
 * Fetches the shared texts; callers keep the pointer to keep them alive.
 */
#include "ui/style/TWComponentNames.h"

#include "ui/style/SharedRecord.h"

std::shared_ptr<TWComponentNames> getSharedTWComponentNames()
{
    return sharedRecord<TWComponentNames>();
}
