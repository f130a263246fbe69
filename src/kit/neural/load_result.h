#pragma once

// What a loader hands back: shared immutable weights, or the reason there are none.

#include <memory>
#include <string>

namespace kit::neural
{

template <typename Weights>
struct LoadResult
{
    std::shared_ptr<const Weights> weights; // null when loading failed
    std::string error;                      // empty on success; otherwise names the key and what was wrong

    explicit operator bool() const noexcept { return weights != nullptr; }
};

} // namespace kit::neural
