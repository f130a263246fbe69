/*
 * Tests the whole reverb processor with a host's level and size parameters and the stored Kelvor
 * defaults. KelvorReverb builds both parameters, wires the reverb to them and loads the defaults;
 * from then on the size sets room length and RT20 between bounds kept in the range tree. Sound
 * tests call prepareToPlay and then render(), which carries the reverb's memory from one call to
 * the next, and measure the output for decay, fades, level or delay. State tests go through
 * getStateInformation and setStateInformation, partly with hand-written XML, and compare
 * parameters.
 */
#include "dsp/reverb/VTorReverb.h"
#include "dsp/reverb/VTorReverbEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace
{
using Reverb = tw::VTorReverb<1>;
using Dev = Reverb::Developer;

constexpr double rate = 48000.0;
constexpr int blockSize = 480;

// Kelvor's defaults, read from the resource the product embeds.
std::string kelvorDefaults()
{
    // Binary mode hands over the bytes as stored. A file that can't be opened gives an empty
    // string and no error here, so the failure would show later, in the values the tests expect.
    const auto file = juce::File(TONEDIAL_RESOURCES_DIR).getChildFile("kelvor/Reverb.xml");
    std::ifstream in(file.getFullPathName().toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The host's level and size controls, as Kelvor makes them, and a reverb wired to them.
struct KelvorReverb
{
    // The size already has its value when the defaults are loaded, so room and RT20 follow from
    // that size and the loaded bounds, not from the room and RT20 stored in the file.
    explicit KelvorReverb(float sizePercent = 35.0f, float levelPercent = 35.0f)
        : level({"reverb", 1}, "Reverb Level", {0.0f, 100.0f, 1.0f}, levelPercent),
          size({"reverbSize", 1}, "Reverb Size", {0.0f, 100.0f, 1.0f}, sizePercent),
          reverb(Reverb::UserParameters{&level, &size, nullptr, nullptr})
    {
        const auto defaults = kelvorDefaults();
        reverb.setStateInformation(defaults.data(), static_cast<int>(defaults.size()));
    }

    // Calls the parameter's listeners on the calling thread, which one test uses to play
    // automation from an audio thread.
    void setSize(float percent) { size.setValueNotifyingHost(size.convertTo0to1(percent)); }
    // The value the size control arrived at, after snapping to the parameter's step.
    float room() const { return reverb.getDeveloperParameter(Dev::roomMs).get(); }
    float rt20() const { return reverb.getDeveloperParameter(Dev::rt20).get(); }

    // Runs `input` (both channels) through in blocks; returns the left output.
    std::vector<float> render(const std::vector<float>& input, int channels = 2)
    {
        // Input of any length is accepted: the last block is cut to what is left. At 44.1 kHz, 4 s
        // are 176400 samples, or 367 blocks of 480 and one of 240. Only channel 0 is returned.
        std::vector<float> out;
        out.reserve(input.size());
        juce::AudioBuffer<float> buffer(channels, blockSize);
        juce::MidiBuffer midi;
        for (std::size_t start = 0; start < input.size(); start += blockSize)
        {
            const auto n = static_cast<int>(std::min<std::size_t>(blockSize, input.size() - start));
            // Old content is neither kept nor cleared because the copy below overwrites it; the
            // last flag reuses the memory, which was allocated for a full block.
            buffer.setSize(channels, n, false, false, true);
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom(c, 0, input.data() + start, n);
            reverb.processBlock(buffer, midi);
            out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + n);
        }
        return out;
    }

    // Has to stay first among the members: it is then built before the parameters and the reverb
    // and destroyed after them. It also makes the thread that builds it JUCE's message thread.
    juce::ScopedJuceInitialiser_GUI gui;
    // The reverb holds pointers to these two, so they must outlive it and stay declared before it.
    juce::AudioParameterFloat level, size;
    Reverb reverb;
};

// The length must be at least 1, since sample 0 is written without a check.
std::vector<float> impulse(std::size_t length)
{
    std::vector<float> x(length, 0.0f);
    x[0] = 1.0f;
    return x;
}

std::vector<float> noise(std::size_t length, float amplitude = 0.5f)
{
    // The fixed seed makes two calls with the same length return the same signal, so two reverbs
    // can be compared on equal input.
    juce::Random random(7);
    std::vector<float> x(length);
    for (auto& v : x)
        v = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return x;
}

// Decay time to -60 dB from the backward-integrated energy of an impulse response, fitted between
// -20 and -50 dB (past the onset and the quicker damping of the band edges).
double measuredRt60(const std::vector<float>& response, double sampleRate = rate)
{
    std::vector<double> energy(response.size());
    double sum = 0.0;
    // Summed from the end, so energy[i] is what is still to come from sample i on. It never rises
    // with i, which gives each level one clear crossing even where the response itself swings up
    // and down.
    for (std::size_t i = response.size(); i-- > 0;)
        energy[i] = (sum += double(response[i]) * response[i]);
    const auto crossing = [&](double db)
    {
        // These are energies, hence db / 10 and not db / 20.
        const double level = energy[0] * std::pow(10.0, db / 10.0);
        std::size_t i = 0;
        while (i < energy.size() && energy[i] > level)
            ++i;
        return static_cast<double>(i) / sampleRate;
    };
    return (crossing(-50.0) - crossing(-20.0)) * 60.0 / 30.0;
}

// Covers samples from up to but not including to; the range must not be empty because its length
// is the divisor.
double rmsOf(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (auto i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(to - from));
}

struct SizeCase
{
    float sizePercent;
    float roomMs;
    float rt20Seconds;
};

// Google Test runs the cases below under the prefix "KelvorBounds/", so the plain tests that share
// this suite name stay apart from them.
class ReverbSizeControl : public testing::TestWithParam<SizeCase>
{
};

// Kelvor's bounds: room 17..144 ms, RT20 0.19..2.58 s, snapped to whole ms and to 0.01 s.
TEST_P(ReverbSizeControl, SizeSpreadsRoomAndRt20OverTheStoredBounds)
{
    const auto& c = GetParam();
    KelvorReverb k(c.sizePercent);
    EXPECT_FLOAT_EQ(k.room(), c.roomMs);
    EXPECT_NEAR(k.rt20(), c.rt20Seconds, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P(KelvorBounds, ReverbSizeControl,
                         testing::Values(SizeCase{0.0f, 17.0f, 0.19f}, SizeCase{35.0f, 61.0f, 1.03f},
                                         SizeCase{100.0f, 144.0f, 2.58f}));

TEST(ReverbSizeControl, BoundsFromTheEditorOrAStateReapplyTheSize)
{
    KelvorReverb k(100.0f);
    auto& ranges = k.reverb.getRangeTree();
    ranges.setProperty("reverbRt20_max", 1.5, nullptr);
    // The size has not moved: writing a bound must be enough to work out the values again. At size
    // 100 the result is the upper bound itself.
    EXPECT_NEAR(k.rt20(), 1.5f, 1.0e-6);

    // Bounds the wrong way round run the control backwards.
    ranges.setProperty("reverbRoomMs_min", 150.0, nullptr);
    // At size 100 the room follows the "max" bound even when it is the smaller one; at size 0 it
    // follows "min". The bounds are not sorted.
    ranges.setProperty("reverbRoomMs_max", 20.0, nullptr);
    EXPECT_FLOAT_EQ(k.room(), 20.0f);
    k.setSize(0.0f);
    EXPECT_FLOAT_EQ(k.room(), 150.0f);
}

TEST(ReverbSizeControl, UpperThumbOfTheEditorMovesRt20)
{
    KelvorReverb k(100.0f);
    Reverb::VTorReverbEditor editor(k.reverb);
    // No message loop runs between this call and the checks, so both the parameter and the stored
    // bound have to follow directly.
    editor.getRt20RangeSlider().setMaxValue(2.0);
    EXPECT_NEAR(k.rt20(), 2.0f, 1.0e-6);
    EXPECT_NEAR(static_cast<double>(k.reverb.getRangeTree()["reverbRt20_max"]), 2.0, 1.0e-6);
}

// A meta parameter tells the host that moving it may change other parameters. The size from
// KelvorReverb is a plain AudioParameterFloat, which reports false.
TEST(ReverbSizeControl, OnlyASizeTheModuleMadeIsAMetaParameter)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Reverb own;
    EXPECT_TRUE(own.getSizeParameter().isMetaParameter());
    KelvorReverb k;
    EXPECT_FALSE(k.reverb.getSizeParameter().isMetaParameter());
}

TEST(ReverbSizeControl, AutomationOffTheMessageThreadChangesValuesButCallsNoListener)
{
    KelvorReverb k(0.0f);
    // The counter is atomic because a wrong call would come from the second thread.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override { ++calls; }
        void parameterGestureChanged(int, bool) override {}
        std::atomic<int> calls{0};
    } counter;
    auto& room = k.reverb.getDeveloperParameter(Dev::roomMs);
    room.addListener(&counter);

    // Joined before anything is read, so the check sees the finished change and the two threads
    // never touch the reverb at the same time.
    std::thread audio([&] { k.setSize(100.0f); });
    audio.join();
    EXPECT_FLOAT_EQ(k.room(), 144.0f);
    EXPECT_EQ(counter.calls.load(), 0);

    k.reverb.announceSizeControl(); // what the message thread's timer does
    // One call for the room, although its value had changed before: the announcement was put off,
    // not lost.
    EXPECT_EQ(counter.calls.load(), 1);
    // The counter is destroyed before k, so it must leave the listener list first or the parameter
    // would keep a dangling pointer.
    room.removeListener(&counter);
}

TEST(ReverbDecay, MeasuredDecayTimeFollowsSize)
{
    // Expected: RT60 = 3 x RT20 for the sizes' RT20 (0.19, 1.03 and 2.58 s). The shelves in the loop
    // damp the band edges a little quicker than the middle, so the broadband decay comes out shorter;
    // within 15 % of the design and rising with size.
    double previous = 0.0;
    // The RT20 figures repeat those of the size cases above; a change to the stored bounds needs
    // both lists updated.
    for (const auto& [size, rt20] : {std::pair{0.0f, 0.19}, {35.0f, 1.03}, {100.0f, 2.58}})
    {
        KelvorReverb k(size, 100.0f);
        k.reverb.prepareToPlay(rate, blockSize);
        // Four times RT20 holds about 80 dB of decay at the designed rate, so the cut end of the
        // response lies well below the -50 dB crossing.
        const auto response = k.render(impulse(static_cast<std::size_t>(rate * rt20 * 4.0)));
        const double rt60 = measuredRt60(response);
        // For size 35 the design is 3.09 s, and 0.46 s either way is allowed.
        EXPECT_NEAR(rt60, 3.0 * rt20, 0.15 * 3.0 * rt20) << "size " << size;
        EXPECT_GT(rt60, previous);
        previous = rt60;
    }
}

TEST(ReverbDecay, DecayTimeHoldsAtOtherSampleRates)
{
    for (const double sampleRate : {44100.0, 96000.0})
    {
        KelvorReverb k(35.0f, 100.0f); // RT20 1.03 s
        k.reverb.prepareToPlay(sampleRate, blockSize);
        const auto response = k.render(impulse(static_cast<std::size_t>(sampleRate * 4.0)));
        // The rate has to be passed on: with the default of 48000, a response made at 96 kHz would
        // seem to last twice as long.
        EXPECT_NEAR(measuredRt60(response, sampleRate), 3.0 * 1.03, 0.15 * 3.0 * 1.03) << sampleRate;
    }
}

TEST(ReverbDecay, TailFadesToTrueSilence)
{
    KelvorReverb k(0.0f, 100.0f);
    k.reverb.prepareToPlay(rate, blockSize);
    const auto response = k.render(impulse(static_cast<std::size_t>(rate * 4.0)));
    // An RT20 of 0.19 s falls under -150 dB within about 1.5 s; the tail must then be exact zeros.
    const auto lastSound = std::find_if(response.rbegin(), response.rend(), [](float x) { return x != 0.0f; });
    // The distance from rend() is the index of the last non-zero sample plus one: if that index is
    // 71999, the result is 1.5 s. A fully silent response gives 0 and fails the lower limit below.
    const auto silentFrom = static_cast<double>(response.rend() - lastSound) / rate;
    EXPECT_LT(silentFrom, 2.5);
    EXPECT_GT(silentFrom, 0.5);
}

TEST(ReverbBypass, FadesToSilenceInATenthOfASecondAndForgetsItsTail)
{
    KelvorReverb k(100.0f, 100.0f);
    k.reverb.prepareToPlay(rate, blockSize);
    // One second of noise at the largest size fills the reverb, so there is a long tail to fade
    // and to forget.
    k.render(noise(static_cast<std::size_t>(rate)));
    k.reverb.getBypassParameter()->setValueNotifyingHost(1.0f);
    // Noise goes on during the fade, so the zeros after a tenth of a second show that the input is
    // shut out as well as the tail.
    const auto fade = k.render(noise(static_cast<std::size_t>(rate * 0.2)));
    const auto tenth = static_cast<std::size_t>(rate * 0.1);
    // Reads samples 1920 to 2399, the last 10 ms before the middle of the fade. An instant cut
    // would fail here.
    EXPECT_GT(rmsOf(fade, tenth / 2 - 480, tenth / 2), 1.0e-4); // still sounding half way
    for (auto i = tenth; i < fade.size(); ++i)
        ASSERT_EQ(fade[i], 0.0f) << "at sample " << i;

    // Switched on again, no old tail comes back.
    k.reverb.getBypassParameter()->setValueNotifyingHost(0.0f);
    // Fed with silence, so whatever sounds now could only be left from before the bypass.
    const auto after = k.render(std::vector<float>(static_cast<std::size_t>(rate * 0.5), 0.0f));
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], 0.0f) << "at sample " << i;
}

