/*
 * Turns parameter values into calls on the core and renders the echo through the base class's
 * bypass. Each processBlock runs applySettings, which reads the parameters afresh, then hands the
 * stored callback to processWithBypass; renderEcho prepares the input, runs the core and applies
 * the level last. The constructor looks the host parameters up once, and allParametersFound guards
 * the paths that use those pointers. lastBpm carries the tempo from the audio thread to
 * getDelayTimeMs, and changePending carries parameter changes to the timer.
 */
#include "dsp/delay/MaxonDelayProcessor.h"

#include "dsp/delay/MaxonDelayEditor.h"

#include "core/modules/ModuleSetting.h"
#include "core/xml/Utf8.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace tw
{
namespace
{
constexpr int defaultNoteIndex = 4; // "1/8D"
constexpr double msPerSecond = 1000.0;
constexpr float percent = 100.0f;
const float pingPongInputGain = std::pow(10.0f, -0.25f); // -5 dB on the mono sum
const float outputTrim = std::pow(10.0f, -0.05f);        // -1 dB at full level
constexpr double levelRampSeconds = 0.02;
constexpr int changePollHz = 30;

struct Note
{
    const char* name;
    double factor;
};

// The position in this table is the index of the "Delay-Note" choice, so moving an entry changes
// what a stored index plays. Dotted factors are 1.5 times the plain note's and triplets 2/3 of it:
// 30 gives 45 and 20.
constexpr std::array<Note, MaxonDelayProcessor::numNotes> notes{{{"1/16", 15.0},
                                                                 {"1/16D", 22.5},
                                                                 {"1/8T", 20.0},
                                                                 {"1/8", 30.0},
                                                                 {"1/8D", 45.0},
                                                                 {"1/4T", 40.0},
                                                                 {"1/4", 60.0},
                                                                 {"1/4D", 90.0},
                                                                 {"1/2T", 80.0},
                                                                 {"1/2", 120.0},
                                                                 {"1/2D", 180.0},
                                                                 {"1/1T", 160.0},
                                                                 {"1/1", 240.0}}};

const char* const missingParametersText = "Error: Could not get all parameters for MaxonDelayProcessor";

float defaultOf(const juce::RangedAudioParameter& parameter)
{
    const auto& base = static_cast<const juce::AudioProcessorParameter&>(parameter);
    return parameter.convertFrom0to1(base.getDefaultValue());
}

// Gives null both for an unknown ID and for a parameter of another class, so callers need a single
// test for either case.
template <typename Parameter>
Parameter* find(juce::AudioProcessorValueTreeState& state, const juce::ParameterID& id)
{
    return dynamic_cast<Parameter*>(state.getParameter(id.getParamID()));
}

juce::NormalisableRange<float> steppedRange(float start, float end, float interval)
{
    return {start, end, interval};
}

// Restores a damaged developer tree value by value: the default for what is not finite, the nearer
// limit for what lies outside the range.
} // namespace

// The classes chosen here must agree with the find calls in the constructor: a parameter of
// another class counts as absent there and silences the module.
std::vector<std::unique_ptr<juce::RangedAudioParameter>> MaxonDelayProcessor::getParameters(bool delayOnDefault)
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    const auto label = [](const char* text) { return juce::AudioParameterFloatAttributes().withLabel(text); };
    list.push_back(std::make_unique<tonedial::ToggleParameter>(delayIds::on, "Delay On", delayOnDefault));
    list.push_back(std::make_unique<juce::AudioParameterFloat>(delayIds::time, "Delay Time",
                                                               steppedRange(30.0f, 910.0f, 5.0f), 340.0f, label("ms")));
    list.push_back(std::make_unique<juce::AudioParameterFloat>(delayIds::feedback, "Delay Feedback",
                                                               steppedRange(0.0f, 100.0f, 1.0f), 35.0f, label("%")));
    list.push_back(std::make_unique<juce::AudioParameterFloat>(delayIds::level, "Delay Level",
                                                               steppedRange(0.0f, 100.0f, 1.0f), 35.0f));
    list.push_back(
        std::make_unique<juce::AudioParameterChoice>(delayIds::note, "Delay Note", getNoteNames(), defaultNoteIndex));
    list.push_back(std::make_unique<tonedial::ToggleParameter>(delayIds::sync, "Delay Sync", false));
    list.push_back(std::make_unique<tonedial::ToggleParameter>(delayIds::pingPong, "Delay Ping-Pong", true));
    return list;
}

