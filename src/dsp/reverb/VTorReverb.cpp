/*
 * Runs the reverb core as a wet-only module and keeps two of its tuning parameters, room length
 * and RT20, tied to a single size control. A change of the size or of a bound passes through
 * applySizeControl into those two parameters, and the audio side reads them back with the others
 * in snapshotParameters. processBlock cuts the host's block into pieces that fit the work buffer,
 * and processPiece takes a piece through pre-delay, core, silence check and mix gain. The silence
 * counters link followInputSilence, which runs before the core, with restTailIfQuiet, which runs
 * after it. prepareToPlay has to come first: until it has sized the work buffer, processBlock puts
 * out silence.
 */
#include "dsp/reverb/VTorReverb.h"

#include "core/modules/ModuleSetting.h"
#include "core/modules/SignalGuard.h"
#include "core/xml/Utf8.h"
#include "dsp/reverb/VTorReverbEditor.h"

#include <cmath>

namespace tw
{
namespace
{
constexpr int parameterVersionHint = 1;
// Root type of the saved tree. setStateInformation compares against it, so after a change here
// older states would leave the parameters as they are.
constexpr const char* stateType = "VTorReverbDevParams";
// Must equal the type that the ranges member is built with, since the state is written from that
// member but searched by this name.
constexpr const char* rangesType = "DevValues";

// One parameter's row. The skew is the exponent of JUCE's NormalisableRange: below 1 it gives the
// low end more of the travel. RT20 with skew 0.7 has 0.5^(1/0.7) = 0.37 of its range at mid
// travel, about 1.86 s, where a linear range would give 2.5 s.
struct ParameterDefinition
{
    const char* id;
    const char* name;
    float start, end, step, skew, defaultValue;
};

// The "DEV" group, in the order of VTorReverb<1>::Developer.
constexpr std::array<ParameterDefinition, VTorReverb<1>::numDeveloperParameters> developerDefinitions{{
    {"reverbRoomMs", "Room Ms", 10.0f, 200.0f, 1.0f, 1.0f, 117.0f},
    {"reverbRt20", "RT20", 0.01f, 5.0f, 0.01f, 0.7f, 0.82f},
    {"reverbEarly", "Early", 0.0f, 2.0f, 0.01f, 1.0f, 0.5f},
    {"reverbDetune", "Detune", 0.0f, 50.0f, 0.1f, 0.7f, 2.0f},
    {"reverbLowDampRate", "Low Damp Rate", 1.0f, 10.0f, 0.01f, 1.0f, 1.2f},
    {"reverbHighDampRate", "High Damp Rate", 1.0f, 10.0f, 0.01f, 1.0f, 2.1f},
    {"reverbPreDelay", "Pre-Delay ms", 0.0f, 50.0f, 1.0f, 1.0f, 10.0f},
    {"reverbWetSlope", "Wet Slope (higher = quieter)", 0.5f, 1.5f, 0.01f, 1.0f, 0.8f},
    {"reverbDrySlope", "Dry Slope (higher = louder)", 0.8f, 20.0f, 0.01f, 0.6f, 2.0f},
    {"reverbWetEnergySkew", "Wet Energy Skew", 0.5f, 1.0f, 0.001f, 1.0f, 1.0f},
    {"reverbDryCutSkew", "Dry Cut Skew", 0.7f, 1.0f, 0.001f, 1.0f, 0.98f},
    {"reverbWetGain", "Wet Gain", 0.0f, 1.0f, 0.01f, 1.0f, 0.86f},
}};

constexpr ParameterDefinition mixDefinition{"reverbMix", "Mix %", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f};
constexpr ParameterDefinition sizeDefinition{"reverbSize", "Size %", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f};
constexpr ParameterDefinition lowCutDefinition{"reverbLowCut", "Low Cut Hz", 50.0f, 500.0f, 1.0f, 1.0f, 50.0f};
constexpr ParameterDefinition highCutDefinition{"reverbHiCut", "Hi Cut Hz", 1000.0f, 20000.0f, 1.0f, 0.3755f, 5200.0f};

// The size control's bounds until a state or the editor sets others.
constexpr float initialRt20Low = 0.2f, initialRt20High = 3.0f;
constexpr float initialRoomLow = 39.0f, initialRoomHigh = 178.0f;

constexpr double mixRampSeconds = 0.1;
constexpr double bypassFadeSeconds = 0.1;
constexpr double longestPreDelayMs = 50.0;
constexpr double msPerSecond = 1000.0;
constexpr float silenceDb = -100.0f;
// A one-channel output carries the left wet channel this much lower.
constexpr float monoTrimDb = -1.0f;
constexpr int announceIntervalMs = 50;

// A level at or below -150 dBFS counts as silence: under the last bit of a 24-bit output.
const float silenceLevel = std::pow(10.0f, -150.0f / 20.0f);
// Input silent this long has left the pre-delay and the diffusers (about 2.2 room lengths of the
// longest room); only the decaying tail is left in the core.
constexpr double drainSeconds = 0.5;
// The tail must stay under the silence level this long, so that a zero crossing is not taken for it.
constexpr double quietSpanSeconds = 0.01;

// The largest magnitude is the greater of the maximum and the negated minimum: samples between
// -0.8 and 0.3 give 0.8.
float peakOf(const float* samples, int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax(samples, numSamples);
    return juce::jmax(range.getEnd(), -range.getStart());
}

// A size parameter the module makes itself: a host shows it as a control that moves others.
class MetaAudioParameterFloat : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;
    ~MetaAudioParameterFloat() override = default;
    bool isMetaParameter() const override { return true; }
};

juce::NormalisableRange<float> rangeOf(const ParameterDefinition& definition)
{
    return {definition.start, definition.end, definition.step, definition.skew};
}

std::unique_ptr<juce::AudioParameterFloat> makeParameter(const ParameterDefinition& definition)
{
    return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{definition.id, parameterVersionHint},
                                                       definition.name, rangeOf(definition), definition.defaultValue);
}

