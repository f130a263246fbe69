#pragma once
// AmpModelData: one selectable amp model as a product supplies it: the two network texts and the
// model's fixed settings. The texts are the product's embedded JSON and must stay at their address,
// unchanged, while the process runs (the loader caches its parse by address).
#include "dsp/amp/AmpModelEq.h"
#include "dsp/amp/TonedialEngine.h"

#include <string_view>

struct AmpModelData
{
    std::string_view largeNetworkJson; // 48 units
    std::string_view smallNetworkJson; // 32 units
    TonedialEngineSettings engine;
    AmpModelEqSettings preEq;
};