TEST(ReverbLevel, WetGainFollowsTheLevelCurve)
{
    // Same impulse at level 100 and 35: the outputs differ by 0.35^0.8 (slope 0.8, skew 1).
    KelvorReverb full(35.0f, 100.0f), third(35.0f, 35.0f), none(35.0f, 0.0f);
    // The size is 35 in all three, so the outputs differ by the level alone.
    for (auto* k : {&full, &third, &none})
        k->reverb.prepareToPlay(rate, blockSize);
    const auto input = impulse(static_cast<std::size_t>(rate * 0.5));
    const auto a = full.render(input);
    const auto b = third.render(input);
    const auto c = none.render(input);
    // About 0.432.
    const float expected = std::pow(0.35f, 0.8f);
    // A step of 97 shares no factor with the block length of 480, so the samples checked fall at
    // changing places within the blocks.
    for (std::size_t i = 0; i < a.size(); i += 97)
    {
        // The absolute part covers samples near zero, the relative part the rounding of larger
        // ones.
        ASSERT_NEAR(b[i], a[i] * expected, 1.0e-6f + 1.0e-4f * std::abs(a[i]));
        ASSERT_EQ(c[i], 0.0f);
    }
}

TEST(ReverbChannels, MonoOutputIsTheLeftWetSignalOneDecibelDown)
{
    KelvorReverb stereo(35.0f, 100.0f), mono(35.0f, 100.0f);
    stereo.reverb.prepareToPlay(rate, blockSize);
    // The channel layout is set before prepareToPlay, so the reverb is prepared for one output.
    mono.reverb.setPlayConfigDetails(1, 1, rate, blockSize);
    mono.reverb.prepareToPlay(rate, blockSize);
    const auto input = noise(static_cast<std::size_t>(rate * 0.3));
    const auto a = stereo.render(input, 2);
    const auto b = mono.render(input, 1);
    // About 0.891.
    const float trim = std::pow(10.0f, -1.0f / 20.0f);
    for (std::size_t i = 0; i < a.size(); i += 53)
        ASSERT_NEAR(b[i], a[i] * trim, 1.0e-6f + 1.0e-4f * std::abs(a[i]));
}