// AudioParameterFloat makes getValue private, so the read goes through the base class, where it is
// public. The same holds for the default below.
float normalisedOf(const juce::AudioProcessorParameter& parameter) noexcept
{
    return parameter.getValue();
}

float defaultNormalisedOf(const juce::AudioProcessorParameter& parameter) noexcept
{
    return parameter.getDefaultValue();
}

// The parameter's value, or its default when the value is not finite, limited to its range.
float saneValueOf(const juce::AudioParameterFloat& parameter) noexcept
{
    const auto& range = parameter.getNormalisableRange();
    const float value = parameter.get();
    // Tested before the limit because every comparison with NaN is false, so jlimit would hand a
    // NaN straight through.
    if (!std::isfinite(value))
        return parameter.convertFrom0to1(defaultNormalisedOf(parameter));
    return juce::jlimit(range.start, range.end, value);
}

// The 0..1 position rather than the value in units, so a mix or size parameter supplied from
// outside works whatever its range: 50 on a linear 0..100 range reads as 0.5.
float saneNormalisedOf(const juce::AudioParameterFloat& parameter) noexcept
{
    const float value = normalisedOf(parameter);
    return std::isfinite(value) ? juce::jlimit(0.0f, 1.0f, value) : defaultNormalisedOf(parameter);
}

// Cuts off to an exact 0 at silenceDb and below; -1 dB gives about 0.891.
float gainOfDb(float db) noexcept
{
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

// Also false while no message manager exists, so the size control then takes its deferred path.
bool onMessageThread() noexcept
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// These names are property keys in the saved state, so a new suffix would orphan the bounds of
// stored sessions.
juce::Identifier lowBoundName(const juce::String& id)
{
    return id + "_min";
}

juce::Identifier highBoundName(const juce::String& id)
{
    return id + "_max";
}
} // namespace

// Re-applies the size control when a bound changes (message thread).
class VTorReverb<1>::DevTreeListener : public juce::ValueTree::Listener
{
public:
    explicit DevTreeListener(VTorReverb<1>& owner) : module(owner) { module.ranges.addListener(this); }
    ~DevTreeListener() override { module.ranges.removeListener(this); }

    // Fires once for each property that changes, so restoring several bounds re-applies the size
    // several times, the last time with the full set.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override
    {
        module.readBounds();
        module.applySizeControl();
    }

private:
    VTorReverb<1>& module;
};

