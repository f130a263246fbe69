#pragma once
// The network file the plug-ins embed: a JSON object with "model_data" (descriptive header) and
// "state_dict" (weights in the recurrent library's layout: gate blocks input, forget, cell, output;
// weight_ih is 4H x 2, weight_hh 4H x H, two bias vectors that the engine adds, lin.weight 1 x H,
// lin.bias 1). Numbers are written with seven significant digits.

#include "lstm.h"

#include <string>

namespace voices
{

std::string modelJson(const Lstm<float>::Exported& network, int units);

// Parses a model file; throws std::runtime_error on a malformed one.
Lstm<float>::Exported parseModelJson(const std::string& text, int& units);

} // namespace voices
