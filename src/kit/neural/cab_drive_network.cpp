/*
 * Loads a three-layer dense network from JSON and runs it over audio blocks inside a feedback
 * loop. Parsing checks and fills a weights object; setWeights copies that into the network, once
 * for single evaluations and once in the layout the block loops read. A table of two functions,
 * for one channel and for a pair, is picked by instruction set, and the baseline versions are
 * defined here. The caller's channel structs carry the filter and state memory from block to
 * block, while the network itself is not changed by running.
 */
#include "kit/neural/cab_drive_network.h"

#include "kit/neural/detail/json_arrays.h"
#include "kit/neural/fast_tanh.h"

#include <nlohmann/json.hpp>

#include <algorithm>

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

// Expected shape of one layer and where its numbers go. The pointers are borrowed from the weights
// object being filled, and `kernel` receives inputs x outputs values in one contiguous run.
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
    // The type test comes before get, which throws when the member is not a string.
    return member != object.end() && member->is_string() && member->get<std::string>() == expected;
}

std::string readLayer(const nlohmann::json& root, int index, const LayerSpec& spec)
{
    const std::string layer = "/layers/" + std::to_string(index);
    // Indexing a const JSON value does not check that the element exists, so the caller must
    // already have established that "layers" is an array with this many entries.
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
    // An aligned load: the address must be a multiple of 16 bytes, so the weight arrays need that
    // alignment and offsets into them must be multiples of four floats.
    return _mm_load_ps(fourValues);
}

} // namespace

