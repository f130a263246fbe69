/*
 * Checks a cabinet processor by what it plays: tiny WAV responses with known taps are built in
 * memory and handed to it, an impulse goes through processBlock, and the first output samples are
 * compared with those taps times the expected gain. A new response may start late, so the checks
 * after a switch poll, running audio until the expected taps appear or the attempts run out. The
 * switching test keeps one processor throughout, so each step depends on the state the steps
 * before it leave. The last test checks the trimming of silent edges directly on buffers.
 */
#include "dsp/cab/CabProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr double rate = 96000.0; // the responses' own rate: no resampling, so taps can be read off
constexpr int blockSize = 480;
constexpr float normalisedDelta = 0.125f; // the convolution normalises a response to this energy root
const float defaultTrim = std::pow(10.0f, 5.0f / 20.0f);

// Three small responses told apart by their second and fourth taps.
const std::vector<float> cabinet1Taps{1.0f};
const std::vector<float> cabinet2Taps{1.0f, 0.5f};
const std::vector<float> cabinet3Taps{1.0f, 0.0f, 0.0f, -1.0f};

juce::MemoryBlock makeWav(const std::vector<float>& taps)
{
    juce::MemoryBlock wav;
    {
        // The writer has to be destroyed before wav is returned: it owns the stream, and closing
        // that finishes the header and trims the block to the bytes written. The inner scope does
        // this.
        juce::WavAudioFormat format;
        // At 32 bits JUCE writes floating-point WAV data, so taps such as 0.5 and -1 are stored
        // exactly.
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(new juce::MemoryOutputStream(wav, false), rate, 1, 32, {}, 0));
        juce::AudioBuffer<float> buffer(1, static_cast<int>(taps.size()));
        buffer.copyFrom(0, 0, taps.data(), static_cast<int>(taps.size()));
        writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
    }
    return wav;
}

// Owns the WAV bytes that make passes by pointer. The tests declare it before their processor, so
// it is destroyed after the processor.
struct Cabinets
{
    juce::MemoryBlock wav1 = makeWav(cabinet1Taps), wav2 = makeWav(cabinet2Taps), wav3 = makeWav(cabinet3Taps);

    std::unique_ptr<CabProcessor> make(bool builtInsManually = false)
    {
        return std::make_unique<CabProcessor>(wav1.getData(), static_cast<int>(wav1.getSize()), rate, wav2.getData(),
                                              static_cast<int>(wav2.getSize()), rate, wav3.getData(),
                                              static_cast<int>(wav3.getSize()), rate, builtInsManually, false);
    }
};

// Plays out any crossfade, then an impulse; the first taps of each channel, scaled to the first.
std::vector<std::vector<float>> impulseResponse(CabProcessor& cab, int channels = 2)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(channels, blockSize);
    // Twelve silent blocks are 5760 samples, 60 ms at 96 kHz. They also flush the tail of the
    // previous impulse, which would otherwise add to the taps read below.
    for (int b = 0; b < 12; ++b)
    {
        buffer.clear();
        cab.processBlock(buffer, midi);
    }
    buffer.clear();
    for (int c = 0; c < channels; ++c)
        buffer.setSample(c, 0, 1.0f);
    cab.processBlock(buffer, midi);
    std::vector<std::vector<float>> taps(static_cast<size_t>(channels));
    // Four samples cover the longest cabinet response.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 4; ++i)
            taps[static_cast<size_t>(c)].push_back(buffer.getSample(c, i));
    return taps;
}

bool shows(const std::vector<float>& taps, const std::vector<float>& expected, float scale)
{
    for (size_t i = 0; i < taps.size(); ++i)
    {
        // Taps past the end of the expected list must be zero; otherwise cabinet 2, which only
        // adds a second tap, could pass for cabinet 1.
        const float want = i < expected.size() ? expected[i] : 0.0f;
        // The tolerance is an absolute 1e-3 up to a scale of 1 and grows in proportion above it.
        if (std::abs(taps[i] - want * scale) > 1e-3f * std::max(1.0f, std::abs(scale)))
            return false;
    }
    return true;
}

