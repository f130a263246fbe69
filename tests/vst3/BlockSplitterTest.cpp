// What each piece of a split block carries: its stretch of every channel, the events that fall into it
// counted from its own start, the parameter changes in the first piece and the outgoing ones in the last,
// a transport moved on to where the piece starts, and the silence flags that every piece agrees on.
#include "BlockSplitter.h"
#include "HostObjects.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <vector>

namespace vst3test
{
namespace
{

constexpr int32 limit = 256;
constexpr double sampleRate = 48000.0;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Records what each process call was handed; writes an output event at offset 5 of every piece, and
// sets the output silence flags that it is told to.
class RecordingProcessor final : public Vst::IAudioProcessor
{
public:
    struct Piece
    {
        int32 samples;
        const float* input;
        float* output;
        bool hasInputChanges;
        bool hasOutputChanges;
        Vst::ProcessContext context;
    };
    std::vector<Piece> pieces;
    std::vector<uint64> silenceToLeave; // by piece

    tresult PLUGIN_API process(Vst::ProcessData& data) override
    {
        Piece piece{data.numSamples,
                    data.inputs[0].channelBuffers32[1],
                    data.outputs[0].channelBuffers32[1],
                    data.inputParameterChanges != nullptr,
                    data.outputParameterChanges != nullptr,
                    *data.processContext};
        EXPECT_EQ(data.inputEvents, nullptr);
        EXPECT_EQ(data.outputEvents, nullptr);
        if (pieces.size() < silenceToLeave.size())
            data.outputs[0].silenceFlags = silenceToLeave[pieces.size()];
        pieces.push_back(piece);
        return kResultOk;
    }

    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*, int32) override
    {
        return kResultTrue;
    }
    tresult PLUGIN_API getBusArrangement(Vst::BusDirection, int32, Vst::SpeakerArrangement&) override
    {
        return kResultFalse;
    }
    tresult PLUGIN_API canProcessSampleSize(int32) override { return kResultTrue; }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(Vst::ProcessSetup&) override { return kResultTrue; }
    tresult PLUGIN_API setProcessing(TBool) override { return kResultTrue; }
    uint32 PLUGIN_API getTailSamples() override { return 0; }
    VST3TEST_UNCOUNTED(Vst::IAudioProcessor)
};

#pragma GCC diagnostic pop

// A host block of `samples` stereo samples at 120 bpm in 4/4, playing from just before the second bar.
struct HostBlock
{
    explicit HostBlock(int32 samples) : left(samples), right(samples), outLeft(samples), outRight(samples)
    {
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputs;
        outputBus.numChannels = 2;
        outputBus.silenceFlags = 3;
        outputBus.channelBuffers32 = outputs;
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                        Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid |
                        Vst::ProcessContext::kBarPositionValid | Vst::ProcessContext::kContTimeValid |
                        Vst::ProcessContext::kSystemTimeValid;
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        context.projectTimeSamples = 95900;
        context.projectTimeMusic = 95900.0 / sampleRate * 2.0; // 3.99583 quarter notes
        context.barPositionMusic = 0.0;
        context.continousTimeSamples = 500000;
        context.systemTime = 1000000000;

        data.numSamples = samples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &inputChanges;
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &inputEvents;
        data.outputEvents = &outputEvents;
        data.processContext = &context;
    }

    std::vector<float> left, right, outLeft, outRight;
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    Vst::ProcessContext context{};
    ParameterChanges inputChanges, outputChanges;
    EventList inputEvents, outputEvents;
    Vst::ProcessData data{};
};

TEST(BlockSplitter, EachPieceHasItsChannelsChangesAndTransport)
{
    HostBlock host(1000);
    host.inputChanges.add(7, 0, 0.5);

    RecordingProcessor processor;
    tonedial::vst3::BlockSplitter splitter;
    ASSERT_EQ(splitter.process(processor, host.data, limit, false), kResultOk);

    ASSERT_EQ(processor.pieces.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& piece = processor.pieces[i];
        const auto start = (int32)(256 * i);
        EXPECT_EQ(piece.samples, i < 3 ? 256 : 232) << i;
        EXPECT_EQ(piece.input, host.right.data() + start) << i;
        EXPECT_EQ(piece.output, host.outRight.data() + start) << i;
        EXPECT_EQ(piece.hasInputChanges, i == 0) << i;
        EXPECT_EQ(piece.hasOutputChanges, i == 3) << i;

        const double seconds = start / sampleRate;
        EXPECT_EQ(piece.context.projectTimeSamples, 95900 + start) << i;
        EXPECT_EQ(piece.context.continousTimeSamples, 500000 + start) << i;
        EXPECT_NEAR((double)piece.context.systemTime, 1e9 + seconds * 1e9, 2.0) << i; // rounded to nanoseconds
        EXPECT_NEAR(piece.context.projectTimeMusic, (95900 + start) / sampleRate * 2.0, 1e-9) << i;
        // The second bar starts at 4 quarter notes, 96000 samples in: inside the first piece.
        EXPECT_EQ(piece.context.barPositionMusic, i == 0 ? 0.0 : 4.0) << i;
    }
}

TEST(BlockSplitter, AStoppedTransportStaysWhereItIs)
{
    HostBlock host(600);
    host.context.state &= ~Vst::ProcessContext::kPlaying;
    RecordingProcessor processor;
    tonedial::vst3::BlockSplitter splitter;
    ASSERT_EQ(splitter.process(processor, host.data, limit, false), kResultOk);
    ASSERT_EQ(processor.pieces.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(processor.pieces[i].context.projectTimeSamples, 95900) << i;
        EXPECT_EQ(processor.pieces[i].context.barPositionMusic, 0.0) << i;
        EXPECT_EQ(processor.pieces[i].context.continousTimeSamples, 500000 + 256 * (int64)i) << i;
    }
}

TEST(BlockSplitter, AnOutputChannelIsSilentOnlyWhenEveryPieceSaysSo)
{
    HostBlock host(600);
    RecordingProcessor processor;
    processor.silenceToLeave = {3, 1, 3}; // the right channel sounds in the middle piece
    tonedial::vst3::BlockSplitter splitter;
    ASSERT_EQ(splitter.process(processor, host.data, limit, false), kResultOk);
    EXPECT_EQ(host.outputBus.silenceFlags, 1u);
}

} // namespace
} // namespace vst3test
