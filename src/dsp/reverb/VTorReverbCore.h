#pragma once
// VTorReverbCore: the reverb's signal path. A stereo block becomes the reverb's wet signal in place:
// the input is spread over eight channels and runs through two input diffusers, a feedback delay
// network (Householder mix, shelving damping, three slowly modulated channels), an early diffuser and
// two output diffusers, each diffuser followed by an unnormalised Hadamard mix; the eight channels are
// folded back to stereo and band-limited by a high-pass (low cut) and a low-pass (high cut).
//
//   config                     sample rate, channel counts and maximum block size, filled in by the
//                              owner before prepare.
//   prepare()                  sizes every delay for the configured rate (allocates); resets and
//                              returns true when the owner asked for 2 inputs and 2 outputs.
//   reset()                    silence: delays and filters cleared, ramps at their targets, taps
//                              recomputed at the next block.
//   processBlock(in, out, n)   two input and two output channels; in and out may be the same.
//   setTarget(parameter, v)    a new target; it is reached along a 20 ms ramp from the next block on.
//   getDelays(stage)           each channel's current delay in samples (for checks and tools).
//
// Units: room in ms, RT20 (the time the tail takes to fall by 20 dB) in s, cuts in Hz, gains linear.
// Every delay time follows the room length: the diffusers' taps come from fixed-seed generators, so
// they depend only on the room length and the sample rate.
//
// Threads: audio thread only, except prepare (the preparing thread). processBlock and reset allocate
// nothing, lock nothing and log nothing.
#include "dsp/reverb/MultiChannelDelay.h"
#include "dsp/reverb/ReverbBiquad.h"

#include <array>
#include <cstdint>

namespace tw
{
class VTorReverbCore
{
public:
    enum class Parameter
    {
        dryGain,
        wetGain,
        roomMs,
        rt20Seconds,
        early,
        detune,
        lowCutHz,
        highCutHz,
        lowDampRate,
        highDampRate
    };
    static constexpr int numParameters = 10;

    enum class Stage
    {
        inputDiffuser1,
        inputDiffuser2,
        outputDiffuser1,
        outputDiffuser2,
        feedback,
        earlyDiffuser
    };

    struct Config
    {
        double sampleRate = 48000.0;
        int inputChannels = 2;
        int outputChannels = 2;
        int maximumBlockSize = 256;
    };

    static constexpr double defaultMaximumRoomMs = 200.0;
    static constexpr double defaultMaximumModulationMs = 2.0;

    explicit VTorReverbCore(double maximumRoomMs = defaultMaximumRoomMs,
                            double maximumModulationMs = defaultMaximumModulationMs);

    bool prepare();
    void reset() noexcept;
    void processBlock(const float* const* input, float* const* output, int numSamples) noexcept;

    void setTarget(Parameter parameter, double value) noexcept { ramp(parameter).target = value; }
    double getTarget(Parameter parameter) const noexcept { return ramp(parameter).target; }
    std::array<int, MultiChannelDelay::numChannels> getDelays(Stage stage) const noexcept;
    const MultiChannelDelay& getStage(Stage stage) const noexcept;
    double getModulationDepthSamples() const noexcept { return modulationDepth; }

    Config config;

private:
    struct Ramped
    {
        double target = 0.0, current = 0.0, start = 0.0, end = 0.0;
        double at(float t) const noexcept { return start + (end - start) * static_cast<double>(t); }
    };

    Ramped& ramp(Parameter p) noexcept { return parameters[static_cast<std::size_t>(p)]; }
    const Ramped& ramp(Parameter p) const noexcept { return parameters[static_cast<std::size_t>(p)]; }

    void setChannelDelays() noexcept;
    void randomiseStage(MultiChannelDelay& stage, std::uint32_t seed, double span, bool shift) noexcept;
    void designFilters(float endLoopGain) noexcept;
    void process(const float* const* input, float* const* output, int numSamples, double startPosition,
                 double increment, bool rampRunning) noexcept;
    int longestPiece(bool rampRunning) const noexcept;

    std::array<Ramped, numParameters> parameters;
    double maximumRoom;
    double maximumModulation;
    double filterSampleRate = 1.0;
    double modulationPhase = 0.0;                      // cycles
    double modulationDepth = 0.0;                      // samples
    std::array<ReverbBiquad, 2> highPasses, lowPasses; // left, right
    ReverbBiquadBank lowShelves, highShelves;          // the feedback channels' damping
    std::array<std::array<float, 2>, 3> rotations{};   // (cos, sin) of k pi / 8, k = 1..3
    MultiChannelDelay inputDiffuser1{0.125};
    MultiChannelDelay inputDiffuser2{1.0};
    MultiChannelDelay outputDiffuser1{0.5};
    MultiChannelDelay outputDiffuser2{0.25};
    MultiChannelDelay feedbackDelay{1.0};
    MultiChannelDelay earlyDiffuser{0.25};
    bool firstBlock = true;
    double rampPosition = 0.0;
};
} // namespace tw
