/*
 * Runs the delay module as a host would, block by block, and measures what comes out: echo times
 * and levels, routing, decay, saved state, change messages and the editor's sliders. Most tests
 * build a DelayRig, move host parameters through the tree the module reads, push an impulse or a
 * tone through run() and look for peaks in windows around the expected echo times. The module
 * keeps its delay lines and ramps between calls of run(), so several tests spend a first run on
 * letting a change settle and measure only the next one. Host parameters live in the stub's tree,
 * while developer parameters live in the module's own tree and travel through its state text.
 */
#include "DelayTestSignals.h"
#include "SilentProcessor.h"

#include "dsp/delay/MaxonDelayEditor.h"
#include "dsp/delay/MaxonDelayProcessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace
{
constexpr int blockSize = 256;

// Called once for each HostStub, so that every rig has parameters of its own and no setting
// carries over from one test to the next.
juce::AudioProcessorValueTreeState::ParameterLayout delayHostParameters()
{
    auto list = tw::MaxonDelayProcessor::getParameters(true);
    return {list.begin(), list.end()};
}

// What the delay needs of the processor around it: a parameter tree holding its host parameters.
struct HostStub : SilentProcessor
{
    // The tree registers its parameters with the processor it is given, here the stub itself,
    // whose base class is complete by the time this member is built.
    juce::AudioProcessorValueTreeState parameters{*this, nullptr, "PARAMETERS", delayHostParameters()};

    // Takes the value in the parameter's own units (milliseconds, percent, a note's index) and
    // converts it, because setValueNotifyingHost expects 0 to 1. Listeners are notified as for a
    // change by the host.
    void set(const juce::ParameterID& id, float value)
    {
        auto* parameter = parameters.getParameter(id.getParamID());
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }
};

// The order of the members matters: JUCE has to be up before the host and its tree exist, and the
// module follows the tree and the tempo, so it is declared after both and destroyed before them.
struct DelayRig
{
    juce::ScopedJuceInitialiser_GUI juce;
    HostStub host;
    // The module follows this value while running: tests assign a new tempo between runs, and the
    // next processed block picks it up.
    std::atomic<double> tempo{120.0};
    std::unique_ptr<tw::MaxonDelayProcessor> delay;
    double rate = 48000.0;

    // Kelvor's stereo wiring: inputs left, right and the mono sum; outputs left and right.
    explicit DelayRig(double sampleRate = 48000.0, int inputs = 3, int outputs = 2) : rate(sampleRate)
    {
        delay = std::make_unique<tw::MaxonDelayProcessor>(host.parameters, tempo);
        delay->setPlayConfigDetails(inputs, outputs, rate, blockSize);
        // With no feedback, full level and the stereo routing, an impulse gives a single echo on
        // its own side. Tests that need something else change it after construction, when the
        // module is already prepared.
        host.set(tw::delayIds::feedback, 0.0f);
        host.set(tw::delayIds::level, 100.0f);
        host.set(tw::delayIds::pingPong, 0.0f);
        delay->prepareToPlay(rate, blockSize);
    }

    // Rounds down to a whole sample: 62.5 ms at 44100 Hz is 2756.25 samples and gives 2756.
    std::size_t samplesOf(double ms) const { return static_cast<std::size_t>(ms * 0.001 * rate); }

    // Runs `input` (one vector per input channel) through the module; returns the output channels.
    std::vector<std::vector<float>> run(const std::vector<std::vector<float>>& input)
    {
        const auto n = input[0].size();
        // The module works in place, so the buffer needs room for the larger side: three inputs
        // and two outputs take three channels, one and one take a single channel.
        const int channels = std::max(delay->getTotalNumInputChannels(), delay->getTotalNumOutputChannels());
        std::vector<std::vector<float>> out(static_cast<std::size_t>(delay->getTotalNumOutputChannels()),
                                            std::vector<float>(n));
        juce::AudioBuffer<float> buffer(channels, blockSize);
        juce::MidiBuffer midi;
        for (std::size_t start = 0; start < n; start += blockSize)
        {
            const auto length = static_cast<int>(std::min<std::size_t>(blockSize, n - start));
            // The last block may be shorter: 4800 samples make 18 blocks of 256 and one of 192.
            // The memory is reused and still holds the previous block's output, so it has to be
            // cleared before the input is copied in.
            buffer.setSize(channels, length, false, false, true);
            buffer.clear();
            for (std::size_t c = 0; c < input.size(); ++c)
                buffer.copyFrom(static_cast<int>(c), 0, input[c].data() + start, length);
            delay->processBlock(buffer, midi);
            for (std::size_t c = 0; c < out.size(); ++c)
                std::copy(buffer.getReadPointer(static_cast<int>(c)),
                          buffer.getReadPointer(static_cast<int>(c)) + length,
                          out[c].begin() + static_cast<std::ptrdiff_t>(start));
        }
        return out;
    }

    // An impulse on the given input channel, silence elsewhere, for `ms`.
    std::vector<std::vector<float>> impulse(int channel, double ms) const
    {
        // The vectors are sized by the module's input count, so the channel must be below it: 2,
        // the mono sum, exists only in a rig with three inputs.
        std::vector<std::vector<float>> input(static_cast<std::size_t>(delay->getTotalNumInputChannels()),
                                              std::vector<float>(samplesOf(ms), 0.0f));
        input[static_cast<std::size_t>(channel)][0] = 1.0f;
        return input;
    }

    // Reads a developer parameter back in its own units. The tree stores it as 0 to 1, so a value
    // can return with a small rounding error, which is why most comparisons allow a tolerance.
    float devValue(const juce::ParameterID& id)
    {
        return delay->getDevState()
            .getParameter(id.getParamID())
            ->convertFrom0to1(delay->getDevState().getParameter(id.getParamID())->getValue());
    }

    void setDev(const juce::ParameterID& id, float value)
    {
        auto* parameter = delay->getDevState().getParameter(id.getParamID());
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }
};

std::string stateText(tw::MaxonDelayProcessor& delay)
{
    juce::MemoryBlock block;
    delay.getStateInformation(block);
    return block.toString().toStdString();
}

// Passes the characters without a terminating zero, so the module has to go by the length; an
// empty text arrives with length 0.
void restore(tw::MaxonDelayProcessor& delay, const std::string& text)
{
    delay.setStateInformation(text.data(), static_cast<int>(text.size()));
}
} // namespace

