#include "dsp/cab/IrConvolver.h"

#include <thread>

IrConvolver::IrConvolver() = default;

void IrConvolver::fill(StagedIr& entry, const ImpulseResponseSlot& ir, bool trim, bool normalise)
{
    // Claim the entry; the audio thread holds "taking" only while it moves the samples out.
    for (;;)
    {
        int expected = entry.state.load();
        if (expected == taking)
        {
            std::this_thread::yield();
            continue;
        }
        if (entry.state.compare_exchange_weak(expected, writing))
            break;
    }
    entry.samples.makeCopyOf(ir.samples);
    entry.sampleRate = ir.sampleRate;
    entry.trim = trim;
    entry.normalise = normalise;
    entry.state.store(ir.isEmpty() ? empty : ready, std::memory_order_release);
}

void IrConvolver::stage(int slot, const ImpulseResponseSlot& ir, bool trim, bool normalise)
{
    fill(staged[static_cast<size_t>(slot)], ir, trim, normalise);
}

void IrConvolver::restageSpent(int slot, const ImpulseResponseSlot& ir, bool trim, bool normalise)
{
    auto& entry = staged[static_cast<size_t>(slot)];
    if (entry.state.load() == empty && !ir.isEmpty())
        fill(entry, ir, trim, normalise);
}

void IrConvolver::loadRequested() noexcept
{
    const int slot = requestedSlot.load(std::memory_order_acquire);
    if (slot < 0 || slot >= numSlots)
        return;
    auto& entry = staged[static_cast<size_t>(slot)];
    int expected = ready;
    if (!entry.state.compare_exchange_strong(expected, taking, std::memory_order_acq_rel))
        return; // not staged yet: try again next block
    // Answered now, while the entry cannot be refilled: a request that comes with a later refill of this
    // slot then stands for the next block instead of being cleared with this one.
    int current = slot;
    requestedSlot.compare_exchange_strong(current, -1);
    auto samples = std::move(entry.samples);
    const auto rate = entry.sampleRate;
    const auto trim = entry.trim ? juce::dsp::Convolution::Trim::yes : juce::dsp::Convolution::Trim::no;
    const auto normalise =
        entry.normalise ? juce::dsp::Convolution::Normalise::yes : juce::dsp::Convolution::Normalise::no;
    entry.state.store(empty, std::memory_order_release);

    convolution.loadImpulseResponse(std::move(samples), rate, juce::dsp::Convolution::Stereo::no, trim, normalise);
    loads.fetch_add(1, std::memory_order_relaxed);
}

void IrConvolver::prepare(double sampleRate, juce::uint32 maximumBlockSize)
{
    // Queued first, the response is built by prepare itself and plays from the first block.
    loadRequested();
    convolution.prepare({sampleRate, maximumBlockSize, 1});
}

void IrConvolver::process(juce::dsp::AudioBlock<float> block) noexcept
{
    loadRequested();
    convolution.process(juce::dsp::ProcessContextReplacing<float>(block));
}