// Re-applies the size control when the size changes (any thread).
class VTorReverb<1>::DevParamListener : public juce::AudioProcessorParameter::Listener
{
public:
    explicit DevParamListener(VTorReverb<1>& owner) : module(owner) { module.user.size->addListener(this); }
    ~DevParamListener() override { module.user.size->removeListener(this); }

    void parameterValueChanged(int, float) override { module.applySizeControl(); }
    void parameterGestureChanged(int, bool) override {}

private:
    VTorReverb<1>& module;
};

// Polls a flag, so that the audio thread need not post a message itself, which could lock or
// allocate. The callback runs on the message thread, where listeners may be told.
class VTorReverb<1>::Announcer : public juce::Timer
{
public:
    explicit Announcer(VTorReverb<1>& owner) : module(owner) { startTimer(announceIntervalMs); }
    ~Announcer() override { stopTimer(); }
    void timerCallback() override { module.announceSizeControl(); }

private:
    VTorReverb<1>& module;
};

VTorReverb<1>::VTorReverb() : VTorReverb(UserParameters{}) {}

// The order of the members matters: createLayout, called while developerState is built, fills
// developer and user. Both are declared earlier; if they came later, their own initialisers would
// wipe the pointers it stored.
VTorReverb<1>::VTorReverb(UserParameters userParameters)
    : TarnwellProcessorModuleBase("VTorReverb", 0, stereoBuses()),
      user(userParameters),
      wetFade(0, getBypassParameter()),
      developerState(*this, nullptr, stateType, createLayout(userParameters))
{
    // Index 1 is RT20 and index 0 the room length, so the table's order is relied on here. The
    // range listener is not attached yet, so these four writes trigger nothing and readBounds
    // picks them up in one go.
    ranges.setProperty(lowBoundName(developerDefinitions[1].id), initialRt20Low, nullptr);
    ranges.setProperty(highBoundName(developerDefinitions[1].id), initialRt20High, nullptr);
    ranges.setProperty(lowBoundName(developerDefinitions[0].id), initialRoomLow, nullptr);
    ranges.setProperty(highBoundName(developerDefinitions[0].id), initialRoomHigh, nullptr);
    readBounds();

    rangeListener = std::make_unique<DevTreeListener>(*this);
    sizeListener = std::make_unique<DevParamListener>(*this);
    // Replaces the table's defaults for the two parameters that follow the size. With size at 50 %
    // the room becomes 39 + 139 x 0.5 = 108.5, snapped to 109 ms instead of 117, and RT20 becomes
    // 1.6 s instead of 0.82.
    applySizeControl();
    announcer = std::make_unique<Announcer>(*this);
}

VTorReverb<1>::~VTorReverb()
{
    // The size listener leaves the size parameter before the parameter state frees a size it made.
    announcer.reset();
    // A size parameter supplied from outside outlives the module; a listener left on it would call
    // into a destroyed object.
    sizeListener.reset();
    rangeListener.reset();
}

// Ownership moves into the layout, while developer and user keep raw pointers taken before the
// move. Supplied user parameters are not added, so they are missing from this module's saved
// state: given just a mix, the USER group holds size, low cut and high cut.
juce::AudioProcessorValueTreeState::ParameterLayout VTorReverb<1>::createLayout(UserParameters given)
{
    auto developerGroup = std::make_unique<juce::AudioProcessorParameterGroup>("DEV", "DEV", " | ");
    for (std::size_t i = 0; i < developerDefinitions.size(); ++i)
    {
        auto parameter = makeParameter(developerDefinitions[i]);
        developer[i] = parameter.get();
        developerGroup->addChild(std::move(parameter));
    }

    auto userGroup = std::make_unique<juce::AudioProcessorParameterGroup>("USER", "USER", " | ");
    const auto makeMissing =
        [&userGroup](juce::AudioParameterFloat*& slot, const ParameterDefinition& definition, bool meta)
    {
        if (slot != nullptr)
            return;
        std::unique_ptr<juce::AudioParameterFloat> parameter;
        if (meta)
            parameter = std::make_unique<MetaAudioParameterFloat>(
                juce::ParameterID{definition.id, parameterVersionHint}, definition.name, rangeOf(definition),
                definition.defaultValue);
        else
            parameter = makeParameter(definition);
        slot = parameter.get();
        userGroup->addChild(std::move(parameter));
    };
    makeMissing(given.mix, mixDefinition, false);
    makeMissing(given.size, sizeDefinition, true);
    makeMissing(given.lowCut, lowCutDefinition, false);
    makeMissing(given.highCut, highCutDefinition, false);
    // The lambda filled the null slots of the local copy. Until this line user still holds the
    // nulls it was constructed with, and the getters would dereference them.
    user = given;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::move(developerGroup), std::move(userGroup));
    return layout;
}