LoadResult<CabDriveWeights> parseCabDriveNetwork(std::string_view text) noexcept
{
    try
    {
        const nlohmann::json root = nlohmann::json::parse(text);
        // The order matters: `contains` guards the const lookup after it, which must not be used
        // with an absent key.
        if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array())
            return failure("/layers is missing");
        if (root["layers"].size() != layerCount)
            return failure("/layers holds " + std::to_string(root["layers"].size()) + " layers, expected 3");

        constexpr auto hidden = static_cast<std::size_t>(CabDriveWeights::hiddenSize);
        auto weights = std::make_shared<CabDriveWeights>();
        // Passing row 0's pointer for a whole matrix relies on the rows lying one after another
        // without padding.
        const LayerSpec layers[layerCount] = {
            {"tanh", CabDriveWeights::inputCount, hidden, weights->kernel1[0].data(), weights->bias1.data()},
            {"tanh", hidden, hidden, weights->kernel2[0].data(), weights->bias2.data()},
            {"", hidden, 1, weights->kernel3.data(), &weights->bias3},
        };
        // Stops at the first bad layer; the partly filled weights are then freed with the shared
        // pointer and never reach the caller.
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

namespace
{
// One evaluation of each of N networks, their steps interleaved: each evaluation is one long chain of
// dependent steps (the cab drive feeds its state back sample by sample), so two channels' chains side
// by side keep the processor busy where one would leave it waiting. The second layer sums its 16
// inputs in two halves for the same reason. Every lane of N gives the same result as N = 1.
template <int N, typename Weights>
void evaluate(const Weights* const (&w)[N], const float (&input)[N], const float (&state)[N],
              float (&result)[N]) noexcept
{
    // With 16 hidden units the half is 8, so step k handles inputs k and k + 8 in two independent
    // sums.
    constexpr int half = CabDriveWeights::hiddenSize / 2;
    alignas(16) float first[N][CabDriveWeights::hiddenSize];
    for (int m = 0; m < vectorsPerLayer; ++m)
        for (int s = 0; s < N; ++s)
        {
            // First layer: bias plus input times one kernel row plus state times the other, four
            // outputs at a time, then tanh.
            const int at = m * lanes;
            const __m128 sum = _mm_add_ps(
                _mm_add_ps(load(&w[s]->bias1[at]), _mm_mul_ps(load(&w[s]->kernel1[0][at]), _mm_set1_ps(input[s]))),
                _mm_mul_ps(load(&w[s]->kernel1[1][at]), _mm_set1_ps(state[s])));
            _mm_store_ps(first[s] + at, fastTanh(sum));
        }

    __m128 low[N][vectorsPerLayer], high[N][vectorsPerLayer];
    for (int s = 0; s < N; ++s)
        for (int m = 0; m < vectorsPerLayer; ++m)
        {
            // The bias goes into the low half alone; starting both halves with it would count it
            // twice once they are added.
            low[s][m] = load(&w[s]->bias2[m * lanes]);
            high[s][m] = _mm_setzero_ps();
        }
    for (int k = 0; k < half; ++k)
        for (int s = 0; s < N; ++s)
        {
            // Each first-layer output is spread over all lanes and scales its own kernel row, so
            // the matrix product needs no sums across lanes.
            const __m128 a = _mm_set1_ps(first[s][k]), b = _mm_set1_ps(first[s][k + half]);
            for (int m = 0; m < vectorsPerLayer; ++m)
            {
                low[s][m] = _mm_add_ps(low[s][m], _mm_mul_ps(load(&w[s]->kernel2[k][m * lanes]), a));
                high[s][m] = _mm_add_ps(high[s][m], _mm_mul_ps(load(&w[s]->kernel2[k + half][m * lanes]), b));
            }
        }

    for (int s = 0; s < N; ++s)
    {
        // Output layer: the weighted second-layer values gather in four lanes, and no tanh
        // follows.
        __m128 out = _mm_setzero_ps();
        for (int m = 0; m < vectorsPerLayer; ++m)
            out = _mm_add_ps(out,
                             _mm_mul_ps(load(&w[s]->kernel3[m * lanes]), fastTanh(_mm_add_ps(low[s][m], high[s][m]))));
        // Adds the four lanes together: 1 2 3 4 first becomes 1 + 3 = 4 and 2 + 4 = 6 in the lower
        // lanes, then the scalar add gives 10.
        out = _mm_add_ps(out, _mm_movehl_ps(out, out));
        out = _mm_add_ss(out, _mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
        result[s] = _mm_cvtss_f32(out) + w[s]->bias3;
    }
}
// The block loop of the baseline instruction set: the network as forward evaluates it, the channels'
// steps interleaved, then each channel's state step, low-pass and mix.
template <int N>
void runPlain(detail::CabDriveChannel* c, int n) noexcept
{
    const detail::CabDriveKernelWeights* weights[N];
    for (int k = 0; k < N; ++k)
        weights[k] = c[k].weights;
    for (int i = 0; i < n; ++i)
    {
        float input[N], state[N], change[N];
        for (int k = 0; k < N; ++k)
        {
            // The dry sample is kept because the buffer is overwritten in place and the mix below
            // still needs it.
            input[k] = c[k].samples[i];
            state[k] = c[k].state;
        }
        evaluate<N>(weights, input, state, change);
        for (int k = 0; k < N; ++k)
        {
            auto& channel = c[k];
            // The network's output is a change per step, scaled by rateRatio before it is added to
            // the state.
            const float u = channel.state + change[k] * channel.rateRatio;
            // A first-order low-pass with a single memory, z. The new z uses both u and w, so w
            // has to be computed first.
            const float w = channel.b0 * u + channel.z;
            channel.z = channel.b1 * u - channel.a1 * w;
            // The filtered value, not u, is what the network sees as its state at the next sample,
            // so the low-pass is part of the feedback loop.
            channel.state = w;
            // Mix 0 gives the input and 1 the processed value; with input 0.2, w 0.6 and mix 0.25
            // the result is 0.3.
            channel.samples[i] = (w - input[k]) * channel.mix + input[k];
        }
    }
}

const detail::CabDriveKernelSet plainKernels{runPlain<1>, runPlain<2>};
} // namespace

CabDriveNetwork::CabDriveNetwork() noexcept
{
    // run and runPair call through kernels_ without a null check, so a table is chosen before
    // anything else can happen.
    setInstructionSet(bestInstructionSet());
}

// Both copies must change together: forward reads weights_, the block loops read kernelWeights_.
// Nothing here locks, so this must not overlap a run on another thread.
void CabDriveNetwork::setWeights(const CabDriveWeights& weights) noexcept
{
    weights_ = weights;
    auto& k = kernelWeights_;
    for (std::size_t i = 0; i < weights.kernel1.size(); ++i)
        std::copy(weights.kernel1[i].begin(), weights.kernel1[i].end(), k.kernel1[i]);
    std::copy(weights.bias1.begin(), weights.bias1.end(), k.bias1);
    for (std::size_t i = 0; i < weights.kernel2.size(); ++i)
        std::copy(weights.kernel2[i].begin(), weights.kernel2[i].end(), k.kernel2[i]);
    std::copy(weights.bias2.begin(), weights.bias2.end(), k.bias2);
    std::copy(weights.kernel3.begin(), weights.kernel3.end(), k.kernel3);
    k.bias3 = weights.bias3;
}

void CabDriveNetwork::setInstructionSet(InstructionSet set) noexcept
{
    // Falls back to the plain loops, since executing instructions the processor lacks would end
    // the process.
    if (!isSupported(set))
        set = InstructionSet::sse2;
    kernels_ = set == InstructionSet::avx512 ? &detail::cabDriveKernelsAvx512
               : set == InstructionSet::avx2 ? &detail::cabDriveKernelsAvx2
                                             : &plainKernels;
}

// Fills in the weights pointer itself; the caller supplies the remaining fields. State and z are
// left updated in the channel, so passing the same struct again continues the signal across
// blocks. The pointer refers into this network, which must outlive its use.
void CabDriveNetwork::run(CabDriveChannel& channel, int n) const noexcept
{
    channel.weights = &kernelWeights_;
    kernels_->one(&channel, n);
}

void CabDriveNetwork::runPair(const CabDriveNetwork& first, const CabDriveNetwork& second,
                              CabDriveChannel (&channels)[2], int n) noexcept
{
    channels[0].weights = &first.kernelWeights_;
    channels[1].weights = &second.kernelWeights_;
    // The first network's table serves both channels; the second's instruction set is not
    // consulted, only its weights.
    first.kernels_->pair(channels, n);
}

// Returns the bare network output, without the rate scaling, low-pass or mix. It uses the baseline
// evaluation whatever instruction set is selected, so the last digits can differ from those inside
// a wider block loop.
float CabDriveNetwork::forward(float input, float state) const noexcept
{
    const CabDriveWeights* const weights[1] = {&weights_};
    const float inputs[1] = {input}, states[1] = {state};
    float result[1];
    evaluate<1>(weights, inputs, states, result);
    return result[0];
}

} // namespace kit::neural
