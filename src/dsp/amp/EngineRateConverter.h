#pragma once
// EngineRateConverter: runs a callback at the networks' rate (96 kHz) on a host-rate block.
//
//   prepare(maximum host block, host rate, engine rate, channels) -> the largest engine block the
//       callback will see. Allocates; resets every buffer and filter.
//   process(block, callback)   converts the block up, calls callback(engine-rate block) to process
//       it in place, converts the result back into the block. At equal rates the callback gets the
//       block itself. A block longer than prepared runs in prepared-size pieces.
//
// The conversion is a fractional-delay interpolator: an 8-tap windowed sinc in 32 phases with linear
// interpolation between neighbouring phases, every phase summing to one. An 8th-order Butterworth
// low-pass at 0.49 x min(host rate, 44.1 kHz) takes away what would alias on the way to the lower of
// the two rates: after the callback when the host rate is lower, before the conversion when it is
// higher; in both cases designed for the rate it runs at. The output lags the input by
// (Hd - 4) engine-rate samples plus the low-pass's delay, Hd being getOutputHistory().
//
// Threads: prepare on the preparing thread, process on the audio thread (no allocation).
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <vector>

// A per-channel sample store whose index 0 holds the sample of stream time `baseTime`.
struct RateConverterBuffer
{
    std::vector<std::vector<float>> channels;
    int writeIndex = 0;
    std::int64_t baseTime = 0;
    int history = 0;

    void setSize(int size, int historyToKeep, int numChannels);
    // Appends n samples of each given channel (zeros for channels beyond numChannels), first moving
    // the last `history` samples to the front when they would not fit.
    void write(const float* const* data, int numChannels, int n) noexcept;
    void compact() noexcept;
};

class EngineRateConverter
{
public:
    static constexpr int taps = 8;
    static constexpr int phases = 32;

    int prepare(int maximumHostBlockSize, double hostRate, double engineRate, int numChannels);

    template <typename Callback>
    void process(juce::dsp::AudioBlock<float> block, Callback&& callback)
    {
        if (hostRate == engineRate)
        {
            callback(block);
            return;
        }
        const auto total = block.getNumSamples();
        const auto piece = static_cast<size_t>(maximumHostBlock);
        for (size_t start = 0; start < total; start += piece)
        {
            auto hostPiece = block.getSubBlock(start, std::min(piece, total - start));
            auto engineBlock = upConvert(hostPiece);
            callback(engineBlock);
            finishEngineBlock(engineBlock);
            downConvert(hostPiece);
            keepTimesSmall();
        }
    }

    int getOutputHistory() const noexcept { return output.history; }
    const std::vector<float>& getInterpolationTable() const noexcept { return table; }

private:
    void makeSincTable();
    void designLowPass(int numChannels);
    juce::dsp::AudioBlock<float> upConvert(juce::dsp::AudioBlock<float> hostBlock) noexcept;
    void finishEngineBlock(juce::dsp::AudioBlock<float> engineBlock) noexcept;
    void downConvert(juce::dsp::AudioBlock<float> hostBlock) noexcept;
    void keepTimesSmall() noexcept;
    void lowPass(juce::dsp::AudioBlock<float> block) noexcept;
    float evaluate(const std::vector<float>& samples, double position) const noexcept;

    RateConverterBuffer input, output;
    int maximumHostBlock = 0;
    int hostRate = 0;
    int engineRate = 0;
    int maximumEngineBlock = 0;
    std::vector<float> table;                 // (phases + 1) rows of `taps`
    static constexpr int lowPassSections = 4; // an 8th-order Butterworth in second-order sections
    // One channel's low-pass: the sections in transposed direct form II, the arithmetic of JUCE's
    // second-order IIR filter, run sample by sample through all sections in one pass so that the
    // four sections' recurrences overlap instead of each waiting on its own chain a block long.
    struct LowPassCascade
    {
        struct Section
        {
            float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
            float state1 = 0.0f, state2 = 0.0f;
        };
        std::array<Section, lowPassSections> sections;

        void process(float* samples, size_t n) noexcept;
        void reset() noexcept;
    };
    std::vector<LowPassCascade> stages;
    std::vector<float*> engineChannels;
    std::vector<const float*> hostChannels;
    int engineLength = 0;
    std::int64_t blockStartTime = 0;
};
