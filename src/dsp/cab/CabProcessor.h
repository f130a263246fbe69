#pragma once
// CabProcessor: the cabinet module ("Cab"): each channel convolved with the chosen impulse
// response, then a trim ("convolutionOut", dB, 5 by default) and a gain that keeps the level the
// same at every sample rate.
//
// Choices (the processor's cabIrValue): 0 cabinet 1, 1 no cabinet (the module is bypassed through
// its crossfade), 2 the user's own response, 3 cabinet 2, 4 cabinet 3.
//
//   CabProcessor(ir 1 WAV bytes, byte count, rate, ir 2 ..., ir 3 ..., built-ins manual, custom manual)
//       The built-in responses are decoded here; the rates given are used, not the files' own.
//       The manual flags choose, per kind, our own trim and loudness normalisation in place of the
//       convolution's.
//   setSelectedIR(choice, loadNow)   any thread. loadNow: the response is in place when the next
//       prepare or block starts (call it while preparing); otherwise it arrives within a few blocks,
//       crossfaded. Choosing the custom response while there is none keeps the last one playing.
//   setExternalImpulseResponse(ir, rate)  message thread: stores the user's response.
//   setTrim(dB)                      message thread; -100 dB or below is silence.
//   refillStagedImpulseResponses()   message thread: replaces the ready copies the audio thread has
//       handed to the convolutions; a timer does it too, tests call it directly.
//
// Threads: the audio thread never copies, frees or decodes a response, never reads the state tree
// and never waits; everything it needs arrives through atomics and the convolvers' hand-over.
#include "dsp/cab/ImpulseResponseSlot.h"
#include "dsp/cab/IrConvolver.h"

#include "core/modules/TarnwellProcessorModuleBase.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <mutex>

class CabProcessor : public TarnwellProcessorModuleBase, private juce::Timer
{
public:
    enum Choice
    {
        cabinet1 = 0,
        noCabinet = 1,
        custom = 2,
        cabinet2 = 3,
        cabinet3 = 4
    };

    CabProcessor(const void* ir1, int ir1Size, double ir1Rate, const void* ir2, int ir2Size, double ir2Rate,
                 const void* ir3, int ir3Size, double ir3Rate, bool processBuiltInIrsManually,
                 bool processCustomIrManually);
    ~CabProcessor() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    void setSelectedIR(int value, bool loadNow);
    void setExternalImpulseResponse(const juce::AudioBuffer<float>& ir, double sampleRate);
    void setTrim(float db);
    void refillStagedImpulseResponses();

    float getTrimGain() const noexcept { return trimGain.load(); }
    float getRateGain() const noexcept { return rateGain.load(); }
    int getLoadCount() const noexcept { return convolverLeft.getLoadCount(); }

private:
    void timerCallback() override { refillStagedImpulseResponses(); }
    void applyTrim();    // what the state tree holds (a missing or damaged value leaves the trim)
    float trimDb = 0.0f; // as applied
    bool isManual(int choice) const noexcept;
    void loadImpulseResponseSlot(ImpulseResponseSlot& slot, const void* data, int size, double rate, bool manual,
                                 bool skipTrim);
    ImpulseResponseSlot processImpulseResponse(juce::AudioBuffer<float> ir, double rate, bool manual, bool skipTrim);
    void filterAndNormaliseImpulseResponse(juce::AudioBuffer<float>& ir, double rate);
    void stageSlot(int slotIndex, bool onlySpent);
    void updateRateGain() noexcept;

    IrConvolver convolverLeft, convolverRight;
    juce::AudioFormatManager formatManager;
    // Indexed by the convolvers' slot: cabinet 1, custom, cabinet 2, cabinet 3.
    std::array<ImpulseResponseSlot, IrConvolver::numSlots> slots;
    std::array<std::atomic<bool>, IrConvolver::numSlots> slotFilled{};
    std::mutex slotsLock; // between message-side callers only; the audio thread never takes it
    std::atomic<float> trimGain{1.0f};
    std::atomic<float> rateGain{1.0f};
    const bool processBuiltInIrsManually;
    const bool processCustomIrManually;
    std::atomic<int> selectedIr{cabinet1};
    std::atomic<double> sampleRate{44100.0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CabProcessor)
};
