/*
 * Measures the state variable filter's gain from its impulse response and compares it with a
 * separately computed analog formula, so an error in either shows up as a difference in dB.
 * Further tests pin the prewarped coefficient to the last bit, feed noise through cutoffs that the
 * sample rate cannot hold, and run the model equaliser with flat stages. Filters are prepared
 * before the cutoff is set, because the coefficient depends on the rate.
 */
#include "dsp/amp/AmpModelEq.h"
#include "dsp/amp/StateVariableFilter.h"

#include <gtest/gtest.h>

#include <complex>
#include <numbers>

namespace
{
using Response = StateVariableFilter::Response;
constexpr double sampleRate = 48000.0;
// About 0.68 s. The response has to die away within it, or the lost tail would distort the
// measured gain.
constexpr int impulseLength = 1 << 15;

// The digital response at f, from the filter's impulse response.
double measuredGainDb(StateVariableFilter& filter, double hz)
{
    std::vector<float> impulse(impulseLength, 0.0f);
    impulse[0] = 1.0f;
    float* channels[] = {impulse.data()};
    // The caller reuses one filter for seven frequencies, so the state left by the last run has to
    // go first.
    filter.reset();
    filter.process(juce::dsp::AudioBlock<float>(channels, 1, impulse.size()));
    std::complex<double> sum = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    for (int n = 0; n < impulseLength; ++n)
        sum += static_cast<double>(impulse[static_cast<size_t>(n)]) * std::polar(1.0, -w * n);
    return 20.0 * std::log10(std::abs(sum));
}

// The analog prototype that the trapezoidal filter matches at the prewarped frequency:
// s = j tan(pi f / fs) / tan(pi fc / fs), A = 10^(dB / 40).
double analyticGainDb(Response response, double cutoff, double q, double gainDb, double hz)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double k = 1.0 / q;
    double omega = std::tan(std::numbers::pi * hz / sampleRate) / std::tan(std::numbers::pi * cutoff / sampleRate);
    // Puts the cutoff at the shelf's midpoint: there the response equals A, half the gain in dB,
    // so a 6 dB shelf reads 3 dB at its cutoff.
    if (response == Response::lowShelf)
        omega *= std::sqrt(a);
    if (response == Response::highShelf)
        omega /= std::sqrt(a);
    const std::complex<double> s(0.0, omega);
    const auto denominator = s * s + k * s + 1.0;
    std::complex<double> numerator;
    switch (response)
    {
    case Response::highPass:
        numerator = s * s;
        break;
    case Response::lowShelf:
        numerator = s * s + k * a * s + a * a;
        break;
    case Response::highShelf:
        numerator = a * a * s * s + k * a * s + 1.0;
        break;
    case Response::bell:
        // Returns its own ratio because the bell's denominator differs from the shared one. At the
        // cutoff s * s + 1 vanishes, and k * A over k / A leaves A squared, the full gain.
        return 20.0 * std::log10(std::abs((s * s + k * a * s + 1.0) / (s * s + (k / a) * s + 1.0)));
    }
    return 20.0 * std::log10(std::abs(numerator / denominator));
}

void setResponse(StateVariableFilter& filter, Response response, float gainDb)
{
    // Amplitude takes dB / 20, where A above takes dB / 40: 6 dB is a gain of about 2.0 but an A
    // of 1.41.
    const float gain = std::pow(10.0f, gainDb / 20.0f);
    switch (response)
    {
    case Response::highPass:
        filter.setGain(gain);
        break;
    case Response::lowShelf:
        filter.setLowShelfGain(gain);
        break;
    case Response::highShelf:
        filter.setHighShelfGain(gain);
        break;
    case Response::bell:
        filter.setBellGain(gain);
        break;
    }
}
} // namespace

