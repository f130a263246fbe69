/*
 * Runs a signal through one of two LSTM networks of different size, steered by a knob that sets
 * both a control input of the network and the gain in front of it. Loading supplies the weights;
 * prepare then readies the smoothers, settles both networks and stores copies, which reset puts
 * back. In process the signal passes the input gain, the smoothed knob gain, the network, the
 * offset removal and the output gain, in that order. After a load, prepare has to run again before
 * reset can restore a settled state.
 */
#include "dsp/amp/TonedialEngine.h"

#include "kit/neural/amp_model_loader.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float silenceDb = -100.0f;

// At or below -100 dB the gain is exactly zero, so a range can end in real silence; 20 dB gives
// 10.
float gainFromDb(float db) noexcept
{
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}
} // namespace

template <int Large, int Small, int Inputs>
TonedialEngine<Large, Small, Inputs>::TonedialEngine(const TonedialEngineSettings& settings)
    : gainMinimumDb(settings.gainMinimumDb),
      gainMaximumDb(settings.gainMaximumDb),
      knobMinimum(settings.knobMinimum),
      knobMaximum(settings.knobMaximum),
      inputGain(gainFromDb(settings.inputGainDb)),
      outputGain(gainFromDb(settings.outputGainDb)),
      dcOffset(settings.dcOffset),
      largeNetwork(std::make_unique<kit::neural::LstmModel<Large>>()),
      smallNetwork(std::make_unique<kit::neural::LstmModel<Small>>())
{
    setKnob(0.0f, true);
}

template <int Large, int Small, int Inputs>
bool TonedialEngine<Large, Small, Inputs>::loadInto(std::string_view text, bool large, bool small)
{
    // New weights: the resting state comes from the next prepare.
    largeAtRest.reset();
    // The copies were taken from networks with the earlier weights, and reset would bring those
    // back.
    smallAtRest.reset();
    bool loaded = true;
    if (large)
    {
        const auto result = kit::neural::loadAmpModel(text, Large);
        largeReady = static_cast<bool>(result);
        if (result)
            largeNetwork->setWeights(*result.weights);
        else
        {
            loaded = false;
            loadError = std::to_string(Large) + "-unit network: " + result.error;
            *largeNetwork = kit::neural::LstmModel<Large>(); // silent rather than a stale voice
        }
    }
    if (small)
    {
        const auto result = kit::neural::loadAmpModel(text, Small);
        smallReady = static_cast<bool>(result);
        if (result)
            smallNetwork->setWeights(*result.weights);
        else
        {
            loaded = false;
            loadError = std::to_string(Small) + "-unit network: " + result.error;
            *smallNetwork = kit::neural::LstmModel<Small>();
        }
    }
    return loaded;
}

template <int Large, int Small, int Inputs>
bool TonedialEngine<Large, Small, Inputs>::loadModels(std::string_view largeText, std::string_view smallText,
                                                      double sampleRate)
{
    largeModelRate = smallModelRate = sampleRate;
    // Cleared here and not in loadInto, whose second call would erase the message of the first.
    loadError.clear();
    const bool largeLoaded = loadInto(largeText, true, false);
    // Both results are taken before they are combined, so a failure of the large network does not
    // keep the small one from loading.
    const bool smallLoaded = loadInto(smallText, false, true);
    return largeLoaded && smallLoaded;
}

