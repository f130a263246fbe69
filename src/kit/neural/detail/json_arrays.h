#pragma once

// Reading arrays of numbers out of a parsed JSON document for the loaders (library-internal: it needs
// the JSON library, which the kit does not pass on to its users). Each reader returns an empty string
// on success, or a message that starts with the JSON pointer it was given.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

namespace kit::neural::detail
{

// A flat array of exactly `length` numbers.
std::string readVector(const nlohmann::json& root, const std::string& pointer, std::size_t length, float* out);

// An array of `rows` arrays of `columns` numbers each, stored row by row into `out`.
std::string readMatrix(const nlohmann::json& root, const std::string& pointer, std::size_t rows, std::size_t columns,
                       float* out);

} // namespace kit::neural::detail