TEST(StateVariableFilter, ResponsesMatchTheAnalyticFormulas)
{
    struct Case
    {
        Response response;
        float cutoff, q, gainDb;
    };
    const Case cases[] = {{Response::highPass, 100.0f, 0.70710677f, 0.0f}, {Response::highPass, 2000.0f, 2.0f, 0.0f},
                          {Response::lowShelf, 300.0f, 0.7f, 6.0f},        {Response::lowShelf, 800.0f, 0.4f, -9.0f},
                          {Response::highShelf, 4000.0f, 0.7f, -6.0f},     {Response::highShelf, 1500.0f, 1.0f, 4.5f},
                          {Response::bell, 1000.0f, 2.0f, 8.0f},           {Response::bell, 250.0f, 0.5f, -12.0f}};
    for (const auto& c : cases)
    {
        StateVariableFilter filter;
        filter.prepare(sampleRate, 1);
        setResponse(filter, c.response, c.gainDb);
        filter.setCutoff(c.cutoff);
        filter.setQ(c.q);
        for (const double hz : {30.0, 150.0, 700.0, 1000.0, 3000.0, 9000.0, 18000.0})
            EXPECT_NEAR(measuredGainDb(filter, hz), analyticGainDb(c.response, c.cutoff, c.q, c.gainDb, hz), 0.02)
                << "response " << static_cast<int>(c.response) << " at " << c.cutoff << " Hz, measured at " << hz;
    }
}

TEST(StateVariableFilter, PrewarpsTheCutoffInSinglePrecision)
{
    StateVariableFilter filter;
    filter.prepare(sampleRate, 1);
    filter.setCutoff(5.0f);
    // Compared for exact equality, so the product, the division and the tangent have to stay in
    // float and in this order; a step in double could change the last bit.
    EXPECT_EQ(filter.getG(), std::tan(5.0f * 3.1415927f / 48000.0f));
}

TEST(StateVariableFilter, ABandOutsideTheRateStaysStableAndKeepsItsSetting)
{
    // Plain prewarping breaks down here: tan(pi fc / fs) is 0 at 0 Hz, has its pole at 24 kHz, is
    // about -2.41 at 30 kHz and returns to 0 at 96 kHz.
    for (const float cutoff : {0.0f, 24000.0f, 30000.0f, 96000.0f})
    {
        for (const auto response : {Response::highPass, Response::lowShelf, Response::highShelf, Response::bell})
        {
            StateVariableFilter filter;
            filter.prepare(sampleRate, 1);
            setResponse(filter, response, 6.0f);
            filter.setCutoff(cutoff);
            EXPECT_EQ(filter.getCutoff(), cutoff);
            std::vector<float> noise(48000);
            juce::Random random(1);
            for (auto& x : noise)
                x = random.nextFloat() * 2.0f - 1.0f;
            float* channels[] = {noise.data()};
            filter.process(juce::dsp::AudioBlock<float>(channels, 1, noise.size()));
            const auto peak = *std::max_element(noise.begin(), noise.end(),
                                                [](float l, float r) { return std::abs(l) < std::abs(r); });
            // `peak` keeps its sign, hence the second abs. 6 dB doubles noise that lies within 1,
            // so a limit of 10 leaves room for overshoot and still catches a filter that runs
            // away.
            EXPECT_LT(std::abs(peak), 10.0f) << "cutoff " << cutoff << " response " << static_cast<int>(response);
        }
    }
}

TEST(AmpModelEq, ZeroDecibelStagesPassTheSignalUnchanged)
{
    AmpModelEqSettings settings;
    settings.on = true;
    settings.lowShelfHz = 200.0f;
    settings.lowShelfQ = 0.7f;
    settings.highShelfHz = 5000.0f;
    settings.highShelfQ = 0.7f;
    settings.bellHz = 1000.0f;
    settings.bellQ = 1.0f;
    AmpModelEq eq;
    eq.configure(settings); // high-pass cutoff 0: that stage is skipped
    eq.prepare(sampleRate);
    std::vector<float> signal(4800);
    // The 0.3 offset tests DC, where a low shelf acts in full, and 0.05 radians a sample is about
    // 382 Hz, between the low shelf and the bell.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin(0.05f * static_cast<float>(i)) + 0.3f;
    auto processed = signal;
    float* channels[] = {processed.data()};
    eq.process(juce::dsp::AudioBlock<float>(channels, 1, processed.size()));
    for (size_t i = 0; i < signal.size(); ++i)
        ASSERT_NEAR(processed[i], signal[i], 1e-5f) << i;
}