TEST(MaxonDelayProcessor, EchoArrivesWithinAMillisecondOfTheSetTime)
{
    struct Case
    {
        double rate;
        bool sync;
        float timeMs; // free time
        int note;     // synced note index
        double tempo; // beats a minute
        double expectedMs;
    };
    // Synced: a note's length is (its beats) x 60 000 / tempo ms; "1/8D" is 3/4 of a beat, "1/4" one
    // beat, "1/1T" 8/3 beats.
    const Case cases[] = {
        {44100.0, false, 30.0f, 0, 120.0, 30.0},
        {48000.0, false, 340.0f, 0, 120.0, 340.0},
        {96000.0, false, 910.0f, 0, 120.0, 910.0},
        {44100.0, true, 30.0f, 4, 120.0, 375.0},
        {48000.0, true, 30.0f, 6, 100.0, 600.0},
        {96000.0, true, 30.0f, 11, 120.0, 4000.0 / 3.0},
        {44100.0, true, 30.0f, 0, 240.0, 62.5},
        // "1/1" at 20 beats a minute would be 12 s: it plays as the longest echo, 10 s.
        {44100.0, true, 30.0f, 12, 20.0, 10000.0},
    };
    // A new rig for each case, as the sample rate is fixed at construction and no echo of one case
    // may reach the next. At 240 beats a minute a beat lasts 250 ms, so the 62.5 ms of note 0 are
    // a quarter of a beat.
    for (const auto& c : cases)
    {
        DelayRig rig(c.rate);
        rig.tempo = c.tempo;
        rig.host.set(tw::delayIds::sync, c.sync ? 1.0f : 0.0f);
        rig.host.set(tw::delayIds::time, c.timeMs);
        rig.host.set(tw::delayIds::note, static_cast<float>(c.note));
        const auto out = rig.run(rig.impulse(0, c.expectedMs + 100.0));
        // The search starts at half the expected time, which keeps anything near the impulse
        // itself out of it, and the run goes on for 100 ms past the echo so that a late one is
        // still found and reported.
        const auto echo = delay_test::peakIndex(out[0], rig.samplesOf(c.expectedMs / 2), out[0].size());
        EXPECT_NEAR(static_cast<double>(echo) / c.rate * 1000.0, c.expectedMs, 1.0)
            << c.rate << " Hz, sync " << c.sync << ", " << c.expectedMs << " ms";
        // The reported time is held to a much tighter limit than the measured echo. For the last
        // case it must be the limited 10000 ms, not the 12000 ms the note would last.
        EXPECT_NEAR(rig.delay->getDelayTimeMs(), c.expectedMs, 1e-3);
    }
}

