// No click when a setting changes under a held note. A click is broadband: a step or a kink in the
// waveform puts energy far above what the amp and cabinet make of a 110 Hz note. So the output is
// high-passed at 8 kHz (fourth-order Butterworth), and in the 300 ms after the switch its peak may not
// exceed twice (+6 dB) the larger peak that the same band has when either setting plays steadily.
// With TONEDIAL_STRESS_DUMP_FOLDER set, each case writes its three renders there as WAV files to plot.
#include "StressRig.h"

#include "processor/TonedialProcessorBase.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 128;
constexpr double switchSeconds = 1.0; // after the amp has settled on the note
constexpr double windowSeconds = 0.3; // longer than any fade of the plug-ins
constexpr double clickBandHz = 8000.0;
constexpr double allowedRise = 2.0;
// Below this fraction of the note's own peak a high band counts as silent: a click has to be audible.
constexpr double audibleFraction = 1e-3;

// One biquad section of a high-pass, from the bilinear-transform formulas of the audio EQ cookbook.
struct HighPassSection
{
    HighPassSection(double cutoffHz, double q)
    {
        const double w = juce::MathConstants<double>::twoPi * cutoffHz / rate, alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w), a0 = 1.0 + alpha;
        b0 = (1.0 + c) / 2.0 / a0;
        b1 = -(1.0 + c) / a0;
        b2 = b0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Peak of the click band over [from, from + length) of every channel.
double clickBandPeak(const juce::AudioBuffer<float>& b, int from, int length)
{
    double peak = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
    {
        // The Butterworth pair of Qs for four poles: 1 / (2 cos(pi/8)) and 1 / (2 cos(3 pi/8)).
        HighPassSection lowQ(clickBandHz, 0.5411961), highQ(clickBandHz, 1.3065630);
        for (int i = 0; i < from + length; ++i)
        {
            const double y = highQ.process(lowQ.process(b.getSample(ch, i)));
            if (i >= from)
                peak = std::max(peak, std::abs(y));
        }
    }
    return peak;
}

using Setter = std::function<void(TonedialProcessorBase&)>;
struct SwitchCase
{
    const char* name;
    size_t product; // index in stress::products()
    Setter before, after;
};

Setter parameter(const char* id, float value)
{
    return [=](TonedialProcessorBase& p) { stress::setParameter(p, id, value); };
}
Setter cabinet(CabChoice choice)
{
    return [=](TonedialProcessorBase& p) { p.requestCabChoice((int)choice); };
}

// Renders the held note, applying `before` at the start and `after` (when given) at the switch.
juce::AudioBuffer<float> play(const SwitchCase& c, bool switched)
{
    const int samples = (int)((switchSeconds + windowSeconds) * rate), switchAt = (int)(switchSeconds * rate);
    auto processor = stress::makePrepared(stress::products()[c.product], {1, 2}, rate, blockLength);
    c.before(*processor);
    auto buffer = stress::heldNote(2, samples, rate);
    const int lengths[] = {blockLength};
    stress::render(*processor, buffer, lengths,
                   [&](int start)
                   {
                       if (switched && start <= switchAt && switchAt < start + blockLength)
                           c.after(*processor);
                   });
    return buffer;
}

juce::AudioBuffer<float> playSteady(const SwitchCase& c)
{
    SwitchCase steady{c.name,
                      c.product,
                      [&](TonedialProcessorBase& p)
                      {
                          c.before(p);
                          c.after(p);
                      },
                      {}};
    return play(steady, false);
}

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class Switching : public ::testing::TestWithParam<SwitchCase>
{
};
} // namespace

TEST_P(Switching, ChangesWithoutAClick)
{
    const auto& c = GetParam();
    const int from = (int)(switchSeconds * rate), length = (int)(windowSeconds * rate);
    const auto switched = play(c, true);
    const auto before = play(c, false);
    const auto after = playSteady(c);
    ASSERT_TRUE(stress::allFinite(switched));

    const double notePeak = std::max(before.getMagnitude(from, length), after.getMagnitude(from, length));
    const double steadyBand = std::max(clickBandPeak(before, from, length), clickBandPeak(after, from, length));
    const double limit = std::max(allowedRise * steadyBand, audibleFraction * notePeak);
    const double switchedBand = clickBandPeak(switched, from, length);
    EXPECT_LE(switchedBand, limit) << "click band peak " << switchedBand << " after the switch, " << steadyBand
                                   << " when steady; the note's peak " << notePeak;
    if (const char* folder = std::getenv("TONEDIAL_STRESS_DUMP_FOLDER"))
        for (const auto& [suffix, b] :
             {std::pair{"switched", &switched}, std::pair{"before", &before}, std::pair{"after", &after}})
        {
            juce::WavAudioFormat wav;
            auto file = juce::File(folder).getChildFile(juce::String(c.name) + "-" + suffix + ".wav");
            file.deleteFile();
            std::unique_ptr<juce::AudioFormatWriter> w(
                wav.createWriterFor(new juce::FileOutputStream(file), rate, 2, 32, {}, 0));
            w->writeFromAudioSampleBuffer(*b, 0, b->getNumSamples());
        }
}

INSTANTIATE_TEST_SUITE_P(
    HeldNote, Switching,
    ::testing::Values(SwitchCase{"KelvorCabinetToAnother", 0, cabinet(CabChoice::cab1), cabinet(CabChoice::cab2)},
                      SwitchCase{"KelvorCabinetOff", 0, cabinet(CabChoice::cab1), cabinet(CabChoice::noCab)},
                      SwitchCase{"QlxCabinetToAnother", 1, cabinet(CabChoice::cab1), cabinet(CabChoice::cab3)},
                      SwitchCase{"KelvorReverbOff", 0, parameter("reverbOn", 1.0f), parameter("reverbOn", 0.0f)},
                      SwitchCase{"KelvorDelayOn", 0, parameter("Delay-On", 0.0f), parameter("Delay-On", 1.0f)},
                      SwitchCase{"KelvorPowerOff", 0, parameter("Bypass", 1.0f), parameter("Bypass", 0.0f)},
                      SwitchCase{"OstrelPowerOn", 2, parameter("Bypass", 0.0f), parameter("Bypass", 1.0f)},
                      SwitchCase{"QlxModeVoice", 1, parameter("mode", 0.0f), parameter("mode", 2.0f)},
                      SwitchCase{"OstrelChannelVoice", 2, parameter("Channel", 0.0f), parameter("Channel", 1.0f)}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });
