#pragma once
// Kelvor's identity, assets and amplifier voices.
#include "core/product/ProductInfo.h"

#include <vector>

struct AmpModelData;

namespace first
{
const tonedial::ProductInfo& product();
// Index 0: the amplifier alone; index 1: with the overdrive pedal in front.
std::vector<AmpModelData> ampModels();
} // namespace first