TEST(MaxonDelayProcessor, ATempoThatIsNoNumberOrNotPositiveCountsAsOneHundredAndTwenty)
{
    DelayRig rig;
    rig.host.set(tw::delayIds::sync, 1.0f); // "1/8D": 375 ms at 120
    for (double tempo : {0.0, -90.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        // A valid tempo goes first, so that the time has to move for every bad one: 0.75 x 60000 /
        // 90 is 500 ms, and only a real fall back to 120 gives 375 ms. Without this step a module
        // that ignored the bad tempo and kept its old time would pass from the second round on.
        rig.tempo = 90.0;
        rig.run(rig.impulse(0, 10.0));
        EXPECT_NEAR(rig.delay->getDelayTimeMs(), 500.0, 1e-3);
        rig.tempo = tempo;
        rig.run(rig.impulse(0, 10.0));
        EXPECT_NEAR(rig.delay->getDelayTimeMs(), 375.0, 1e-3) << tempo;
    }
}

TEST(MaxonDelayProcessor, PingPongEchoesTheMonoSumAlternatelyLeftAndRight)
{
    // Only the third input (the mono sum) carries the impulse: ping-pong takes it into both lines'
    // input, the stereo routing ignores it.
    DelayRig rig;
    const double ms = 200.0;
    rig.host.set(tw::delayIds::time, static_cast<float>(ms));
    rig.host.set(tw::delayIds::feedback, 60.0f);
    rig.host.set(tw::delayIds::pingPong, 1.0f);
    // Should this impulse leave echoes behind, they fall 100 ms into the next run and every 200 ms
    // after that, between the windows measured below.
    rig.run(rig.impulse(2, 100.0)); // lets the routing switch finish
    const auto out = rig.run(rig.impulse(2, 5 * ms + 20.0));
    for (int k = 1; k <= 4; ++k)
    {
        // Each window reaches 3 ms to either side of echo k, around 200, 400, 600 and 800 ms. Odd
        // echoes belong to the left and even ones to the right; the other side may hold some of
        // each, but less than a third.
        const auto from = rig.samplesOf(k * ms - 3.0), to = rig.samplesOf(k * ms + 3.0);
        const double left = delay_test::peakIn(out[0], from, to), right = delay_test::peakIn(out[1], from, to);
        EXPECT_GT(std::max(left, right), 1e-3) << "echo " << k;
        if (k % 2 == 1)
            EXPECT_GT(left, 3.0 * right) << "echo " << k;
        else
            EXPECT_GT(right, 3.0 * left) << "echo " << k;
    }

    DelayRig stereo;
    const auto ignored = stereo.run(stereo.impulse(2, 400.0));
    // Exactly zero, not merely small: the left and right inputs are silent here, so nothing at all
    // may enter the lines.
    EXPECT_EQ(delay_test::peakIn(ignored[0], 0, ignored[0].size()), 0.0);
    EXPECT_EQ(delay_test::peakIn(ignored[1], 0, ignored[1].size()), 0.0);
}

TEST(MaxonDelayProcessor, FullFeedbackDiesAway)
{
    for (float pingPong : {0.0f, 1.0f})
    {
        DelayRig rig;
        rig.host.set(tw::delayIds::time, 30.0f);
        rig.host.set(tw::delayIds::feedback, 100.0f);
        rig.host.set(tw::delayIds::pingPong, pingPong);
        // Lets the new time and routing settle before the loud burst, so that the decay is
        // measured with the settings fixed.
        rig.run(rig.impulse(0, 100.0));
        std::vector<std::vector<float>> input(3, std::vector<float>(rig.samplesOf(5000.0), 0.0f));
        for (std::size_t i = 0; i < rig.samplesOf(300.0); ++i)
            for (auto& channel : input)
                channel[i] = delay_test::sine(110.0, rig.rate, i, 4.0f);
        const auto out = rig.run(input);
        // The early window opens as the burst ends, and its lower bound keeps a silent module from
        // passing. From there to the late window lie 4500 ms, or 150 passes of 30 ms; falling to a
        // thousandth in that time means losing about 4.5 % or more on each pass.
        const double early = delay_test::rms(out[0], rig.samplesOf(300.0), rig.samplesOf(500.0));
        EXPECT_GT(early, 0.05) << pingPong;
        EXPECT_LT(delay_test::rms(out[0], rig.samplesOf(4800.0), rig.samplesOf(5000.0)), early * 1e-3) << pingPong;
    }
}

TEST(MaxonDelayProcessor, LevelAndDelayOnShapeTheOutput)
{
    DelayRig rig;
    rig.host.set(tw::delayIds::time, 100.0f);
    const double full = delay_test::peakIn(rig.run(rig.impulse(0, 150.0))[0], 0, rig.samplesOf(150.0));
    EXPECT_GT(full, 0.05);

    // Every change below is followed by a run whose output is thrown away, then by one that is
    // measured. Without feedback the echo at 100 ms ends inside its own 150 ms run, so the first
    // run hands none on to the second.
    rig.host.set(tw::delayIds::level, 50.0f);
    rig.run(rig.impulse(0, 150.0)); // the level's ramp
    EXPECT_NEAR(delay_test::peakIn(rig.run(rig.impulse(0, 150.0))[0], 0, rig.samplesOf(150.0)), full / 2, full * 0.01);

    rig.host.set(tw::delayIds::level, 0.0f);
    rig.run(rig.impulse(0, 150.0));
    EXPECT_EQ(delay_test::peakIn(rig.run(rig.impulse(0, 150.0))[0], 0, rig.samplesOf(150.0)), 0.0);

    // Off: silence once the bypass crossfade is over; on again: echoes.
    rig.host.set(tw::delayIds::level, 100.0f);
    rig.host.set(tw::delayIds::on, 0.0f);
    rig.run(rig.impulse(0, 150.0));
    EXPECT_EQ(delay_test::peakIn(rig.run(rig.impulse(0, 150.0))[0], 0, rig.samplesOf(150.0)), 0.0);
    rig.host.set(tw::delayIds::on, 1.0f);
    rig.run(rig.impulse(0, 150.0));
    EXPECT_NEAR(delay_test::peakIn(rig.run(rig.impulse(0, 150.0))[0], 0, rig.samplesOf(150.0)), full, full * 0.01);

    // Constructed with "Delay-On" off, the module starts silent, with no crossfade.
    DelayRig offAtStart;
    offAtStart.host.set(tw::delayIds::on, 0.0f);
    // The rig has already built a module with the parameter at its default, so the module is built
    // again now that it is off. The new one has to be wired and prepared as the rig's constructor
    // does it.
    offAtStart.delay = std::make_unique<tw::MaxonDelayProcessor>(offAtStart.host.parameters, offAtStart.tempo);
    offAtStart.delay->setPlayConfigDetails(3, 2, offAtStart.rate, blockSize);
    offAtStart.delay->prepareToPlay(offAtStart.rate, blockSize);
    std::vector<std::vector<float>> tone(3, std::vector<float>(offAtStart.samplesOf(100.0)));
    for (std::size_t i = 0; i < tone[0].size(); ++i)
        tone[0][i] = delay_test::sine(440.0, offAtStart.rate, i);
    // The tone starts at the first sample and this first run is measured, with no settling run
    // before it, so a fade from on to off would have a signal to let through.
    const auto silent = offAtStart.run(tone);
    EXPECT_EQ(delay_test::peakIn(silent[0], 0, silent[0].size()), 0.0);
}

// Ping-pong is switched on although there is only one channel to echo on. Both the first echo at
// 100 ms and the second at 200 ms must appear there, the second against a lower bound because it
// has been through the feedback.
TEST(MaxonDelayProcessor, OneOutputChannelEchoesThroughTheMonoPath)
{
    DelayRig rig(48000.0, 1, 1);
    rig.host.set(tw::delayIds::time, 100.0f);
    rig.host.set(tw::delayIds::pingPong, 1.0f);
    rig.host.set(tw::delayIds::feedback, 50.0f);
    const auto out = rig.run(rig.impulse(0, 250.0));
    EXPECT_GT(delay_test::peakIn(out[0], rig.samplesOf(97.0), rig.samplesOf(103.0)), 0.05);
    EXPECT_GT(delay_test::peakIn(out[0], rig.samplesOf(197.0), rig.samplesOf(203.0)), 0.01);
}

TEST(MaxonDelayProcessor, BadSamplesDoNotPoisonTheEcho)
{
    DelayRig rig;
    rig.host.set(tw::delayIds::time, 50.0f);
    rig.host.set(tw::delayIds::feedback, 50.0f);
    auto input = rig.impulse(0, 300.0);
    // Overwrites the helper's impulse at sample 0; the only good impulse is the one at 100 ms.
    input[0][0] = std::numeric_limits<float>::quiet_NaN();
    input[1][5] = -std::numeric_limits<float>::infinity();
    input[0][rig.samplesOf(100.0)] = 1.0f;
    const auto out = rig.run(input);
    for (const auto& channel : out)
        EXPECT_TRUE(std::all_of(channel.begin(), channel.end(), [](float x) { return std::isfinite(x); }));
    // With a 50 ms delay the bad samples would echo at about 50 ms, inside this window, so they
    // have to count as silence and not as some large limited value. The good impulse then echoes
    // at 150 ms as usual.
    EXPECT_LT(delay_test::peakIn(out[0], 0, rig.samplesOf(100.0)), 1e-6);
    EXPECT_GT(delay_test::peakIn(out[0], rig.samplesOf(148.0), rig.samplesOf(152.0)), 0.05);
}

TEST(MaxonDelayProcessor, StateRoundTripsAndKelvorsDefaultsLoad)
{
    DelayRig rig;
    const std::pair<const juce::ParameterID*, float> settings[] = {
        {&tw::delayIds::cutoff, 1250.0f},      {&tw::delayIds::staticCutoff, 4100.0f},
        {&tw::delayIds::highPass, 42.0f},      {&tw::delayIds::width, 0.55f},
        {&tw::delayIds::pingPongOffset, 3.5f}, {&tw::delayIds::pingPongRightOffset, -4.2f},
    };
    for (const auto& [id, value] : settings)
        rig.setDev(*id, value);
    const auto saved = stateText(*rig.delay);
    EXPECT_NE(saved.find("<MaxonDelayDevParams>"), std::string::npos);

    // A second module, still at its defaults, takes the state, so the values it shows can only
    // have come from the text.
    DelayRig other;
    restore(*other.delay, saved);
    for (const auto& [id, value] : settings)
        EXPECT_NEAR(other.devValue(*id), value, 1e-4) << id->getParamID();

    // Another tree's text, or none, changes nothing.
    restore(*other.delay, "<Reverb><PARAM id=\"Delay-Cutoff\" value=\"600.0\"/></Reverb>");
    // The tree before this one holds a known id, so only its root tag tells that it is not the
    // delay's. Neither it nor these two texts may move the cutoff away from 1250.
    restore(*other.delay, "not xml");
    restore(*other.delay, "");
    EXPECT_NEAR(other.devValue(tw::delayIds::cutoff), 1250.0f, 1e-4);

    // Kelvor's embedded default.
    const auto file = std::filesystem::path(TONEDIAL_RESOURCES_DIR) / "kelvor/Delay.xml";
    std::ifstream stream(file);
    ASSERT_TRUE(stream.good()) << file;
    std::stringstream text;
    text << stream.rdbuf();
    // Loaded over the six values restored above, each of which differs from the one in the file,
    // so a setting the file failed to reach would show.
    restore(*other.delay, text.str());
    const std::pair<const juce::ParameterID*, float> defaults[] = {
        {&tw::delayIds::cutoff, 2800.0f},       {&tw::delayIds::staticCutoff, 3400.0f},
        {&tw::delayIds::highPass, 100.0f},      {&tw::delayIds::width, 0.8f},
        {&tw::delayIds::pingPongOffset, -2.0f}, {&tw::delayIds::pingPongRightOffset, -3.0f},
    };
    for (const auto& [id, value] : defaults)
        EXPECT_NEAR(other.devValue(*id), value, 1e-4) << id->getParamID();
}

TEST(MaxonDelayProcessor, ADamagedValueInAStateLeavesItsSettingAsItWas)
{
    // Not a number, not finite or outside the range: a project's damaged value changes nothing (JUCE
    // would clamp 1e30 to the end of the range, so a damaged feedback would become full feedback).
    DelayRig rig;
    const juce::ParameterID* damaged[] = {&tw::delayIds::cutoff, &tw::delayIds::staticCutoff, &tw::delayIds::highPass,
                                          &tw::delayIds::width, &tw::delayIds::pingPongOffset};
    std::vector<float> before;
    for (const auto* id : damaged)
        before.push_back(rig.devValue(*id));
    restore(*rig.delay, "<MaxonDelayDevParams>"
                        "<PARAM id=\"Delay-Cutoff\" value=\"nan\"/>"
                        "<PARAM id=\"Delay-Static-Cutoff\" value=\"1e30\"/>"
                        "<PARAM id=\"Delay-High-Pass\" value=\"-inf\"/>"
                        "<PARAM id=\"Delay-Width\" value=\"-7\"/>"
                        "<PARAM id=\"Delay-Ping-Pong-Offset\" value=\"inf\"/>"
                        "</MaxonDelayDevParams>");
    // Compared exactly, because a value that was refused must not even pass through a conversion
    // and back.
    for (size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_EQ(rig.devValue(*damaged[i]), before[i]) << damaged[i]->getParamID();
    // The parameters can read correctly while the tree still holds the damaged text, which would
    // then be written out with the next save, so the saved text is searched as well.
    EXPECT_EQ(stateText(*rig.delay).find("nan"), std::string::npos);
    EXPECT_EQ(stateText(*rig.delay).find("inf"), std::string::npos);

    rig.host.set(tw::delayIds::time, 80.0f);
    const auto out = rig.run(rig.impulse(0, 120.0));
    EXPECT_TRUE(std::all_of(out[0].begin(), out[0].end(), [](float x) { return std::isfinite(x); }));
    EXPECT_GT(delay_test::peakIn(out[0], rig.samplesOf(78.0), rig.samplesOf(82.0)), 0.01);
}

TEST(MaxonDelayProcessor, HostParameterChangesOnAnyThreadReachListenersOnTheMessageThread)
{
    DelayRig rig;
    // The flag is combined over all calls, so a single callback on another thread leaves it false
    // for good.
    struct Counter : juce::ChangeListener
    {
        int calls = 0;
        bool onMessageThread = true;
        void changeListenerCallback(juce::ChangeBroadcaster*) override
        {
            ++calls;
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
    } counter;
    rig.delay->addChangeListener(&counter);
    std::thread automation([&] { rig.host.set(tw::delayIds::feedback, 70.0f); });
    // Joined first, so the change is complete before any message is handled. The test's own thread
    // is the message thread, and callbacks reach it only while it runs the dispatch loop.
    automation.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    // At least one and not exactly one: change messages are asynchronous, and JUCE may merge
    // several into one callback.
    EXPECT_GE(counter.calls, 1);
    EXPECT_TRUE(counter.onMessageThread);
    const int afterOne = counter.calls;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_EQ(counter.calls, afterOne); // nothing more without a change
    // The counter is declared after the rig and destroyed before it, so it has to be taken off the
    // module's list while it still exists.
    rig.delay->removeChangeListener(&counter);
}

// Built by hand, since DelayRig always supplies the parameters. Missing ones must neither crash
// the module nor make it pass its input through: the impulse in the buffer has to be gone
// afterwards.
TEST(MaxonDelayProcessor, AMissingHostParameterLeavesTheModuleSilent)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SilentProcessor host;
    juce::AudioProcessorValueTreeState tree(host, nullptr, "PARAMETERS", {});
    std::atomic<double> tempo{120.0};
    tw::MaxonDelayProcessor delay(tree, tempo);
    EXPECT_FALSE(delay.hasAllParameters());
    delay.setPlayConfigDetails(2, 2, 48000.0, blockSize);
    delay.prepareToPlay(48000.0, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    buffer.clear();
    buffer.setSample(0, 0, 1.0f);
    juce::MidiBuffer midi;
    delay.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, blockSize), 0.0f);
}

TEST(MaxonDelayEditor, SlidersEditTheDeveloperParameters)
{
    DelayRig rig;
    // Declared after the rig, so the editor is deleted before the processor it belongs to, as JUCE
    // requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor(rig.delay->createEditor());
    auto& cutoff = dynamic_cast<tw::MaxonDelayEditor&>(*editor).getSlider(0);
    EXPECT_EQ(cutoff.getMinimum(), 500.0);
    EXPECT_EQ(cutoff.getMaximum(), 5000.0);
    // Sent synchronously, so the parameter already has its new value on the next line. In the
    // other direction the slider follows a parameter through the message loop, which is why the
    // width check below runs it first.
    cutoff.setValue(1000.0, juce::sendNotificationSync);
    EXPECT_NEAR(rig.devValue(tw::delayIds::cutoff), 1000.0f, 1e-3);
    EXPECT_EQ(cutoff.getDoubleClickReturnValue(), 2500.0);
    rig.setDev(tw::delayIds::width, 0.5f);
    auto& width = dynamic_cast<tw::MaxonDelayEditor&>(*editor).getSlider(3);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_NEAR(width.getValue(), 0.5, 1e-6);
}