TEST(ReverbPreDelay, DelaysTheWholeResponseAndStopsAtFiftyMilliseconds)
{
    const auto firstSound = [](float preDelayMs)
    {
        KelvorReverb k(35.0f, 100.0f);
        auto& p = k.reverb.getDeveloperParameter(Dev::preDelayMs);
        // Set before prepareToPlay, so the impulse in the first sample already meets the full
        // delay.
        p.setValueNotifyingHost(p.convertTo0to1(preDelayMs));
        k.reverb.prepareToPlay(rate, blockSize);
        const auto out = k.render(impulse(static_cast<std::size_t>(rate * 0.3)));
        return std::find_if(out.begin(), out.end(), [](float x) { return x != 0.0f; }) - out.begin();
    };
    // Even without pre-delay the first sound comes after the reverb's own shortest path.
    // Subtracting that leaves the pre-delay alone, exact to the sample.
    const auto base = firstSound(0.0f);
    EXPECT_EQ(firstSound(50.0f) - base, 2400); // 50 ms at 48 kHz
    EXPECT_EQ(firstSound(20.0f) - base, 960);
}

TEST(ReverbState, KelvorDefaultsReadBackAsTheSameValues)
{
    // At size 50 the size control lands on the stored room and RT20, so nothing moves. Values come
    // back snapped to their parameters' steps, so they are compared as single-precision numbers.
    KelvorReverb k(50.0f);
    juce::MemoryBlock written;
    k.reverb.getStateInformation(written);
    const auto expected = juce::ValueTree::fromXml(juce::String(kelvorDefaults()));
    // The saved block is plain XML text, so it can be parsed without the reverb.
    const auto actual = juce::ValueTree::fromXml(written.toString());
    ASSERT_TRUE(expected.hasType("VTorReverbDevParams"));
    ASSERT_TRUE(actual.hasType("VTorReverbDevParams"));
    EXPECT_TRUE(actual.getChild(0).isEquivalentTo(expected.getChild(0))); // "DevValues", as stored
    // Stops the test on a mismatch, so the loop below never pairs a parameter with a missing one.
    // Parameters are compared by position, so their order counts too.
    ASSERT_EQ(actual.getNumChildren(), expected.getNumChildren());
    for (int i = 1; i < expected.getNumChildren(); ++i)
    {
        const auto want = expected.getChild(i);
        const auto got = actual.getChild(i);
        EXPECT_EQ(got["id"].toString(), want["id"].toString());
        EXPECT_FLOAT_EQ(static_cast<float>(got["value"]), static_cast<float>(want["value"])) << want["id"].toString();
    }
}

