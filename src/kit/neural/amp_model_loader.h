#pragma once

// Amp model files: a JSON object whose "state_dict" holds PyTorch's tensors of one LSTM layer and
// one linear layer ("rec.weight_ih_l0" 4H x 2, "rec.weight_hh_l0" 4H x H, "rec.bias_ih_l0" 4H,
// "rec.bias_hh_l0" 4H, "lin.weight" 1 x H, "lin.bias" 1). Other members are not read.
//
//   parseAmpModel(text, H)  parses the text every time.
//   loadAmpModel(text, H)   the same through a process-wide cache keyed by the text's address, length
//                           and H, so plug-in instances share one parse and one copy of the weights.
//                           Meant for texts that stay at their address, unchanged, while the process
//                           runs (embedded data). Failures are not cached.
//
// Neither throws: a text that is not JSON, lacks a key, has the wrong shape or holds a value that is
// not a finite single-precision number gives a result with an empty `weights` and an `error` naming
// the key. Both allocate; call them while preparing, from any thread (the cache takes a lock).

#include "kit/neural/load_result.h"
#include "kit/neural/lstm_weights.h"

#include <string_view>

namespace kit::neural
{

LoadResult<LstmWeights> parseAmpModel(std::string_view text, int hiddenSize) noexcept;
LoadResult<LstmWeights> loadAmpModel(std::string_view text, int hiddenSize) noexcept;

} // namespace kit::neural
