/*
 * Copies number arrays from a parsed JSON document into the caller's float buffers, checking shape
 * and values on the way. Both public readers look the array up by its pointer and pass rows to
 * readRow, which hands each element to readNumber. The first mismatch stops the work, and its
 * message comes back with the position added at each level. Elements stored before a failure stay
 * in the buffer.
 */
#include "kit/neural/detail/json_arrays.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace kit::neural::detail
{
namespace
{

const nlohmann::json* find(const nlohmann::json& root, const std::string& pointer)
{
    // Testing with contains first turns an absent path into null, where at() would throw. The
    // result points into root and lives no longer than it.
    const nlohmann::json::json_pointer path(pointer);
    return root.contains(path) ? &root.at(path) : nullptr;
}

// Stores one element as a float; the message says which element (counting from 0) was wrong.
std::optional<std::string> readNumber(const nlohmann::json& element, const std::string& where, float& out)
{
    if (!element.is_number())
        return where + " is not a number";
    // The check follows the narrowing because 1e39 is finite as a double but infinite as a float.
    const auto value = static_cast<float>(element.get<double>());
    if (!std::isfinite(value))
        return where + " is not a finite single-precision number";
    out = value;
    return std::nullopt;
}

std::optional<std::string> readRow(const nlohmann::json& row, const std::string& where, std::size_t length, float* out)
{
    if (!row.is_array())
        return where + " is not an array";
    // The exact match keeps the loop below within both the row and out.
    if (row.size() != length)
        return where + " holds " + std::to_string(row.size()) + " values, expected " + std::to_string(length);
    for (std::size_t i = 0; i < length; ++i)
        if (auto error = readNumber(row[i], where + " element " + std::to_string(i), out[i]))
            return error;
    return std::nullopt;
}

} // namespace

std::string readVector(const nlohmann::json& root, const std::string& pointer, std::size_t length, float* out)
{
    const nlohmann::json* array = find(root, pointer);
    if (array == nullptr)
        return pointer + " is missing";
    return readRow(*array, pointer, length, out).value_or(std::string{});
}

std::string readMatrix(const nlohmann::json& root, const std::string& pointer, std::size_t rows, std::size_t columns,
                       float* out)
{
    const nlohmann::json* matrix = find(root, pointer);
    if (matrix == nullptr)
        return pointer + " is missing";
    if (!matrix->is_array())
        return pointer + " is not an array";
    if (matrix->size() != rows)
        return pointer + " has " + std::to_string(matrix->size()) + " rows, expected " + std::to_string(rows);
    // Rows are packed without gaps: with 16 columns, row 2 starts at out[32].
    for (std::size_t r = 0; r < rows; ++r)
        if (auto error = readRow((*matrix)[r], pointer + " row " + std::to_string(r), columns, out + r * columns))
            return *error;
    return {};
}

} // namespace kit::neural::detail
