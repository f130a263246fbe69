#pragma once

// What every product's factory lists, checked against a module listing: the compatibility class, the audio
// module and the controller, in this order, with the maker's identity and the product's version.

#include "host/ModuleListing.h"

#include <string>

namespace tonedial::host::testing
{

// `pluginCode` is the product's four-character code, e.g. "Tdqa"; `version` its version, e.g. "1.0.204".
void expectFactoryClasses(const ModuleListing& listing, const std::string& name, const std::string& pluginCode,
                          const std::string& version);

} // namespace tonedial::host::testing