void VTorReverb<1>::readBounds()
{
    // A bound that is missing, not a number or outside the range of the parameter it bounds stays as
    // it was (its first value while the module is built).
    const auto store = [this](Bounds& bounds, Developer which, float lowFallback, float highFallback)
    {
        const auto& parameter = getDeveloperParameter(which);
        const auto& range = parameter.getNormalisableRange();
        const auto id = parameter.getParameterID();
        const auto sane = [&](const juce::Identifier& property, float fallback) {
            return static_cast<float>(readSetting(ranges, property, {range.start, range.end}, fallback));
        };
        // On the first run the atomics still hold 0, which is no usable fallback, so the initial
        // constants stand in. Later runs fall back on the bound already in force.
        const bool first = !boundsRead;
        bounds.low.store(sane(lowBoundName(id), first ? lowFallback : bounds.low.load()));
        bounds.high.store(sane(highBoundName(id), first ? highFallback : bounds.high.load()));
    };
    store(roomBounds, Developer::roomMs, initialRoomLow, initialRoomHigh);
    store(rt20Bounds, Developer::rt20, initialRt20Low, initialRt20High);
    boundsRead = true;
}

void VTorReverb<1>::applySizeControl()
{
    // Read once, so that room and RT20 are placed from the same size even if it moves on another
    // thread meanwhile.
    const float size = saneNormalisedOf(*user.size);
    applyDevRanges(size, Developer::roomMs, roomBounds);
    applyDevRanges(size, Developer::rt20, rt20Bounds);
}

// Linear between the bounds: size 0.25 with 39..178 ms gives 39 + 139 x 0.25 = 73.75, which the
// conversion snaps to 74 ms. Nothing orders the bounds; with low above high the parameter falls as
// the size grows.
void VTorReverb<1>::applyDevRanges(float size, Developer which, const Bounds& bounds)
{
    auto& parameter = getDeveloperParameter(which);
    const float low = bounds.low.load();
    const float high = bounds.high.load();
    const float value = low + (high - low) * juce::jlimit(0.0f, 1.0f, size);
    const float normalised = parameter.convertTo0to1(value);
    // Notifying runs the listeners and the host's callbacks on the calling thread, and those may
    // lock or allocate, so it is kept to the message thread.
    if (onMessageThread())
    {
        parameter.setValueNotifyingHost(normalised);
        return;
    }
    // Another thread (the host's automation on the audio thread): only the atomic value changes here;
    // its listeners hear of it on the message thread.
    static_cast<juce::AudioProcessorParameter&>(parameter).setValue(normalised);
    // Set after the value, with release order, so that the thread that sees the flag also sees the
    // value it stands for.
    sizeControlPending.store(true, std::memory_order_release);
}

void VTorReverb<1>::announceSizeControl()
{
    // The flag is cleared before the values are read. A change that lands in between raises it
    // again and is told on the next tick; clearing it afterwards could lose that change.
    if (!sizeControlPending.exchange(false, std::memory_order_acq_rel))
        return;
    for (auto which : {Developer::roomMs, Developer::rt20})
    {
        auto& parameter = getDeveloperParameter(which);
        // Reports the value already stored and sets nothing, so a newer value written by the audio
        // thread meanwhile is not overwritten.
        parameter.sendValueChangedMessageToListeners(normalisedOf(parameter));
    }
}

// Covers the parameters this processor holds, not user parameters supplied from outside; those are
// guarded where they are read. It replaces non-finite values by the default and leaves finite ones
// alone.
void VTorReverb<1>::repairParameters()
{
    for (auto* parameter : developerState.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::AudioParameterFloat*>(parameter);
            ranged != nullptr && !std::isfinite(ranged->get()))
            ranged->setValueNotifyingHost(defaultNormalisedOf(*ranged));
}

float VTorReverb<1>::saneValue(Developer which) const noexcept
{
    return saneValueOf(getDeveloperParameter(which));
}