TEST(ReverbState, RoundTripKeepsParametersAndBounds)
{
    KelvorReverb first;
    auto& detune = first.reverb.getDeveloperParameter(Dev::detune);
    detune.setValueNotifyingHost(detune.convertTo0to1(12.3f));
    // Moves a bound away from the defaults that the second reverb loads when it is built; without
    // that, a lost bound would go unnoticed.
    first.reverb.getRangeTree().setProperty("reverbRoomMs_max", 100.0, nullptr);
    juce::MemoryBlock saved;
    first.reverb.getStateInformation(saved);

    KelvorReverb second;
    second.reverb.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    for (int i = 0; i < Reverb::numDeveloperParameters; ++i)
        EXPECT_FLOAT_EQ(second.reverb.getDeveloperParameter(static_cast<Dev>(i)).get(),
                        first.reverb.getDeveloperParameter(static_cast<Dev>(i)).get())
            << i;
    // 6816 Hz is set nowhere in this test: it comes from the defaults file and has to survive the
    // trip.
    EXPECT_FLOAT_EQ(second.reverb.getHighCutParameter().get(), 6816.0f);
    EXPECT_FLOAT_EQ(second.room(), std::round(17.0f + (100.0f - 17.0f) * 0.35f)); // 46.05 ms to the whole ms
}

