/*
 * Runs one long host block through a processor as several shorter calls without copying samples.
 * For each direction a window holds copies of the host's bus records, whose channel pointers are
 * moved along before each call, so the target reads and writes the host's own buffers. After each
 * call the output silence flags are gathered and the copied time context moves on; the flags go
 * back to the host at the end. attach has to succeed before the other window methods are used.
 */
#include "BlockSplitter.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <cmath>

namespace tonedial::vst3
{

using namespace Steinberg;
using namespace Steinberg::Vst;

bool BusWindow::attach(AudioBusBuffers* hostBuses, int32 busCount)
{
    host = hostBuses;
    count = hostBuses != nullptr ? std::max(busCount, 0) : 0;
    if (count > maxBuses)
        return false;
    int channelsUsed = 0;
    for (int32 bus = 0; bus < count; ++bus)
    {
        const int32 channels = std::max(host[bus].numChannels, 0);
        // Channels are counted over the whole direction: 16 buses of 4 channels just fill the 64
        // places, and one more channel is refused.
        if (channelsUsed + channels > maxChannels)
            return false;
        pieces[(size_t)bus] = host[bus];
        silentInEveryPiece[(size_t)bus] = host[bus].silenceFlags;
        channelsUsed += channels;
    }
    return true;
}

void BusWindow::moveTo(int32 offset, bool doublePrecision)
{
    // The slot runs on across buses: after a stereo first bus, the second one's pointers start at
    // 2.
    size_t slot = 0;
    for (int32 bus = 0; bus < count; ++bus)
    {
        const auto& hostBus = host[bus];
        auto& piece = pieces[(size_t)bus];
        // The target may have changed this copy's flags in the last piece, so each piece starts
        // from the host's again.
        piece.silenceFlags = hostBus.silenceFlags;
        const auto channels = (size_t)std::max(hostBus.numChannels, 0);
        if (doublePrecision)
        {
            piece.channelBuffers64 = hostBus.channelBuffers64 == nullptr ? nullptr : channels64.data() + slot;
            for (size_t ch = 0; piece.channelBuffers64 != nullptr && ch < channels; ++ch)
                channels64[slot + ch] =
                    hostBus.channelBuffers64[ch] == nullptr ? nullptr : hostBus.channelBuffers64[ch] + offset;
        }
        else
        {
            piece.channelBuffers32 = hostBus.channelBuffers32 == nullptr ? nullptr : channels32.data() + slot;
            for (size_t ch = 0; piece.channelBuffers32 != nullptr && ch < channels; ++ch)
                channels32[slot + ch] =
                    hostBus.channelBuffers32[ch] == nullptr ? nullptr : hostBus.channelBuffers32[ch] + offset;
        }
        slot += channels;
    }
}

void BusWindow::collectSilenceFlags()
{
    // This can only clear bits: 0b11 followed by pieces leaving 0b11 and 0b01 ends as 0b01.
    for (int32 bus = 0; bus < count; ++bus)
        silentInEveryPiece[(size_t)bus] &= pieces[(size_t)bus].silenceFlags;
}

void BusWindow::returnSilenceFlags()
{
    for (int32 bus = 0; bus < count; ++bus)
        host[bus].silenceFlags = silentInEveryPiece[(size_t)bus];
}

tresult BlockSplitter::process(IAudioProcessor& target, ProcessData& data, int32 maxPiece, bool doublePrecision)
{
    if (!inputs.attach(data.inputs, data.numInputs) || !outputs.attach(data.outputs, data.numOutputs))
        return kInvalidArgument;

    ProcessData piece = data;
    piece.inputs = inputs.buses();
    piece.outputs = outputs.buses();
    if (data.processContext != nullptr)
    {
        context = *data.processContext;
        piece.processContext = &context;
    }

    tresult result = kResultOk;
    // maxPiece must be above zero, or start would not move on. For 2500 samples and 1024 a piece,
    // the lengths are 1024, 1024 and 452.
    for (int32 start = 0; start < data.numSamples && result == kResultOk; start += maxPiece)
    {
        const int32 length = std::min(maxPiece, data.numSamples - start);
        const bool first = start == 0;
        const bool last = start + length == data.numSamples;
        piece.numSamples = length;
        inputs.moveTo(start, doublePrecision);
        outputs.moveTo(start, doublePrecision);
        piece.inputParameterChanges = first ? data.inputParameterChanges : nullptr;
        piece.outputParameterChanges = last ? data.outputParameterChanges : nullptr;
        piece.inputEvents = nullptr;
        piece.outputEvents = nullptr;

        result = target.process(piece);

        outputs.collectSilenceFlags();
        if (piece.processContext != nullptr)
            advance(context, length);
    }
    outputs.returnSilenceFlags();
    return result;
}

void advance(ProcessContext& context, int32 samples)
{
    const auto valid = [&](uint32 flag) { return (context.state & flag) != 0; };
    // Without a sample rate the elapsed time counts as zero, which leaves the system time and the
    // quarter-note position where they are.
    const double seconds = context.sampleRate > 0.0 ? samples / context.sampleRate : 0.0;

    if (valid(ProcessContext::kContTimeValid))
        context.continousTimeSamples += samples;
    if (valid(ProcessContext::kSystemTimeValid))
        context.systemTime += (int64)std::llround(seconds * 1.0e9);
    if (!valid(ProcessContext::kPlaying))
        return;

    context.projectTimeSamples += samples;
    if (valid(ProcessContext::kProjectTimeMusicValid) && valid(ProcessContext::kTempoValid))
        context.projectTimeMusic += seconds * context.tempo / 60.0;
    if (valid(ProcessContext::kBarPositionValid) && valid(ProcessContext::kTimeSigValid) &&
        context.timeSigDenominator > 0 && context.timeSigNumerator > 0)
    {
        // Measured in quarter notes: 6/8 gives 4 * 6 / 8 = 3. With the last bar start at 0 and the
        // position now 7.5, two whole bars have passed and the start becomes 6. The position has
        // to be advanced before this step.
        const double barLength = 4.0 * context.timeSigNumerator / context.timeSigDenominator;
        const double barsPassed = std::floor((context.projectTimeMusic - context.barPositionMusic) / barLength);
        if (barsPassed > 0.0)
            context.barPositionMusic += barsPassed * barLength;
    }
}

} // namespace tonedial::vst3