// Runs for each piece. The core takes new room, RT20 and gain targets at the start of a 20 ms
// ramp, so one that arrives during a ramp waits for its end; cuts, damp rates and detune act with
// the next core block.
void VTorReverb<1>::snapshotParameters() noexcept
{
    using P = VTorReverbCore::Parameter;
    // The core adds its input times this gain to its output and starts out with a gain of 1, so
    // the zero is what keeps the module wet only.
    core.setTarget(P::dryGain, 0.0);
    core.setTarget(P::roomMs, saneValue(Developer::roomMs));
    core.setTarget(P::rt20Seconds, saneValue(Developer::rt20));
    core.setTarget(P::early, saneValue(Developer::early));
    core.setTarget(P::detune, saneValue(Developer::detune));
    core.setTarget(P::lowDampRate, saneValue(Developer::lowDampRate));
    core.setTarget(P::highDampRate, saneValue(Developer::highDampRate));
    core.setTarget(P::wetGain, saneValue(Developer::wetGain));
    core.setTarget(P::lowCutHz, saneValueOf(*user.lowCut));
    core.setTarget(P::highCutHz, saneValueOf(*user.highCut));

    const auto delay = static_cast<float>(saneValue(Developer::preDelayMs) * sampleRate / msPerSecond);
    // The delay in samples, 480 for 10 ms at 48 kHz, is held within the capacity that
    // prepareToPlay gave the line.
    preDelay.setDelay(juce::jlimit(0.0f, static_cast<float>(preDelay.getMaximumDelayInSamples()), delay));
    mixSmoother.setTargetValue(saneNormalisedOf(*user.mix));
}

void VTorReverb<1>::prepareToPlay(double newSampleRate, int maximumBlockSize)
{
    TarnwellProcessorModuleBase::prepareToPlay(newSampleRate, maximumBlockSize);
    sampleRate = newSampleRate;
    // At least 1, because this length is the step of the loop in processBlock, which would not
    // advance with 0.
    const int preparedLength = juce::jmax(1, maximumBlockSize);
    const juce::dsp::ProcessSpec stereo{newSampleRate, static_cast<juce::uint32>(preparedLength), 2};
    wetFade.setRampLength(bypassFadeSeconds);
    wetFade.prepare(stereo);

    // Stereo whatever the bus layout; processPiece adapts mono on both sides. With other channel
    // counts the core's prepare returns before it resets.
    core.config = {newSampleRate, 2, 2, preparedLength};
    core.prepare();
    work.setSize(2, preparedLength);
    silence.setSize(2, preparedLength);
    silence.clear();

    // At 48 kHz the drain takes 24000 samples and the quiet span 480.
    drainSamples = static_cast<int>(std::ceil(drainSeconds * newSampleRate));
    quietSpanSamples = static_cast<int>(std::ceil(quietSpanSeconds * newSampleRate));
    mixSmoother.reset(static_cast<int>(std::floor(newSampleRate * mixRampSeconds)));
    mixSmoother.setCurrentAndTargetValue(saneNormalisedOf(*user.mix));

    preDelay.prepare(stereo);
    // Comes before snapshotParameters, which limits the delay to this capacity: 2205 samples at
    // 44.1 kHz.
    preDelay.setMaximumDelayInSamples(static_cast<int>(longestPreDelayMs * newSampleRate / msPerSecond));

    // Has to come before the reset, which makes the core's ramps start at their targets. Otherwise
    // the first block would ramp the dry gain down from the core's initial 1 and let the input
    // through.
    snapshotParameters();
    reset();
}

void VTorReverb<1>::reset()
{
    wetFade.reset();
    core.reset();
    work.clear();
    // Jumps to the present mix, so that sound after a reset does not begin with a ramp from an old
    // value.
    mixSmoother.setCurrentAndTargetValue(saneNormalisedOf(*user.mix));
    preDelay.reset();
    silentInputSamples = 0;
    quietTailSamples = 0;
    tailAtRest = false;
}