TEST(ReverbState, WithOnlyTheLevelGivenTheModuleKeepsItsOwnSizeInItsState)
{
    // The series products hand over the level alone; their defaults also name a "reverbMix", which
    // then belongs to the host and sets nothing.
    juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioParameterFloat level({"reverb", 1}, "Reverb Amount", {0.0f, 100.0f, 1.0f}, 0.0f);
    Reverb reverb(Reverb::UserParameters{&level, nullptr, nullptr, nullptr});
    const juce::String state = "<?xml version=\"1.0\"?><VTorReverbDevParams>"
                               "<DevValues reverbRt20_min=\"0.19\" reverbRt20_max=\"2.58\" reverbRoomMs_min=\"17\""
                               " reverbRoomMs_max=\"144\"/><PARAM id=\"reverbMix\" value=\"50.0\"/>"
                               "<PARAM id=\"reverbSize\" value=\"28.9\"/></VTorReverbDevParams>";
    reverb.setStateInformation(state.toRawUTF8(), static_cast<int>(state.getNumBytesAsUTF8()));
    // The state names 50 for "reverbMix", yet the host's level stays at 0.
    EXPECT_FLOAT_EQ(level.get(), 0.0f);
    // The fraction survives, so the module's own size is finer than the host's, which moves in
    // steps of 1.
    EXPECT_NEAR(reverb.getSizeParameter().get(), 28.9f, 1.0e-4f);
    EXPECT_TRUE(reverb.getSizeParameter().isMetaParameter());
    // 17 + 127 x 0.289 = 53.7 ms and 0.19 + 2.39 x 0.289 = 0.881 s, to their steps.
    EXPECT_FLOAT_EQ(reverb.getDeveloperParameter(Dev::roomMs).get(), 54.0f);
    EXPECT_NEAR(reverb.getDeveloperParameter(Dev::rt20).get(), 0.88f, 1.0e-6f);
}