template <int Large, int Small, int Inputs>
bool TonedialEngine<Large, Small, Inputs>::loadModel(std::string_view text, double sampleRate)
{
    largeModelRate = smallModelRate = sampleRate;
    loadError.clear();
    return loadInto(text, true, true);
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::prepare(double sampleRate, int maximumBlockSize)
{
    largeNetwork->reset();
    smallNetwork->reset();
    const auto blockSize = std::max(1, maximumBlockSize);
    for (auto* smoother : {&knobSmoother, &gainSmoother})
    {
        smoother->prepare(sampleRate, blockSize);
        smoother->setRampLength(smoothingSeconds);
    }
    knobSmoother.setTarget(knobTarget);
    gainSmoother.setTarget(gainTarget);
    knobSmoother.resetToTarget();
    gainSmoother.resetToTarget();
    scaledSignal.assign(static_cast<size_t>(blockSize), 0.0f);

    // Both networks start from the state a near-silent input settles them in, not from zero (which
    // pops).
    const std::vector<float> knobs(static_cast<size_t>(blockSize), knobTarget);
    std::vector<float> signal(static_cast<size_t>(blockSize));
    const auto warmUpSamples = static_cast<int>(sampleRate * warmUpSeconds);
    // Runs in whole blocks, so the length is rounded up: 1000 samples in blocks of 512 would run
    // 1024. The knob gain scales the level because run applies it in normal use.
    for (int done = 0; done < warmUpSamples; done += blockSize)
    {
        std::fill(signal.begin(), signal.end(), warmUpLevel * gainTarget);
        smallNetwork->process(signal.data(), knobs.data(), signal.data(), blockSize);
        // The small network has written its output over the signal, so the input is filled in
        // again.
        std::fill(signal.begin(), signal.end(), warmUpLevel * gainTarget);
        largeNetwork->process(signal.data(), knobs.data(), signal.data(), blockSize);
    }
    // These copies reflect the knob position at prepare; a later setKnob does not renew them.
    largeAtRest = std::make_unique<kit::neural::LstmModel<Large>>(*largeNetwork);
    smallAtRest = std::make_unique<kit::neural::LstmModel<Small>>(*smallNetwork);
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::reset() noexcept
{
    // Copied and not moved, so that further resets find them again. The smoothers are left as they
    // are.
    if (largeAtRest != nullptr && smallAtRest != nullptr)
    {
        *largeNetwork = *largeAtRest;
        *smallNetwork = *smallAtRest;
        return;
    }
    largeNetwork->reset();
    smallNetwork->reset();
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::setGainRange(float minimumDb, float maximumDb) noexcept
{
    // The current targets keep their values until the next setKnob; the same holds for
    // setKnobRange.
    gainMinimumDb = minimumDb;
    gainMaximumDb = maximumDb;
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::setKnobRange(float minimum, float maximum) noexcept
{
    knobMinimum = minimum;
    knobMaximum = maximum;
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::setInputGainDb(float db) noexcept
{
    inputGain = gainFromDb(db);
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::setOutputGainDb(float db) noexcept
{
    outputGain = gainFromDb(db);
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::setKnob(float position, bool snap) noexcept
{
    const float p = std::clamp(position, 0.0f, 1.0f);
    knobTarget = knobMinimum + (knobMaximum - knobMinimum) * p;
    // Interpolated in decibels, so equal knob steps change the level by equal ratios: from -12 to
    // 12 dB, p = 0.75 gives 6 dB, a gain of about 2.
    gainTarget = gainFromDb(gainMinimumDb + (gainMaximumDb - gainMinimumDb) * p);
    knobSmoother.setTarget(knobTarget);
    gainSmoother.setTarget(gainTarget);
    if (snap)
    {
        knobSmoother.resetToTarget();
        gainSmoother.resetToTarget();
    }
}

template <int Large, int Small, int Inputs>
template <typename Network>
void TonedialEngine<Large, Small, Inputs>::run(Network& network, const float* gains, const float* knobs, float* samples,
                                               int n) noexcept
{
    // The scaled input goes to the scratch buffer and the network writes its output to samples; n
    // must not exceed the scratch size, which process ensures.
    for (int i = 0; i < n; ++i)
        scaledSignal[static_cast<size_t>(i)] = samples[i] * gains[i];
    network.process(scaledSignal.data(), knobs, samples, n);
}

template <int Large, int Small, int Inputs>
void TonedialEngine<Large, Small, Inputs>::process(float* samples, int n) noexcept
{
    // Never more than the prepared block: the smoothers and the scratch are sized for it.
    n = std::min(n, static_cast<int>(scaledSignal.size()));
    // Before prepare the scratch is empty, so n becomes zero and the samples pass unchanged.
    if (n <= 0)
        return;
    // Both smoothers advance with the block whichever network runs, so switching size does not
    // hold up a ramp.
    const auto knobs = knobSmoother.process(n);
    const auto gains = gainSmoother.process(n);

    if (inputGain != 1.0f)
        std::for_each(samples, samples + n, [this](float& x) { x *= inputGain; });
    // A voice whose network of one size is missing plays the other size in both qualities.
    if (smallReady && (useSmallModel || !largeReady))
        run(*smallNetwork, gains.data(), knobs.data(), samples, n);
    else
        run(*largeNetwork, gains.data(), knobs.data(), samples, n);
    // The offset is in the network's own output units, so it comes off before the output gain
    // scales it.
    if (dcOffset != 0.0f)
        std::for_each(samples, samples + n, [this](float& x) { x -= dcOffset; });
    if (outputGain != 1.0f)
        std::for_each(samples, samples + n, [this](float& x) { x *= outputGain; });
}

// The member definitions live in this source file, so a further combination of sizes needs its own
// line here to link.
template class TonedialEngine<48, 32, 2>;