// Looks at the input ahead of the pre-delay. A single sample above the threshold wakes the core
// within the same piece, so an onset is not lost.
void VTorReverb<1>::followInputSilence(const float* left, const float* right, int numSamples) noexcept
{
    if (peakOf(left, numSamples) > silenceLevel || peakOf(right, numSamples) > silenceLevel)
    {
        silentInputSamples = 0;
        quietTailSamples = 0;
        tailAtRest = false;
        return;
    }
    // Capped at the drain length, so that long silence cannot overflow the counter. With pieces of
    // 512 samples at 48 kHz the cap is reached in the 47th.
    silentInputSamples = juce::jmin(silentInputSamples + numSamples, drainSamples);
}

// Judges the core's output, and returns at once for a piece whose input had sound.
void VTorReverb<1>::restTailIfQuiet(float* left, float* right, int numSamples) noexcept
{
    if (silentInputSamples == 0)
        return;
    const bool quiet = peakOf(left, numSamples) <= silenceLevel && peakOf(right, numSamples) <= silenceLevel;
    quietTailSamples = quiet ? juce::jmin(quietTailSamples + numSamples, quietSpanSamples) : 0;
    // Both conditions are needed. After a click with 50 ms of pre-delay the output is quiet for
    // longer than the 10 ms span although the click is still on its way; the drain time keeps it
    // from being cleared.
    if (silentInputSamples < drainSamples || quietTailSamples < quietSpanSamples)
        return;
    core.reset();
    preDelay.reset();
    // The resets act on later pieces, so this one is zeroed by hand to end in exact silence too.
    juce::FloatVectorOperations::clear(left, numSamples);
    juce::FloatVectorOperations::clear(right, numSamples);
    tailAtRest = true;
}

void VTorReverb<1>::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    const int outputs = juce::jmin(getTotalNumOutputChannels(), buffer.getNumChannels());
    // Outputs without a matching input may hold leftovers from the host.
    for (int channel = getTotalNumInputChannels(); channel < outputs; ++channel)
        buffer.clear(channel, 0, numSamples);

    wetFade.followBypass();
    // Fully bypassed with no fade left to play, or not yet prepared.
    if ((wetFade.isBypassed() && !wetFade.hasDrySamples()) || work.getNumChannels() < 2)
    {
        buffer.clear();
        return;
    }

    juce::dsp::AudioBlock<float> output(buffer);
    output = output.getSubsetChannelBlock(0, static_cast<size_t>(outputs));
    const int pieceLength = work.getNumSamples();
    // Handles host blocks longer than announced: prepared for 512, a block of 1200 runs as 512,
    // 512 and 176.
    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const int length = juce::jmin(pieceLength, numSamples - start);
        auto piece = output.getSubBlock(static_cast<size_t>(start), static_cast<size_t>(length));
        if (wetFade.isBypassed() && !wetFade.hasDrySamples())
        {
            piece.clear(); // the fade ended in an earlier piece of this block
            continue;
        }
        // Kept from before the processing, because the fade may end inside popDrySamples and the
        // push and the pop have to stay paired.
        const bool fading = wetFade.hasDrySamples();
        if (fading) // the dry side of a wet-only module is silence
            wetFade.pushDrySamples(juce::dsp::AudioBlock<const float>(silence)
                                       .getSubsetChannelBlock(0, static_cast<size_t>(outputs))
                                       .getSubBlock(0, static_cast<size_t>(length)));
        processPiece(buffer, start, length);
        if (fading)
        {
            wetFade.popDrySamples(piece);
            // The fade into bypass has just ended. Clearing here keeps the old tail from resuming
            // when the module is switched on again.
            if (!wetFade.hasDrySamples() && wetFade.isBypassed())
                reset();
        }
    }
}

