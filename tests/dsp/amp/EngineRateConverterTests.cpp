#include "dsp/amp/EngineRateConverter.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
constexpr double engineRate = 96000.0;
constexpr int hostBlock = 480;

struct Run
{
    std::vector<float> output;
    std::vector<int> engineLengths;
};

// Runs `seconds` of a sine through the converter with a callback that leaves the engine block alone
// (or adds `engineTone` at the engine rate, to see what comes back of it).
Run convert(double hostRate, double hz, double seconds, double engineToneHz = 0.0, float amplitude = 0.5f)
{
    EngineRateConverter converter;
    const int maximum = converter.prepare(hostBlock, hostRate, engineRate, 1);
    Run run;
    const auto total = static_cast<int>(hostRate * seconds) / hostBlock * hostBlock;
    std::vector<float> block(hostBlock);
    std::int64_t engineTime = 0;
    for (int start = 0; start < total; start += hostBlock)
    {
        for (int i = 0; i < hostBlock; ++i)
            block[static_cast<size_t>(i)] =
                hz > 0.0
                    ? amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * (start + i) / hostRate))
                    : 0.0f;
        float* channels[] = {block.data()};
        converter.process(juce::dsp::AudioBlock<float>(channels, 1, hostBlock),
                          [&](juce::dsp::AudioBlock<float> b)
                          {
                              const auto n = static_cast<int>(b.getNumSamples());
                              EXPECT_LE(n, maximum);
                              run.engineLengths.push_back(n);
                              if (engineToneHz > 0.0)
                                  for (int i = 0; i < n; ++i)
                                      b.getChannelPointer(0)[i] +=
                                          amplitude * static_cast<float>(
                                                          std::sin(2.0 * std::numbers::pi * engineToneHz *
                                                                   static_cast<double>(engineTime + i) / engineRate));
                              engineTime += n;
                          });
        run.output.insert(run.output.end(), block.begin(), block.end());
    }
    return run;
}

// Level of the last half of the signal against the sine's own, in dB.
double levelDb(const std::vector<float>& signal, float amplitude)
{
    double sum = 0.0;
    const auto start = signal.size() / 2;
    for (size_t i = start; i < signal.size(); ++i)
        sum += static_cast<double>(signal[i]) * signal[i];
    const double rms = std::sqrt(sum / static_cast<double>(signal.size() - start));
    return 20.0 * std::log10(rms / (amplitude / std::sqrt(2.0)));
}
} // namespace

TEST(EngineRateConverter, EngineBlocksFollowTheRateRatio)
{
    struct Case
    {
        double hostRate;
        int maximum;       // ceil(96000 x 480 / host rate)
        int outputHistory; // 10 - trunc(96000 / host rate x -4)
    };
    for (const auto& c : {Case{44100.0, 1045, 18}, Case{48000.0, 960, 18}, Case{88200.0, 523, 14},
                          Case{96000.0, 480, 10 + 4}, Case{192000.0, 240, 12}})
    {
        EngineRateConverter converter;
        EXPECT_EQ(converter.prepare(hostBlock, c.hostRate, engineRate, 1), c.maximum) << c.hostRate;
        if (c.hostRate == engineRate)
            continue;
        EXPECT_EQ(converter.getOutputHistory(), c.outputHistory) << c.hostRate;
        const auto run = convert(c.hostRate, 0.0, 1.0);
        long total = 0;
        for (const auto n : run.engineLengths)
        {
            EXPECT_GE(n, c.maximum - 8) << c.hostRate;
            total += n;
        }
        // Every host sample but the few kept back for the interpolator's look-ahead is converted.
        const double expected = static_cast<double>(run.output.size()) * engineRate / c.hostRate;
        EXPECT_NEAR(static_cast<double>(total), expected, 10.0) << c.hostRate;
    }

    const auto at48 = convert(48000.0, 0.0, 0.1);
    EXPECT_EQ(at48.engineLengths.front(), 952);
    for (size_t i = 1; i < at48.engineLengths.size(); ++i)
        EXPECT_EQ(at48.engineLengths[i], 960);
}

TEST(EngineRateConverter, AtTheEngineRateTheCallbackGetsTheHostBlockItself)
{
    EngineRateConverter converter;
    converter.prepare(hostBlock, engineRate, engineRate, 1);
    std::vector<float> block(hostBlock, 0.25f);
    float* channels[] = {block.data()};
    const float* seen = nullptr;
    converter.process(juce::dsp::AudioBlock<float>(channels, 1, hostBlock),
                      [&](juce::dsp::AudioBlock<float> b) { seen = b.getChannelPointer(0); });
    EXPECT_EQ(seen, block.data());
    EXPECT_EQ(block[0], 0.25f);
}

TEST(EngineRateConverter, EveryPhaseOfTheKernelSumsToOne)
{
    EngineRateConverter converter;
    converter.prepare(hostBlock, 48000.0, engineRate, 1);
    const auto& table = converter.getInterpolationTable();
    ASSERT_EQ(table.size(), static_cast<size_t>((EngineRateConverter::phases + 1) * EngineRateConverter::taps));
    for (int row = 0; row <= EngineRateConverter::phases; ++row)
    {
        double sum = 0.0;
        for (int k = 0; k < EngineRateConverter::taps; ++k)
            sum += table[static_cast<size_t>(row * EngineRateConverter::taps + k)];
        EXPECT_NEAR(sum, 1.0, 1e-6) << row;
    }
    EXPECT_EQ(table[3], 1.0f); // phase 0 is the sample itself
}

TEST(EngineRateConverter, PassesTheGuitarBandAtEveryHostRate)
{
    // Flat to a tenth of a decibel through the guitar's range, and within 1 dB up to 10 kHz, both
    // ways through the interpolator and the 21.6 kHz low-pass.
    for (const double hostRate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0})
    {
        for (const auto& [hz, toleranceDb] : {std::pair{100.0, 0.1}, {1000.0, 0.1}, {5000.0, 0.1}, {10000.0, 1.0}})
        {
            const auto run = convert(hostRate, hz, 0.5);
            EXPECT_NEAR(levelDb(run.output, 0.5f), 0.0, toleranceDb) << hz << " Hz at " << hostRate;
        }
    }
}

TEST(EngineRateConverter, KeepsWhatTheEngineMakesAboveTheHostBandFromAliasing)
{
    // A 30 kHz tone made at 96 kHz would fold to 18 kHz at a 48 kHz host (measured: -39 dB).
    const auto run = convert(48000.0, 0.0, 0.5, 30000.0);
    EXPECT_LT(levelDb(run.output, 0.5f), -30.0);
}

TEST(EngineRateConverter, ABlockLongerThanPreparedIsConvertedInPieces)
{
    EngineRateConverter converter;
    const int maximum = converter.prepare(hostBlock, 48000.0, engineRate, 1);
    std::vector<float> block(hostBlock * 3, 0.5f);
    float* channels[] = {block.data()};
    int calls = 0;
    converter.process(juce::dsp::AudioBlock<float>(channels, 1, block.size()),
                      [&](juce::dsp::AudioBlock<float> b)
                      {
                          ++calls;
                          EXPECT_LE(static_cast<int>(b.getNumSamples()), maximum);
                      });
    EXPECT_EQ(calls, 3);
    // A constant keeps its level (after the start-up lag).
    EXPECT_NEAR(block.back(), 0.5f, 1e-3f);
}