juce::AudioProcessorValueTreeState::ParameterLayout MaxonDelayProcessor::getDevParameters()
{
    const auto hz = juce::AudioParameterFloatAttributes().withLabel("Hz");
    const auto db = juce::AudioParameterFloatAttributes().withLabel("dB");
    // 100 Hz at mid-travel of 10..250 Hz.
    auto highPassRange = steppedRange(10.0f, 250.0f, 1.0f);
    // A skewed range maps a value to its share of the span raised to the skew. 100 Hz lies at (100
    // - 10) / (250 - 10) = 0.375, and 0.375 to the power of this skew, about 0.707, is 0.5.
    highPassRange.skew = static_cast<float>(std::log(0.5) / std::log(0.375));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<juce::AudioParameterFloat>(delayIds::cutoff, "Delay Cutoff",
                                                           steppedRange(500.0f, 5000.0f, 50.0f), 2500.0f, hz));
    layout.add(std::make_unique<juce::AudioParameterFloat>(delayIds::staticCutoff, "Delay Static Filter",
                                                           steppedRange(500.0f, 5000.0f, 50.0f), 2720.0f, hz));
    layout.add(
        std::make_unique<juce::AudioParameterFloat>(delayIds::highPass, "Delay High Pass", highPassRange, 100.0f, hz));
    layout.add(std::make_unique<juce::AudioParameterFloat>(delayIds::width, "Delay Width",
                                                           steppedRange(0.3f, 1.0f, 0.01f), 0.8f));
    layout.add(std::make_unique<juce::AudioParameterFloat>(delayIds::pingPongOffset, "Delay Ping-Pong Offset",
                                                           steppedRange(-6.0f, 6.0f, 0.1f), -2.0f, db));
    layout.add(std::make_unique<juce::AudioParameterFloat>(
        delayIds::pingPongRightOffset, "Delay Ping-Pong Right Offset", steppedRange(-6.0f, 6.0f, 0.1f), -3.0f, db));
    return layout;
}

juce::StringArray MaxonDelayProcessor::getNoteNames()
{
    juce::StringArray names;
    for (const auto& note : notes)
        names.add(note.name);
    return names;
}

double MaxonDelayProcessor::getNoteFactor(int index) noexcept
{
    return index >= 0 && index < numNotes ? notes[static_cast<size_t>(index)].factor : 0.0;
}

MaxonDelayProcessor::MaxonDelayProcessor(juce::AudioProcessorValueTreeState& hostParameters,
                                         const std::atomic<double>& tempo)
    : TarnwellProcessorModuleBase("Delay", 0, stereoBuses()),
      hostState(hostParameters),
      hostTempo(tempo),
      devState(*this, nullptr, "MaxonDelayDevParams", getDevParameters()),
      delayOffFlag(std::make_shared<juce::AudioParameterBool>(juce::ParameterID{"delayOff", 1}, "Delay Off", false))
{
    // The echo alone: the dry signal reaches the output by the parallel dry path.
    core->setMix(1.0f);
    // Far below the core's -100 dB silence limit, so the dry gain is zero in addition to the zero
    // dry share of a full wet mix.
    core->setDryGainDb(-200.0f);
    // Built once and kept as a member, so processBlock need not construct a std::function on the
    // audio thread.
    echo = [this](juce::AudioBuffer<float>& buffer) { renderEcho(buffer); };

    cutoff = FloatSource::bind(devState, delayIds::cutoff);
    staticCutoff = FloatSource::bind(devState, delayIds::staticCutoff);
    highPass = FloatSource::bind(devState, delayIds::highPass);
    width = FloatSource::bind(devState, delayIds::width);
    pingPongOffset = FloatSource::bind(devState, delayIds::pingPongOffset);
    pingPongRightOffset = FloatSource::bind(devState, delayIds::pingPongRightOffset);

    onParameter = find<tonedial::ToggleParameter>(hostState, delayIds::on);
    time = FloatSource::bind(hostState, delayIds::time);
    feedback = FloatSource::bind(hostState, delayIds::feedback);
    level = FloatSource::bind(hostState, delayIds::level);
    noteParameter = find<juce::AudioParameterChoice>(hostState, delayIds::note);
    syncParameter = find<tonedial::ToggleParameter>(hostState, delayIds::sync);
    pingPongParameter = find<tonedial::ToggleParameter>(hostState, delayIds::pingPong);
    // The test covers the host parameters alone, because that tree comes from the caller. The
    // developer ones are bound by the same IDs that getDevParameters put into devState.
    allParametersFound = onParameter != nullptr && time.parameter != nullptr && feedback.parameter != nullptr &&
                         level.parameter != nullptr && noteParameter != nullptr && syncParameter != nullptr &&
                         pingPongParameter != nullptr;
    if (!allParametersFound)
    {
        std::cout << missingParametersText << std::endl;
        return;
    }

    // Registration comes after the early return, so a module lacking a parameter has no listeners
    // and no timer. The destructor's list must name the same parameters.
    for (auto* parameter : std::initializer_list<juce::AudioProcessorParameter*>{
             onParameter, time.parameter, feedback.parameter, level.parameter, noteParameter, syncParameter,
             pingPongParameter})
        parameter->addListener(this);

    // Start in the state "Delay-On" asks for, without a crossfade at the first block.
    const bool off = !onParameter->get();
    // The cast reaches setValue, which AudioParameterBool itself keeps private. The flag and the
    // shared bypass parameter get the same value before the flag is linked, so they agree when the
    // first block runs.
    static_cast<juce::AudioProcessorParameter&>(*delayOffFlag).setValue(off ? 1.0f : 0.0f);
    getSharedBypassParameter()->setValueNotifyingHost(off ? 1.0f : 0.0f);
    linkedBypassParameter = delayOffFlag;
    // Lets getDelayTimeMs answer with the host's tempo before a block has run.
    lastBpm.store(readTempo());
    startTimerHz(changePollHz);
}

