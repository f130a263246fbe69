/*
 * Evaluates a small recurrent network sample by sample: its output changes a state, a one-pole
 * low-pass smooths that state, and the result is both mixed with the input and fed back for the
 * next sample. Block processing lends the state and the filter memory to the network's kernel and
 * stores them again afterwards. Loading decides whether blocks are processed or passed through,
 * and preparing sets the step size and the filter for the rate.
 */
#include "dsp/cab_drive/NeuralCabModel.h"

#include "cabdrive_BinaryData.h"

#include "core/modules/SignalGuard.h"

#include <cmath>

namespace
{
constexpr double networkRate = 96000.0; // the rate the network learnt its state steps at
constexpr float lowPassShare = 0.42f;   // of the sample rate
constexpr float twoPi = 6.2831855f;
} // namespace

std::unique_ptr<NeuralCabModel> NeuralCabModel::create()
{
    auto model = std::make_unique<NeuralCabModel>();
    model->loadModel(networkResourceName);
    model->setMix(defaultMix);
    return model;
}

bool NeuralCabModel::loadModel(const char* resourceName)
{
    int size = 0;
    const char* data = cabdrive::BinaryData::getNamedResource(resourceName, size);
    if (data == nullptr || size <= 0)
    {
        loaded = false;
        loadError = std::string("no resource ") + resourceName;
        return false;
    }
    return loadModelText({data, static_cast<size_t>(size)});
}

bool NeuralCabModel::loadModelText(std::string_view text)
{
    const auto result = kit::neural::parseCabDriveNetwork(text);
    // A failed parse also switches off a network that was working: its weights stay in place, but
    // process() goes by this flag.
    loaded = static_cast<bool>(result);
    loadError = result.error;
    if (loaded)
        network.setWeights(*result.weights);
    return loaded;
}

void NeuralCabModel::prepare(double sampleRate)
{
    // At 48 kHz this is 96000 / 48000 = 2: one sample spans two of the network's steps, so the
    // change it gives counts double.
    rateRatio = static_cast<float>(networkRate / sampleRate);
    reset();
    // Bilinear transform of 1 / (s / wc + 1), prewarped at wc; the result is the same at every rate.
    const float rate = static_cast<float>(sampleRate);
    const float wc = twoPi * lowPassShare * rate;
    // The angle wc / (2 x rate) is 0.42 pi at any rate, so k / wc is about 0.257, b0 and b1 about
    // 0.796 and a1 about 0.591. The gain at 0 Hz is (b0 + b1) / (1 + a1) = 1.
    const float k = wc / std::tan(wc / (2.0f * rate));
    const float norm = 1.0f / (1.0f + k / wc);
    b0 = b1 = norm;
    a1 = (1.0f - k / wc) * norm;
}

void NeuralCabModel::reset() noexcept
{
    z = 0.0f;
    state = 0.0f;
}

float NeuralCabModel::processSample(float x) noexcept
{
    return advance(x, network.forward(x, state));
}

float NeuralCabModel::advance(float x, float y) noexcept
{
    const float u = state + y * rateRatio;
    const float w = b0 * u + z;
    z = b1 * u - a1 * w;
    // The smoothed value, not the raw sum u, is what the network sees with the next sample.
    state = w;
    return (w - x) * mix.load(std::memory_order_relaxed) + x;
}

// Without this a NaN would circulate through state and z in every later block.
void NeuralCabModel::clearIfNotFinite(float* samples, int n) noexcept
{
    if (!std::isfinite(state) || !std::isfinite(z))
    {
        reset();
        std::fill(samples, samples + n, 0.0f);
    }
}

// The kernel works on copies of state and z, so each run has to be followed by keepBlockState(),
// or the next block would start from the old state.
kit::neural::CabDriveChannel NeuralCabModel::blockChannel(float* samples) const noexcept
{
    return {nullptr, samples, state, z, rateRatio, b0, b1, a1, mix.load(std::memory_order_relaxed)};
}

void NeuralCabModel::keepBlockState(const kit::neural::CabDriveChannel& channel) noexcept
{
    state = channel.state;
    z = channel.z;
}

void NeuralCabModel::process(float* samples, int n) noexcept
{
    if (!loaded)
        return;
    auto channel = blockChannel(samples);
    network.run(channel, n);
    keepBlockState(channel);
    clearIfNotFinite(samples, n);
}

void NeuralCabModel::processPair(NeuralCabModel& left, NeuralCabModel& right, float* leftSamples, float* rightSamples,
                                 int n) noexcept
{
    // With either network missing each channel goes alone, so a loaded one is still processed.
    if (!left.loaded || !right.loaded)
    {
        left.process(leftSamples, n);
        right.process(rightSamples, n);
        return;
    }
    kit::neural::CabDriveChannel channels[2] = {left.blockChannel(leftSamples), right.blockChannel(rightSamples)};
    kit::neural::CabDriveNetwork::runPair(left.network, right.network, channels, n);
    left.keepBlockState(channels[0]);
    right.keepBlockState(channels[1]);
    left.clearIfNotFinite(leftSamples, n);
    right.clearIfNotFinite(rightSamples, n);
}
