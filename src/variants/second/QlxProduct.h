#pragma once
// QLX's identity, assets and amplifier voices.
#include "core/product/ProductInfo.h"

#include <vector>

struct AmpModelData;

namespace second
{
const tonedial::ProductInfo& product();
// Eight voices: modes 1 to 4, each without and then with the pedal.
std::vector<AmpModelData> ampModels();
} // namespace second