// The timer stops first so that no callback can reach a partly destroyed object. The host
// parameters belong to the caller's tree and hold plain listener pointers, which would dangle if
// they were not removed.
MaxonDelayProcessor::~MaxonDelayProcessor()
{
    stopTimer();
    if (!allParametersFound)
        return;
    for (auto* parameter : std::initializer_list<juce::AudioProcessorParameter*>{
             onParameter, time.parameter, feedback.parameter, level.parameter, noteParameter, syncParameter,
             pingPongParameter})
        parameter->removeListener(this);
}

MaxonDelayProcessor::FloatSource MaxonDelayProcessor::FloatSource::bind(juce::AudioProcessorValueTreeState& state,
                                                                        const juce::ParameterID& id)
{
    auto* parameter = find<juce::AudioParameterFloat>(state, id);
    return {parameter, parameter != nullptr ? defaultOf(*parameter) : 0.0f};
}

// Needs a bound parameter, as the pointer is not tested. The finite test precedes the limits
// because a NaN fails both comparisons in jlimit and would pass through. For the delay time, NaN
// gives 340 and 2000 gives 910.
float MaxonDelayProcessor::FloatSource::read() const noexcept
{
    const float value = parameter->get();
    if (!std::isfinite(value))
        return fallback;
    return juce::jlimit(parameter->range.start, parameter->range.end, value);
}

// The result is above zero in every case, which getDelayTimeMs relies on when it divides by it.
double MaxonDelayProcessor::readTempo() const noexcept
{
    const double bpm = hostTempo.load(std::memory_order_relaxed);
    return std::isfinite(bpm) && bpm > 0.0 ? bpm : defaultTempo;
}

// The normalised value spans 13 choices in 12 steps: 0.333 x 12 rounds to 4, "1/8D". Limiting it
// to 0..1 before the conversion keeps a huge value from overflowing the int.
int MaxonDelayProcessor::readNoteIndex() const noexcept
{
    const float normalised = static_cast<const juce::AudioProcessorParameter&>(*noteParameter).getValue();
    if (!std::isfinite(normalised))
        return defaultNoteIndex;
    return juce::jlimit(0, numNotes - 1, juce::roundToInt(juce::jlimit(0.0f, 1.0f, normalised) * (numNotes - 1)));
}

// With sync on, "1/8D" at 120 gives 45 / 120 x 1000 = 375 ms, and "1/1" at 20 gives 12000, cut to
// 10000. The 30..910 range of the time parameter does not apply to synced notes.
float MaxonDelayProcessor::getDelayTimeMs() const noexcept
{
    if (!allParametersFound)
        return 0.0f;
    // A long note at a slow tempo plays as the longest echo the core holds, and the lamp shows that.
    if (syncParameter->get())
        return std::min(static_cast<float>(getNoteFactor(readNoteIndex()) / lastBpm.load() * msPerSecond),
                        MaxonDelayCore::longestDelayMs);
    return time.read();
}

void MaxonDelayProcessor::parameterValueChanged(int, float)
{
    changePending.store(true, std::memory_order_release);
}

void MaxonDelayProcessor::timerCallback()
{
    // Test and clear are one atomic step, so a change arriving just afterwards raises the flag
    // again for the next tick. Several changes between two ticks merge into one message.
    if (changePending.exchange(false, std::memory_order_acq_rel))
        sendSynchronousChangeMessage();
}

// The base goes first because getPreparedBlockSize is read from it. Settings are applied before
// core->prepare so the core starts from the current values, and the level is set straight to its
// target so playback does not open with a 20 ms ramp.
void MaxonDelayProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    TarnwellProcessorModuleBase::prepareToPlay(sampleRate, maximumBlockSize);
    if (allParametersFound)
        applySettings();
    core->prepare(sampleRate, getPreparedBlockSize());
    levelGain.reset(sampleRate, levelRampSeconds);
    levelGain.setCurrentAndTargetValue(levelGain.getTargetValue());
    reset();
}

