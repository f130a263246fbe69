#pragma once
// IrConvolver: one channel's zero-latency convolution (non-uniform partitions, head of 256 samples)
// and the hand-over of impulse responses to it.
//
// The convolution must be told about a new impulse response on the thread that runs it, and it
// takes ownership of the samples it is given. So the message thread keeps a ready copy of every
// selectable response (a "staged" copy, one per slot); a change asks for a slot, and the audio
// thread's next block moves that slot's staged copy into the convolution: a pointer hand-over, no
// copy, no allocation, no free (the convolution builds and frees on its own loader thread). The
// message thread then stages a fresh copy for the next time.
//
//   stage(slot, ir, trim, normalise)   message thread: makes a ready copy of `ir` for `slot`.
//   restageSpent(slot, ir, ...)        message thread: the same, only if the copy was handed over.
//   request(slot)                      any thread: the next block (or prepare) loads that slot.
//   loadRequested()                    the hand-over; the audio thread, or the preparing thread.
//   prepare(rate, maximum block)       loads a waiting request first, so playback starts on it.
//   process(block)                     one channel in place; `block` at most the prepared length.
//   reset()                            clears the convolution's memory.
#include "dsp/cab/ImpulseResponseSlot.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class IrConvolver
{
public:
    static constexpr int numSlots = 4;
    static constexpr int headSize = 256;

    IrConvolver();

    void stage(int slot, const ImpulseResponseSlot& ir, bool trim, bool normalise);
    void restageSpent(int slot, const ImpulseResponseSlot& ir, bool trim, bool normalise);
    void request(int slot) noexcept { requestedSlot.store(slot, std::memory_order_release); }

    void loadRequested() noexcept;
    void prepare(double sampleRate, juce::uint32 maximumBlockSize);
    void process(juce::dsp::AudioBlock<float> block) noexcept;
    void reset() noexcept { convolution.reset(); }

    int getLoadCount() const noexcept { return loads.load(); }

private:
    enum StagedState : int
    {
        empty,   // nothing ready; the message thread may fill it
        writing, // the message thread is filling it
        ready,   // the audio thread may take it
        taking   // the audio thread is moving it out
    };

    struct StagedIr
    {
        std::atomic<int> state{empty};
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
        bool trim = true;
        bool normalise = true;
    };

    void fill(StagedIr& staged, const ImpulseResponseSlot& ir, bool trim, bool normalise);

    juce::dsp::Convolution convolution{juce::dsp::Convolution::NonUniform{headSize}};
    std::array<StagedIr, numSlots> staged;
    std::atomic<int> requestedSlot{-1};
    std::atomic<int> loads{0};
};
