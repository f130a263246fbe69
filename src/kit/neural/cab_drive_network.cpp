#include "kit/neural/cab_drive_network.h"

#include "kit/neural/detail/json_arrays.h"
#include "kit/neural/fast_tanh.h"

#include <nlohmann/json.hpp>

namespace kit::neural
{
namespace
{

constexpr int lanes = 4;
constexpr int vectorsPerLayer = CabDriveWeights::hiddenSize / lanes;
constexpr int layerCount = 3;

LoadResult<CabDriveWeights> failure(std::string error)
{
    return {nullptr, std::move(error)};
}

struct LayerSpec
{
    const char* activation;
    std::size_t inputs;
    std::size_t outputs;
    float* kernel;
    float* bias;
};

bool hasString(const nlohmann::json& object, const char* key, const char* expected)
{
    const auto member = object.find(key);
    return member != object.end() && member->is_string() && member->get<std::string>() == expected;
}

std::string readLayer(const nlohmann::json& root, int index, const LayerSpec& spec)
{
    const std::string layer = "/layers/" + std::to_string(index);
    const nlohmann::json& object = root["layers"][static_cast<std::size_t>(index)];
    if (!object.is_object())
        return layer + " is not an object";
    if (!hasString(object, "type", "dense"))
        return layer + "/type is not \"dense\"";
    if (!hasString(object, "activation", spec.activation))
        return layer + "/activation is not \"" + spec.activation + "\"";
    if (std::string error = detail::readMatrix(root, layer + "/weights/0", spec.inputs, spec.outputs, spec.kernel);
        !error.empty())
        return error;
    return detail::readVector(root, layer + "/weights/1", spec.outputs, spec.bias);
}

__m128 load(const float* fourValues)
{
    return _mm_load_ps(fourValues);
}

} // namespace

LoadResult<CabDriveWeights> parseCabDriveNetwork(std::string_view text) noexcept
{
    try
    {
        const nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array())
            return failure("/layers is missing");
        if (root["layers"].size() != layerCount)
            return failure("/layers holds " + std::to_string(root["layers"].size()) + " layers, expected 3");

        constexpr auto hidden = static_cast<std::size_t>(CabDriveWeights::hiddenSize);
        auto weights = std::make_shared<CabDriveWeights>();
        const LayerSpec layers[layerCount] = {
            {"tanh", CabDriveWeights::inputCount, hidden, weights->kernel1[0].data(), weights->bias1.data()},
            {"tanh", hidden, hidden, weights->kernel2[0].data(), weights->bias2.data()},
            {"", hidden, 1, weights->kernel3.data(), &weights->bias3},
        };
        for (int index = 0; index < layerCount; ++index)
            if (std::string error = readLayer(root, index, layers[index]); !error.empty())
                return failure(error);
        return {std::move(weights), {}};
    }
    catch (const nlohmann::json::parse_error& error)
    {
        return failure(std::string("not JSON: ") + error.what());
    }
    catch (const nlohmann::json::out_of_range& error) // a number beyond double precision
    {
        return failure(std::string("could not parse: ") + error.what());
    }
    catch (const std::exception& error)
    {
        return failure(std::string("could not read the cab-drive network: ") + error.what());
    }
}

float CabDriveNetwork::forward(float input, float state) const noexcept
{
    const CabDriveWeights& w = weights_;
    const __m128 inputVec = _mm_set1_ps(input), stateVec = _mm_set1_ps(state);

    alignas(16) float first[CabDriveWeights::hiddenSize];
    for (int m = 0; m < vectorsPerLayer; ++m)
    {
        const int at = m * lanes;
        const __m128 sum = _mm_add_ps(_mm_add_ps(load(&w.bias1[at]), _mm_mul_ps(load(&w.kernel1[0][at]), inputVec)),
                                      _mm_mul_ps(load(&w.kernel1[1][at]), stateVec));
        _mm_store_ps(first + at, fastTanh(sum));
    }

    __m128 second[vectorsPerLayer];
    for (int m = 0; m < vectorsPerLayer; ++m)
        second[m] = load(&w.bias2[m * lanes]);
    for (int k = 0; k < CabDriveWeights::hiddenSize; ++k)
    {
        const __m128 activation = _mm_set1_ps(first[k]);
        for (int m = 0; m < vectorsPerLayer; ++m)
            second[m] = _mm_add_ps(second[m], _mm_mul_ps(load(&w.kernel2[k][m * lanes]), activation));
    }

    __m128 out = _mm_setzero_ps();
    for (int m = 0; m < vectorsPerLayer; ++m)
        out = _mm_add_ps(out, _mm_mul_ps(load(&w.kernel3[m * lanes]), fastTanh(second[m])));
    out = _mm_add_ps(out, _mm_movehl_ps(out, out));
    out = _mm_add_ss(out, _mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(out) + w.bias3;
}

} // namespace kit::neural
