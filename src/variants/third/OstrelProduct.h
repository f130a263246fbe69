#pragma once
// Ostrel's identity, assets and amplifier voices.
#include "core/product/ProductInfo.h"

#include <vector>

struct AmpModelData;

namespace third
{
const tonedial::ProductInfo& product();
// Channel 1 (regular) and channel 2 (jumped: fuller and hotter).
std::vector<AmpModelData> ampModels();
} // namespace third