void VTorReverb<1>::processPiece(juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    auto* left = work.getWritePointer(0);
    auto* right = work.getWritePointer(1);
    // With no input the work buffer gets silence and a running tail still rings out; a single
    // input feeds both sides.
    const int inputs = juce::jmin(getTotalNumInputChannels(), buffer.getNumChannels());
    if (inputs <= 0)
    {
        juce::FloatVectorOperations::clear(left, numSamples);
        juce::FloatVectorOperations::clear(right, numSamples);
    }
    else
    {
        juce::FloatVectorOperations::copy(left, buffer.getReadPointer(0, start), numSamples);
        juce::FloatVectorOperations::copy(right, buffer.getReadPointer(inputs == 1 ? 0 : 1, start), numSamples);
    }
    sanitiseSamples(left, numSamples);
    sanitiseSamples(right, numSamples);

    snapshotParameters();
    followInputSilence(left, right, numSamples);
    float* channels[] = {left, right};
    if (tailAtRest)
    {
        juce::FloatVectorOperations::clear(left, numSamples);
        juce::FloatVectorOperations::clear(right, numSamples);
    }
    else
    {
        // Pushing before popping lets a delay of zero return the present sample.
        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                preDelay.pushSample(channel, channels[channel][i]);
                channels[channel][i] = preDelay.popSample(channel);
            }
        // Works in place: the core copies a stretch of input before it writes the same stretch of
        // output.
        core.processBlock(channels, channels, numSamples);
        if (!allFinite(left, numSamples) || !allFinite(right, numSamples))
        {
            // Never expected with sane settings; a broken tail starts afresh rather than staying broken.
            core.reset();
            juce::FloatVectorOperations::clear(left, numSamples);
            juce::FloatVectorOperations::clear(right, numSamples);
        }
        restTailIfQuiet(left, right, numSamples);
    }

    // The smoother advances by the whole piece even while the tail rests, so the mix is up to date
    // when sound returns.
    const float mixStart = mixSmoother.getCurrentValue();
    const float mixEnd = mixSmoother.skip(numSamples);
    const int outputs = juce::jmin(getTotalNumOutputChannels(), buffer.getNumChannels());
    if (outputs == 1)
        juce::FloatVectorOperations::multiply(left, gainOfDb(monoTrimDb), numSamples);

    // The wet gain is (skew x mix)^slope. Mix 0.5 with skew 1 and slope 0.8 gives about 0.574. The
    // base does not exceed 1, so a higher slope is quieter, and mix 0 gives exactly 0 because the
    // slope stays at 0.5 or more.
    const float skew = saneValue(Developer::wetEnergySkew);
    const float slope = saneValue(Developer::wetSlope);
    // The power is taken at the two ends, with a linear ramp between them. The next piece starts
    // from this one's end mix, so a moving mix makes no step.
    const float gainStart = std::pow(skew * mixStart, slope);
    const float gainEnd = std::pow(skew * mixEnd, slope);
    for (int channel = 0; channel < outputs; ++channel)
    {
        // The core has two channels; further outputs are silenced.
        if (channel < 2)
            buffer.copyFromWithRamp(channel, start, channels[channel], numSamples, gainStart, gainEnd);
        else
            buffer.clear(channel, start, numSamples);
    }
}

juce::AudioProcessorEditor* VTorReverb<1>::createEditor()
{
    return new VTorReverbEditor(*this);
}

void VTorReverb<1>::getStateInformation(juce::MemoryBlock& destination)
{
    // The state tree learns of values through parameter listeners. Without this call, a room
    // length or RT20 set on the audio thread could be saved with its old value.
    announceSizeControl();
    auto tree = developerState.copyState();
    // A copy, because a tree node can have one parent only and ranges has to stay a root of its
    // own.
    tree.addChild(ranges.createCopy(), 0, nullptr);
    const auto xml = tree.createXml();
    const auto text = xml != nullptr ? xml->toString() : juce::String();
    destination.replaceAll(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void VTorReverb<1>::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || !tonedial::isReadableXmlText(data, sizeInBytes))
        return; // JUCE's reader is not safe on such bytes
    const auto text = juce::String::fromUTF8(static_cast<const char*>(data), sizeInBytes);
    if (text.isEmpty())
        return;

    // Text that does not parse gives an invalid tree, which has neither the child nor the type
    // tested below, so nothing changes.
    auto tree = juce::ValueTree::fromXml(text);
    const auto restoredRanges = tree.getChildWithName(rangesType);
    // Taken out before replaceState. Left in, it would become part of developerState, and the next
    // save would write it beside the current one.
    if (restoredRanges.isValid())
        tree.removeChild(restoredRanges, nullptr);
    if (tree.hasType(stateType))
    {
        keepCurrentWhereDamaged(tree, developerState);
        developerState.replaceState(tree);
        repairParameters();
    }
    // Comes after the parameters, so a changed bound is applied with the restored size. Copying
    // into ranges rather than assigning it keeps the same underlying tree for the listener and
    // other holders.
    if (restoredRanges.isValid())
        ranges.copyPropertiesAndChildrenFrom(restoredRanges, nullptr);
}
} // namespace tw