// Drops the echoes still held in the core's lines; the level ramp is left as it is.
void MaxonDelayProcessor::reset()
{
    core->reset();
}

// Call only when allParametersFound is true, since the host parameter pointers are used untested.
void MaxonDelayProcessor::applySettings() noexcept
{
    const bool off = !onParameter->get();
    static_cast<juce::AudioProcessorParameter&>(*delayOffFlag).setValue(off ? 1.0f : 0.0f);

    // Must precede the delay time, because getDelayTimeMs divides by lastBpm and would otherwise
    // use the previous block's tempo.
    lastBpm.store(readTempo(), std::memory_order_relaxed);
    core->setDelayTimeMs(getDelayTimeMs());
    // 35 % becomes 0.35 x 0.81 = 0.2835. Even 100 % stays below a loop gain of 1, so repeats die
    // away.
    core->setFeedback(feedback.read() / percent * loopGainAtFullFeedback);
    core->setPingPong(pingPongParameter->get());
    // Sets only the target; renderEcho moves towards it sample by sample. A level of 35 gives 0.35
    // x 0.891, about 0.312.
    levelGain.setTargetValue(level.read() / percent * outputTrim);

    core->setCutoff(cutoff.read());
    core->setStaticCutoff(staticCutoff.read());
    core->setHighPass(highPass.read());
    core->setWidth(width.read());
    core->setPingPongOffsetDb(pingPongOffset.read());
    core->setPingPongRightOffsetDb(pingPongRightOffset.read());
}

void MaxonDelayProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    if (!allParametersFound)
    {
        buffer.clear();
        return;
    }
    // Runs before processWithBypass so that the bypass flag and the core's settings belong to this
    // block.
    applySettings();
    processWithBypass(BypassMode::parallel, buffer, echo);
}

void MaxonDelayProcessor::renderEcho(juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (channels == 0 || n == 0)
        return;

    // Channel 1 may not exist here, so the stereo path below must not be reached.
    if (getTotalNumOutputChannels() == 1 || channels == 1)
    {
        core->processMono(buffer.getWritePointer(0), n);
    }
    else
    {
        // The routing in use, not the one asked for: a switch keeps the old input until the core has
        // faded it out.
        if (core->isPingPongApplied())
        {
            // Index of the last input channel, kept inside the buffer: two inputs give 1, and no
            // inputs give 0 instead of -1. The loop copies that channel over the others of the
            // first pair and skips copying it onto itself.
            const int monoSum = juce::jlimit(0, channels - 1, getTotalNumInputChannels() - 1);
            for (int c = 0; c < 2; ++c)
                if (c != monoSum)
                    buffer.copyFrom(c, 0, buffer, monoSum, 0, n);
            buffer.applyGain(pingPongInputGain);
        }
        core->processStereo(buffer.getWritePointer(0), buffer.getWritePointer(1), n);
    }

    // Once the ramp has ended, one gain serves the whole buffer.
    if (!levelGain.isSmoothing())
    {
        buffer.applyGain(levelGain.getTargetValue());
        return;
    }
    auto* const* samples = buffer.getArrayOfWritePointers();
    for (int i = 0; i < n; ++i)
    {
        // Taken once per sample, outside the channel loop, so all channels share a gain; inside it
        // the ramp would advance once per channel and end too early.
        const float gain = levelGain.getNextValue();
        for (int c = 0; c < channels; ++c)
            samples[c][i] *= gain;
    }
}

juce::AudioProcessorEditor* MaxonDelayProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new MaxonDelayEditor(*this);
}

// copyState brings the tree up to date with the parameters before copying it. The byte count
// leaves out the terminating zero, so a reader must go by the size, as setStateInformation does.
// Without XML the block ends up empty.
void MaxonDelayProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    const auto xml = devState.copyState().createXml();
    const auto text = xml != nullptr ? xml->toString() : juce::String();
    destination.replaceAll(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void MaxonDelayProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || !tonedial::isReadableXmlText(data, sizeInBytes))
        return; // JUCE's reader is not safe on such bytes
    const auto text = juce::String::fromUTF8(static_cast<const char*>(data), sizeInBytes);
    auto restored = juce::ValueTree::fromXml(text);
    // The type test turns away well-formed XML that belongs to some other tree, leaving the
    // current state untouched.
    if (!restored.isValid() || restored.getType() != devState.state.getType())
        return;
    // Has to come before replaceState, which overwrites the current values this step draws on.
    keepCurrentWhereDamaged(restored, devState);
    devState.replaceState(restored);
}
} // namespace tw
