#pragma once

// BlockSplitter: hands one host block on to an IAudioProcessor as consecutive pieces of at most a given
// length, as if the host had sent those pieces itself.
//
// - Audio: each bus's channel pointers are advanced to the piece (32- or 64-bit samples). An output
//   channel's silence flag stays set only when every piece left it set.
// - Process context: positions and clocks move on by the samples already handed on: project time in
//   samples and in quarter notes (from the tempo) and the last bar start while the transport plays; the
//   continuous sample count and the system time always.
// - Input parameter changes go to the first piece: JUCE's wrapper applies the last point of each queue at
//   the start of a block, so the whole block hears them from its start, exactly as an announced-length
//   block would. Output parameter changes are collected in the last piece.
// - Events: the pieces get no event lists, as the component hands JUCE's wrapper none (see
//   BlockSplittingComponent.h).
//
// Threads: `process` runs on the host's audio thread and never allocates; one call at a time, as VST3
// asks of hosts. Room for 16 buses and 64 channels a direction; a block to split with more is refused.

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>

namespace tonedial::vst3
{

// The buses of one direction as a piece sees them: copies of the host's bus records pointing into its
// channels.
class BusWindow
{
public:
    // Takes the host's buses; false when they do not fit.
    bool attach(Steinberg::Vst::AudioBusBuffers* hostBuses, Steinberg::int32 busCount);
    // Points every channel `offset` samples into the host's.
    void moveTo(Steinberg::int32 offset, bool doublePrecision);
    // Notes the silence flags that the piece just processed left.
    void collectSilenceFlags();
    // Hands the flags set in every piece back to the host's buses.
    void returnSilenceFlags();
    Steinberg::Vst::AudioBusBuffers* buses() { return count > 0 ? pieces.data() : nullptr; }

private:
    static constexpr int maxBuses = 16;
    static constexpr int maxChannels = 64;

    Steinberg::Vst::AudioBusBuffers* host = nullptr;
    Steinberg::int32 count = 0;
    std::array<Steinberg::Vst::AudioBusBuffers, maxBuses> pieces{};
    std::array<Steinberg::uint64, maxBuses> silentInEveryPiece{};
    std::array<Steinberg::Vst::Sample32*, maxChannels> channels32{};
    std::array<Steinberg::Vst::Sample64*, maxChannels> channels64{};
};

class BlockSplitter
{
public:
    // Hands `data`, of more samples than `maxPiece`, to `target` in pieces; the first result other than
    // kResultOk stops it and is returned.
    Steinberg::tresult process(Steinberg::Vst::IAudioProcessor& target, Steinberg::Vst::ProcessData& data,
                               Steinberg::int32 maxPiece, bool doublePrecision);

private:
    BusWindow inputs;
    BusWindow outputs;
    Steinberg::Vst::ProcessContext context{};
};

// Moves a process context on by `samples`, as the host would give it for the block that starts there.
void advance(Steinberg::Vst::ProcessContext& context, Steinberg::int32 samples);

} // namespace tonedial::vst3