TEST(ReverbState, AnotherModulesStateChangesNoParameterButItsBoundsStillApply)
{
    KelvorReverb k;
    const auto before = k.reverb.getDeveloperParameter(Dev::detune).get();
    // Both room bounds are 30, so the expected room is 30 ms whatever the size is.
    const juce::String other = "<?xml version=\"1.0\"?><SimpleEQ lowCutFreq=\"100\">"
                               "<DevValues reverbRoomMs_min=\"30\" reverbRoomMs_max=\"30\"/></SimpleEQ>";
    k.reverb.setStateInformation(other.toRawUTF8(), static_cast<int>(other.getNumBytesAsUTF8()));
    EXPECT_FLOAT_EQ(k.reverb.getDeveloperParameter(Dev::detune).get(), before);
    EXPECT_FLOAT_EQ(k.room(), 30.0f);
}

TEST(ReverbState, DamagedValuesLeaveTheirSettingsAsTheyWere)
{
    KelvorReverb k(50.0f);
    // Taken before the damaged state arrives, so the checks compare with the actual settings and
    // need no fixed numbers.
    const auto preDelay = k.reverb.getDeveloperParameter(Dev::preDelayMs).get();
    const auto detune = k.reverb.getDeveloperParameter(Dev::detune).get();
    const auto lowCut = k.reverb.getLowCutParameter().get();
    const auto room = k.room();
    const auto rt20 = k.rt20();
    const juce::String damaged =
        "<?xml version=\"1.0\"?><VTorReverbDevParams>"
        "<DevValues reverbRt20_min=\"nan\" reverbRt20_max=\"inf\" reverbRoomMs_min=\"-5\""
        " reverbRoomMs_max=\"1e30\"/>"
        "<PARAM id=\"reverbPreDelay\" value=\"nan\"/><PARAM id=\"reverbDetune\" value=\"1e9\"/>"
        "<PARAM id=\"reverbLowCut\" value=\"-inf\"/></VTorReverbDevParams>";
    k.reverb.setStateInformation(damaged.toRawUTF8(), static_cast<int>(damaged.getNumBytesAsUTF8()));
    // Not finite or outside the range: neither the parameters nor the size control's bounds change
    // (a damaged 1e9 would otherwise become the end of its range).
    EXPECT_FLOAT_EQ(k.reverb.getDeveloperParameter(Dev::preDelayMs).get(), preDelay);
    EXPECT_FLOAT_EQ(k.reverb.getDeveloperParameter(Dev::detune).get(), detune);
    EXPECT_FLOAT_EQ(k.reverb.getLowCutParameter().get(), lowCut);
    EXPECT_FLOAT_EQ(k.room(), room);
    EXPECT_FLOAT_EQ(k.rt20(), rt20);

    // The settings alone could look right while the sound has broken, so the reverb also has to
    // run. The level check is needed because a silent output would pass as finite.
    k.reverb.prepareToPlay(rate, blockSize);
    const auto out = k.render(noise(static_cast<std::size_t>(rate * 0.5)));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_GT(rmsOf(out, out.size() / 2, out.size()), 1.0e-4);
}

TEST(ReverbInput, NotANumberInTheInputLeavesTheReverbAsSilenceWould)
{
    KelvorReverb poisoned(35.0f, 100.0f), clean(35.0f, 100.0f);
    poisoned.reverb.prepareToPlay(rate, blockSize);
    clean.reverb.prepareToPlay(rate, blockSize);
    auto bad = std::vector<float>(blockSize, std::numeric_limits<float>::quiet_NaN());
    bad[3] = std::numeric_limits<float>::infinity();
    poisoned.render(bad);
    // The twin gets one block of zeros so that both reverbs have processed the same number of
    // samples and anything that moves with time stays in step.
    clean.render(std::vector<float>(blockSize, 0.0f));
    const auto input = impulse(static_cast<std::size_t>(rate * 0.5));
    // Compared bit for bit. NaN is not equal even to itself, so a single one left in either output
    // fails the test.
    EXPECT_EQ(poisoned.render(input), clean.render(input));
}
} // namespace