// The convolution builds a new response on its own thread; wait for it to play.
bool waitUntil(CabProcessor& cab, const std::function<bool(const std::vector<std::vector<float>>&)>& done)
{
    // Each attempt pushes 13 blocks through, so a crossfade advances while waiting. The sleeps add
    // up to at least a second before the wait fails instead of hanging.
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (done(impulseResponse(cab)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool playsCabinet(CabProcessor& cab, const std::vector<float>& taps, float energyRoot)
{
    // energyRoot is the root of the taps' summed squares. For cabinet 2 the scale is 0.125 / 1.118
    // * 1.778 = 0.199, so the output should start 0.199, 0.099. This holds only while the trim is
    // at its default of 5 dB.
    const float scale = normalisedDelta / energyRoot * defaultTrim;
    return waitUntil(cab, [&](const auto& both) { return shows(both[0], taps, scale) && shows(both[1], taps, scale); });
}

const float root2 = std::sqrt(1.0f + 0.25f);
const float root3 = std::sqrt(2.0f);
} // namespace

TEST(CabProcessor, TrimAndRateGains)
{
    Cabinets cabinets;
    auto cab = cabinets.make();
    EXPECT_NEAR(cab->getTrimGain(), 1.778279f, 1e-6f);
    // The gain must follow the state property even when setTrim is not called, and -100 dB must
    // give exactly 0, not the 0.00001 of the plain formula.
    cab->getState().setProperty("convolutionOut", -100.0f, nullptr);
    EXPECT_EQ(cab->getTrimGain(), 0.0f);
    cab->setTrim(-6.0f);
    EXPECT_NEAR(cab->getTrimGain(), std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
    EXPECT_EQ(static_cast<float>(cab->getState()["convolutionOut"]), -6.0f);

    // The expected gain is sqrt(96000 / host rate): sqrt(2) at 48000 and sqrt(2.1769) = 1.4754 at
    // 44100.
    for (const auto& [hostRate, gain] : {std::pair{48000.0, 1.414214f}, {44100.0, 1.475422f}, {96000.0, 1.0f}})
    {
        cab->prepareToPlay(hostRate, blockSize);
        EXPECT_NEAR(cab->getRateGain(), gain, 1e-6f) << hostRate;
    }
    // With builtInsManually set, the gain at 48000 stays 1 instead of 1.414.
    auto manual = cabinets.make(true);
    manual->prepareToPlay(48000.0, blockSize);
    EXPECT_EQ(manual->getRateGain(), 1.0f);
}

TEST(CabProcessor, SwitchesCabinetsBypassesForNoneAndKeepsPlayingWithoutACustomResponse)
{
    Cabinets cabinets;
    auto cab = cabinets.make();
    cab->setSelectedIR(CabProcessor::cabinet1, true);
    cab->prepareToPlay(rate, blockSize);
    EXPECT_TRUE(playsCabinet(*cab, cabinet1Taps, 1.0f));

    cab->setSelectedIR(CabProcessor::cabinet2, false);
    cab->refillStagedImpulseResponses();
    EXPECT_TRUE(playsCabinet(*cab, cabinet2Taps, root2));

    cab->setSelectedIR(CabProcessor::noCabinet, false);
    EXPECT_TRUE(cab->isBypassOn());
    // Bypass passes the impulse at unity, with neither the 0.125 normalisation nor the trim.
    EXPECT_TRUE(waitUntil(*cab, [](const auto& both) { return shows(both[0], {1.0f}, 1.0f); }));

    cab->setSelectedIR(CabProcessor::cabinet3, false);
    EXPECT_FALSE(cab->isBypassOn());
    EXPECT_TRUE(playsCabinet(*cab, cabinet3Taps, root3));

    // No custom response yet: the last cabinet stays.
    const int loads = cab->getLoadCount();
    cab->setSelectedIR(CabProcessor::custom, false);
    EXPECT_TRUE(playsCabinet(*cab, cabinet3Taps, root3));
    // Reloading cabinet 3 would sound the same, so the unchanged count is what shows that nothing
    // was loaded.
    EXPECT_EQ(cab->getLoadCount(), loads);

    // A two-channel custom response plays its first channel on both.
    juce::AudioBuffer<float> custom(2, 3);
    custom.clear();
    custom.setSample(0, 0, 1.0f);
    custom.setSample(0, 2, 0.25f);
    // If the right side used this channel, its output would start 0, 1 instead of 1, 0, 0.25.
    custom.setSample(1, 1, 1.0f);
    // The custom slot is still selected from above, so handing over the response is enough to make
    // it play.
    cab->setExternalImpulseResponse(custom, rate);
    EXPECT_TRUE(playsCabinet(*cab, {1.0f, 0.0f, 0.25f}, std::sqrt(1.0f + 0.0625f)));

    // Back to a cabinet already played once: its copy was restaged.
    cab->refillStagedImpulseResponses();
    cab->setSelectedIR(CabProcessor::cabinet1, false);
    EXPECT_TRUE(playsCabinet(*cab, cabinet1Taps, 1.0f));
}

TEST(CabProcessor, AMonoBlockUsesTheFirstConvolverAndABadSampleDoesNotStay)
{
    Cabinets cabinets;
    auto cab = cabinets.make();
    cab->setSelectedIR(CabProcessor::cabinet2, true);
    cab->prepareToPlay(rate, blockSize);
    const float scale = normalisedDelta / root2 * defaultTrim;
    // There is no polling here: a cabinet selected before prepareToPlay must be heard on the first
    // pass.
    EXPECT_TRUE(shows(impulseResponse(*cab, 1)[0], cabinet2Taps, scale));

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> poisoned(2, blockSize);
    poisoned.clear();
    // One channel gets a NaN and the other an infinity, and the very block that receives them must
    // already come out finite.
    poisoned.setSample(0, 3, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample(1, 7, std::numeric_limits<float>::infinity());
    cab->processBlock(poisoned, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE(std::isfinite(poisoned.getSample(c, i)));
    EXPECT_TRUE(playsCabinet(*cab, cabinet2Taps, root2));
}

TEST(ImpulseResponseTrim, CutsQuietEdgesAndLeavesOneSilentFrameOfSilence)
{
    juce::AudioBuffer<float> ir(2, 10);
    ir.clear();
    ir.setSample(0, 3, 0.5f);
    ir.setSample(1, 6, -0.2f);
    ir.setSample(1, 1, 5.0e-5f); // below 10^-4
    const auto trimmed = trimImpulseResponse(ir);
    // The kept range spans both channels: from frame 3 on the left to frame 6 on the right, 6 - 3
    // + 1 = 4 frames. The faint sample at frame 1 does not move the start.
    ASSERT_EQ(trimmed.getNumSamples(), 4);
    EXPECT_EQ(trimmed.getSample(0, 0), 0.5f);
    EXPECT_EQ(trimmed.getSample(1, 3), -0.2f);

    juce::AudioBuffer<float> quiet(2, 10);
    quiet.clear();
    quiet.setSample(0, 4, 9.0e-5f);
    const auto silent = trimImpulseResponse(quiet);
    EXPECT_EQ(silent.getNumChannels(), 2);
    EXPECT_EQ(silent.getNumSamples(), 1);
    // The frame that is left is zeroed, not a copy of the 9.0e-5 sample; this magnitude covers
    // both channels.
    EXPECT_EQ(silent.getMagnitude(0, 1), 0.0f);
}
