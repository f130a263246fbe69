/*
 * Turns the JSON text of a trained LSTM into the weight layout the model runs on. Parsing
 * validates the outer shape, reads all tensors into temporary row-major buffers, then transposes
 * and merges them into one shared object. The cached entry point wraps the plain one with a mutex
 * and a map, and hands out the same immutable weights for the same key. Exceptions from the JSON
 * library or from allocation are turned into error results at this boundary.
 */
#include "kit/neural/amp_model_loader.h"

#include "kit/neural/detail/json_arrays.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <tuple>

namespace kit::neural
{
namespace
{

constexpr std::size_t inputCount = 2;
constexpr std::size_t gatesPerUnit = 4;

LoadResult<LstmWeights> failure(std::string error)
{
    return {nullptr, std::move(error)};
}

// PyTorch stores [row][input]; the model takes [input][row].
std::vector<float> transposed(const std::vector<float>& rowMajor, std::size_t rows, std::size_t columns)
{
    // For rows (1 2), (3 4), (5 6) the result is 1 3 5 2 4 6: all rows' weights for one input
    // become contiguous.
    std::vector<float> result(rowMajor.size());
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            result[c * rows + r] = rowMajor[r * columns + c];
    return result;
}

LoadResult<LstmWeights> readWeights(const nlohmann::json& root, int hiddenSize)
{
    const auto units = static_cast<std::size_t>(hiddenSize);
    const std::size_t rows = gatesPerUnit * units;
    // Sized up front because the readers write through bare pointers. With 8 units there are 32
    // rows, so 64 input weights, 256 recurrent weights and 32 of each bias.
    std::vector<float> inputRows(rows * inputCount), recurrentRows(rows * units), inputBias(rows), recurrentBias(rows);
    std::vector<float> dense(units);
    float denseBias = 0.0f;

    // The braced list is built in full before the loop starts, so all six reads run in order even
    // if one fails; the first failure in this order is the one reported.
    for (const std::string& error : {
             detail::readMatrix(root, "/state_dict/rec.weight_ih_l0", rows, inputCount, inputRows.data()),
             detail::readMatrix(root, "/state_dict/rec.weight_hh_l0", rows, units, recurrentRows.data()),
             detail::readVector(root, "/state_dict/rec.bias_ih_l0", rows, inputBias.data()),
             detail::readVector(root, "/state_dict/rec.bias_hh_l0", rows, recurrentBias.data()),
             detail::readMatrix(root, "/state_dict/lin.weight", 1, units, dense.data()),
             detail::readVector(root, "/state_dict/lin.bias", 1, &denseBias),
         })
        if (!error.empty())
            return failure(error);

    auto weights = std::make_shared<LstmWeights>();
    weights->hiddenSize = hiddenSize;
    weights->inputWeights = transposed(inputRows, rows, inputCount);
    weights->recurrentWeights = transposed(recurrentRows, rows, units);
    weights->bias.resize(rows);
    // PyTorch keeps separate input and recurrent biases, but its LSTM equations always add them
    // together, so one summed vector gives the same gates.
    for (std::size_t r = 0; r < rows; ++r)
        weights->bias[r] = inputBias[r] + recurrentBias[r];
    weights->denseWeights = std::move(dense);
    weights->denseBias = denseBias;
    return {std::move(weights), {}};
}

} // namespace

LoadResult<LstmWeights> parseAmpModel(std::string_view text, int hiddenSize) noexcept
{
    try
    {
        // Checked before the conversion to an unsigned size, where a negative value would become
        // an enormous allocation.
        if (hiddenSize <= 0)
            return failure("hidden size " + std::to_string(hiddenSize) + " is not positive");
        nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object())
            return failure("an amp model is a JSON object");
        return readWeights(root, hiddenSize);
    }
    catch (const nlohmann::json::parse_error& error)
    {
        // The specific handlers must precede the std::exception one, which is a base of both JSON
        // types and would otherwise catch them first.
        return failure(std::string("not JSON: ") + error.what());
    }
    catch (const nlohmann::json::out_of_range& error) // a number beyond double precision
    {
        return failure(std::string("could not parse: ") + error.what());
    }
    catch (const std::exception& error)
    {
        return failure(std::string("could not read the amp model: ") + error.what());
    }
}

LoadResult<LstmWeights> loadAmpModel(std::string_view text, int hiddenSize) noexcept
{
    using Key = std::tuple<const char*, std::size_t, int>;
    static std::mutex mutex;
    // Entries are never erased, so the cache keeps its own reference to the weights after the last
    // user has released them.
    static std::map<Key, std::shared_ptr<const LstmWeights>> parsed;

    try
    {
        // Held while parsing, so that instances preparing at the same time wait for one parse.
        const std::lock_guard lock(mutex);
        // The key compares the address, not the characters: equal text at another address is
        // parsed again, and changed text at the same address and length would return the old
        // weights.
        const Key key{text.data(), text.size(), hiddenSize};
        if (const auto found = parsed.find(key); found != parsed.end())
            return {found->second, {}};
        // parseAmpModel takes no lock itself, so calling it with the mutex held cannot deadlock.
        LoadResult<LstmWeights> result = parseAmpModel(text, hiddenSize);
        if (result)
            parsed.emplace(key, result.weights);
        return result;
    }
    catch (const std::exception& error)
    {
        return failure(std::string("could not cache the amp model: ") + error.what());
    }
}

} // namespace kit::neural
