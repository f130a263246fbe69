#pragma once
// The neural amp engine: one amp model in two sizes, an LSTM of Large units for full quality and one
// of Small units for the lower-cost setting, each with two inputs per sample (the signal times the
// gain the knob selects, and the knob's mapped value) and one output, run at the model's rate.
//
//   TonedialEngine<Large, Small, 2>(settings)
//   loadModels(large text, small text, rate)  parses each text (through the kit's process-wide cache)
//                                             into its network; false if either failed, with the
//                                             reason in getLoadError(); a failed network stays silent.
//   prepare(rate, maximum block)              clears both networks, sizes the smoothers and warms
//                                             both networks up on a near-silent input for 0.1 s
//                                             (from a zero state a network pops).
//   setKnob(position 0..1, snap)              maps the knob to the network's knob input and to the
//                                             signal gain; without snap both ramp over 0.05 s.
//   setUseSmallModel(flag)                    which network process() runs; no crossfade, no reset.
//                                             A size whose network did not load plays the other.
//   process(samples, n)                       one mono block in place; n at most the prepared block.
//   reset()                                   returns both networks to their warmed-up state.
//
// Threads: loadModels and prepare allocate and belong to the preparing thread; everything else
// allocates nothing and belongs to the audio thread (the amp chain hands setters over to it).
#include "kit/neural/lstm_model.h"
#include "kit/signal/smoothed_buffer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TonedialEngineSettings
{
    float gainMinimumDb = 0.0f; // signal gain at knob 0
    float gainMaximumDb = 0.0f; // signal gain at knob 1
    float knobMinimum = 0.0f;   // network knob input at knob 0
    float knobMaximum = 1.0f;   // network knob input at knob 1
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float dcOffset = 0.0f; // subtracted from the network's output
};

class TonedialEngineBase
{
public:
    virtual ~TonedialEngineBase() = default;
    virtual bool loadModels(std::string_view largeText, std::string_view smallText, double sampleRate) = 0;
    virtual bool loadModel(std::string_view text, double sampleRate) = 0;
    virtual void prepare(double sampleRate, int maximumBlockSize) = 0;
    virtual void setUseSmallModel(bool useSmall) noexcept = 0;
    virtual void reset() noexcept = 0;
    virtual void process(float* samples, int n) noexcept = 0;
    virtual void setGainRange(float minimumDb, float maximumDb) noexcept = 0;
    virtual void setKnobRange(float minimum, float maximum) noexcept = 0;
    virtual void setDCOffset(float offset) noexcept = 0;
    virtual void setInputGainDb(float db) noexcept = 0;
    virtual void setOutputGainDb(float db) noexcept = 0;
    virtual void setKnob(float position, bool snap) noexcept = 0;

    virtual const std::string& getLoadError() const noexcept = 0;
    virtual float getGainTarget() const noexcept = 0;
    virtual float getKnobTarget() const noexcept = 0;
};

template <int Large, int Small, int Inputs>
class TonedialEngine final : public TonedialEngineBase
{
public:
    static_assert(Inputs == 2, "the networks take the signal and the knob");

    explicit TonedialEngine(const TonedialEngineSettings& settings);

    bool loadModels(std::string_view largeText, std::string_view smallText, double sampleRate) override;
    bool loadModel(std::string_view text, double sampleRate) override;
    void prepare(double sampleRate, int maximumBlockSize) override;
    void setUseSmallModel(bool useSmall) noexcept override { useSmallModel = useSmall; }
    void reset() noexcept override;
    void process(float* samples, int n) noexcept override;
    void setGainRange(float minimumDb, float maximumDb) noexcept override;
    void setKnobRange(float minimum, float maximum) noexcept override;
    void setDCOffset(float offset) noexcept override { dcOffset = offset; }
    void setInputGainDb(float db) noexcept override;
    void setOutputGainDb(float db) noexcept override;
    void setKnob(float position, bool snap) noexcept override;

    const std::string& getLoadError() const noexcept override { return loadError; }
    float getGainTarget() const noexcept override { return gainTarget; }
    float getKnobTarget() const noexcept override { return knobTarget; }

private:
    static constexpr double smoothingSeconds = 0.05;
    static constexpr double warmUpSeconds = 0.1;
    static constexpr float warmUpLevel = 1.0e-6f;

    bool loadInto(std::string_view text, bool large, bool small);
    template <typename Network>
    void run(Network& network, const float* gains, const float* knobs, float* samples, int n) noexcept;

    float knobTarget = 0.0f;
    float gainTarget = 1.0f;
    kit::signal::SmoothedBuffer knobSmoother, gainSmoother;
    float gainMinimumDb, gainMaximumDb, knobMinimum, knobMaximum;
    float inputGain = 1.0f, outputGain = 1.0f, dcOffset = 0.0f;
    bool useSmallModel = false;
    bool largeReady = false, smallReady = false; // set by prepare's loading, before any process
    std::unique_ptr<kit::neural::LstmModel<Large>> largeNetwork;
    double largeModelRate = 96000.0;
    std::unique_ptr<kit::neural::LstmModel<Small>> smallNetwork;
    double smallModelRate = 96000.0;
    // The networks as the warm-up left them, copied back by reset (a copy allocates nothing).
    std::unique_ptr<kit::neural::LstmModel<Large>> largeAtRest;
    std::unique_ptr<kit::neural::LstmModel<Small>> smallAtRest;
    std::vector<float> scaledSignal; // the network's signal input, one block
    std::string loadError;
};

extern template class TonedialEngine<48, 32, 2>;
