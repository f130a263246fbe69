/*
 * Loads a model file into the kit's LSTM and renders whole signals through it. The constructor
 * picks one of two compiled network sizes from the file's header, and the variant then carries
 * that choice, so later calls reach the right type through std::visit. Every run starts from a
 * reset state, so results do not depend on earlier runs.
 */
#include "network_runner.h"

#include "kit/neural/amp_model_loader.h"
#include "kit/neural/lstm_model.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <variant>

namespace voices
{

namespace
{
constexpr int warmUpSamples = 9600;
} // namespace

struct NetworkRunner::Network
{
    // The hidden size is a template argument, so each supported size is a separate type and needs
    // its own alternative here.
    std::variant<kit::neural::LstmModel<48>, kit::neural::LstmModel<32>> model;
    int units;
};

std::optional<NetworkKernel> parseNetworkKernel(const std::string& name)
{
    using kit::neural::InstructionSet;
    using kit::neural::WeightPrecision;
    if (name == "sse2")
        return NetworkKernel{InstructionSet::sse2, WeightPrecision::single};
    if (name == "avx2")
        return NetworkKernel{InstructionSet::avx2, WeightPrecision::single};
    if (name == "avx2-half")
        return NetworkKernel{InstructionSet::avx2, WeightPrecision::half};
    if (name == "avx512")
        return NetworkKernel{InstructionSet::avx512, WeightPrecision::single};
    if (name == "avx512-half")
        return NetworkKernel{InstructionSet::avx512, WeightPrecision::half};
    return std::nullopt;
}

namespace
{
template <int H>
kit::neural::LstmModel<H> makeModel(std::optional<NetworkKernel> kernel)
{
    // With no kernel named, the model's default constructor makes the choice.
    if (!kernel)
        return kit::neural::LstmModel<H>();
    if (!kit::neural::isSupported(kernel->set, kernel->precision))
        throw std::runtime_error("this CPU lacks the kernel asked for");
    return kit::neural::LstmModel<H>(kernel->set, kernel->precision);
}
} // namespace

NetworkRunner::NetworkRunner(const std::string& modelText, std::optional<NetworkKernel> kernel)
{
    // The size is read ahead of the weights because both the loader and the choice of template
    // need it.
    const int units = nlohmann::json::parse(modelText).at("model_data").at("hidden_size").get<int>();
    if (units != 48 && units != 32)
        throw std::runtime_error("model file: hidden size must be 48 or 32");
    const auto loaded = kit::neural::parseAmpModel(modelText, units);
    if (!loaded)
        throw std::runtime_error("model file: " + loaded.error);
    network = units == 48 ? std::make_unique<Network>(Network{makeModel<48>(kernel), 48})
                          : std::make_unique<Network>(Network{makeModel<32>(kernel), 32});
    std::visit([&](auto& model) { model.setWeights(*loaded.weights); }, network->model);
}

// Defined here, where Network is complete, because unique_ptr cannot delete an incomplete type.
NetworkRunner::~NetworkRunner() = default;

int NetworkRunner::units() const
{
    return network->units;
}

std::vector<float> NetworkRunner::run(const std::vector<float>& signal, const std::vector<float>& knob, WarmUp warmUp,
                                      float gain)
{
    std::vector<float> out(signal.size());
    std::visit(
        [&](auto& model)
        {
            model.reset();
            // The warm-up holds the first knob value, so an empty knob skips it.
            if (warmUp == WarmUp::engine && !knob.empty())
            {
                const std::vector<float> quiet(warmUpSamples, engineWarmUpLevel * gain), steady(warmUpSamples, knob[0]);
                std::vector<float> discarded(warmUpSamples);
                model.process(quiet.data(), steady.data(), discarded.data(), warmUpSamples);
            }
            // No reset comes between the two calls: the warm-up's output is dropped but the state
            // it leaves carries into the signal. The knob needs at least as many samples as the
            // signal.
            model.process(signal.data(), knob.data(), out.data(), static_cast<int>(signal.size()));
        },
        network->model);
    return out;
}

} // namespace voices
