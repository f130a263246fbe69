#pragma once
// NeuralCabModel: the cab drive of one channel. A small network (dense 2 -> 16, tanh, 16 -> 16,
// tanh, 16 -> 1) takes the input sample and a fed-back state and gives the state's change, scaled
// to the sample rate and smoothed by a one-pole low-pass at 0.42 x the rate:
//
//   y = network(x, s);  u = s + y x 96000 / rate;  s = lowpass(u);  out = (s - x) x mix + x
//
//   create()                   loads the embedded network and sets the mix to 0.4.
//   loadModel(resource name)   from the cab drive's own one-entry resource set; false if not found.
//   loadModelText(text)        from a network text; false (with getLoadError()) if it does not parse.
//                              Until a network has loaded, process() passes its input through.
//   prepare(rate), reset(), process(samples, n) in place: a block in one call to the network's
//                              block kernel for this CPU's widest instruction set; the mix is read
//                              once a block.
//   processSample(x)           one sample through the network's plain evaluation; a block of these
//                              is what process() is held to (within a few units in the last place).
//   processPair(left, right, ...)  two channels' models over their blocks at once, the same result
//                              as each one's process(), faster.
//   setInstructionSet(set)     the block kernel's instruction set (tests compare them).
//   setMix(share)              wet share 0..1; any thread (an atomic).
//
// A state that turns non-finite is cleared, and that block comes out silent.
// Threads: loading and prepare while preparing; process and reset on the audio thread.
#include "kit/neural/cab_drive_network.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

class NeuralCabModel
{
public:
    static constexpr const char* networkResourceName = "Cab1960Vintage_best_data_2x16_json";
    static constexpr float defaultMix = 0.4f;

    static std::unique_ptr<NeuralCabModel> create();

    bool loadModel(const char* resourceName);
    bool loadModelText(std::string_view text);
    const std::string& getLoadError() const noexcept { return loadError; }
    bool isLoaded() const noexcept { return loaded; }

    void setMix(float share) noexcept { mix.store(share); }
    float getMix() const noexcept { return mix.load(); }
    void prepare(double sampleRate);
    void reset() noexcept;
    void process(float* samples, int n) noexcept;
    float processSample(float x) noexcept;
    static void processPair(NeuralCabModel& left, NeuralCabModel& right, float* leftSamples, float* rightSamples,
                            int n) noexcept;

    void setInstructionSet(kit::neural::InstructionSet set) noexcept { network.setInstructionSet(set); }

    float getRateRatio() const noexcept { return rateRatio; }
    float getLowPassFeedForward() const noexcept { return b0; }
    float getLowPassFeedBack() const noexcept { return a1; }

private:
    float advance(float x, float networkOutput) noexcept; // the state step and the mix, after the network
    void clearIfNotFinite(float* samples, int n) noexcept;
    kit::neural::CabDriveChannel blockChannel(float* samples) const noexcept;
    void keepBlockState(const kit::neural::CabDriveChannel& channel) noexcept;

    kit::neural::CabDriveNetwork network;
    bool loaded = false;
    std::string loadError;
    float rateRatio = 1.0f;
    float state = 0.0f;
    std::atomic<float> mix{1.0f};
    // One-pole low-pass, transposed direct form II.
    float b0 = 1.0f, b1 = 0.0f, a1 = 0.0f, z = 0.0f;
};
