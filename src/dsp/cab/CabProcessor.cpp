#include "dsp/cab/CabProcessor.h"

#include "dsp/editor_base/SliderColumnEditor.h"

#include "core/modules/ModuleSetting.h"
#include "core/modules/SignalGuard.h"

#include <algorithm>

namespace
{
const juce::Identifier trimProperty{"convolutionOut"};
constexpr float defaultTrimDb = 5.0f;
constexpr float silenceDb = -100.0f;
// Silence up to far past the developer editor's slider; anything beyond is damage.
constexpr tw::SettingRange trimRange{-1000.0, 24.0};
constexpr double builtInRate = 96000.0; // the rate the cabinets' levels were set at
constexpr int refillHz = 10;

// Loudness weighting of the manual path: +3 dB below and -3 dB above 800 Hz, both with Q 0.4.
constexpr float weightingHz = 800.0f;
constexpr float weightingQ = 0.4f;
const float weightingShelfGain = std::pow(10.0f, 0.15f);
constexpr float normalisedEnergyRoot = 0.125f;
constexpr float smallestEnergy = 1.0e-8f;

// The convolvers' slots, in order: the choice each one plays.
constexpr std::array<int, IrConvolver::numSlots> choiceOfSlot{CabProcessor::cabinet1, CabProcessor::custom,
                                                              CabProcessor::cabinet2, CabProcessor::cabinet3};

// -1 for a choice without a response (no cabinet, or a value out of range).
constexpr int slotIndexForChoice(int choice) noexcept
{
    const auto found = std::find(choiceOfSlot.begin(), choiceOfSlot.end(), choice);
    return found != choiceOfSlot.end() ? static_cast<int>(found - choiceOfSlot.begin()) : -1;
}

constexpr auto cabinet1Slot = static_cast<size_t>(slotIndexForChoice(CabProcessor::cabinet1));
constexpr auto customSlot = static_cast<size_t>(slotIndexForChoice(CabProcessor::custom));
constexpr auto cabinet2Slot = static_cast<size_t>(slotIndexForChoice(CabProcessor::cabinet2));
constexpr auto cabinet3Slot = static_cast<size_t>(slotIndexForChoice(CabProcessor::cabinet3));
} // namespace

CabProcessor::CabProcessor(const void* ir1, int ir1Size, double ir1Rate, const void* ir2, int ir2Size, double ir2Rate,
                           const void* ir3, int ir3Size, double ir3Rate, bool builtInsManually, bool customManually)
    : TarnwellProcessorModuleBase("Cab", 0, stereoBuses()),
      processBuiltInIrsManually(builtInsManually),
      processCustomIrManually(customManually)
{
    formatManager.registerBasicFormats();
    loadImpulseResponseSlot(slots[cabinet1Slot], ir1, ir1Size, ir1Rate, processBuiltInIrsManually, true);
    loadImpulseResponseSlot(slots[cabinet2Slot], ir2, ir2Size, ir2Rate, processBuiltInIrsManually, true);
    loadImpulseResponseSlot(slots[cabinet3Slot], ir3, ir3Size, ir3Rate, processBuiltInIrsManually, true);
    for (int slot = 0; slot < IrConvolver::numSlots; ++slot)
        stageSlot(slot, false);
    setSelectedIR(cabinet1, false);
    getState().setProperty(trimProperty, defaultTrimDb, nullptr);
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimerHz(refillHz);
}

CabProcessor::~CabProcessor()
{
    stopTimer();
}

bool CabProcessor::isManual(int choice) const noexcept
{
    if (choice == custom)
        return processCustomIrManually;
    return slotIndexForChoice(choice) >= 0 && processBuiltInIrsManually;
}

void CabProcessor::loadImpulseResponseSlot(ImpulseResponseSlot& slot, const void* data, int size, double rate,
                                           bool manual, bool skipTrim)
{
    if (rate == 0.0)
    {
        juce::Logger::writeToLog("Trying to initialize an IR with sampleRate 0.0!!!");
        return;
    }
    if (data == nullptr || size <= 0)
        return;
    std::unique_ptr<juce::AudioFormatReader> reader(formatManager.createReaderFor(
        std::make_unique<juce::MemoryInputStream>(data, static_cast<size_t>(size), false)));
    if (reader == nullptr)
    {
        juce::Logger::writeToLog("CabProcessor: a built-in impulse response could not be read");
        return;
    }
    juce::AudioBuffer<float> ir(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&ir, 0, ir.getNumSamples(), 0, true, true);
    slot = processImpulseResponse(std::move(ir), rate, manual, skipTrim);
    slotFilled[static_cast<size_t>(&slot - slots.data())].store(!slot.isEmpty());
}

ImpulseResponseSlot CabProcessor::processImpulseResponse(juce::AudioBuffer<float> ir, double rate, bool manual,
                                                         bool skipTrim)
{
    sanitiseImpulseResponse(ir);
    if (manual)
    {
        juce::Logger::writeToLog("Trimming and Normalising IR manually!");
        if (!skipTrim)
            ir = trimImpulseResponse(ir);
        filterAndNormaliseImpulseResponse(ir, rate);
    }
    return {std::move(ir), rate};
}

void CabProcessor::filterAndNormaliseImpulseResponse(juce::AudioBuffer<float>& ir, double rate)
{
    using Maker = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto lowShelf = Maker::makeLowShelf(rate, weightingHz, weightingQ, weightingShelfGain);
    const auto highShelf = Maker::makeHighShelf(rate, weightingHz, weightingQ, 1.0f / weightingShelfGain);

    // The weighted copy only measures; the response keeps its own spectrum.
    float largestEnergy = 0.0f;
    std::vector<float> weighted(static_cast<size_t>(ir.getNumSamples()));
    for (int c = 0; c < ir.getNumChannels(); ++c)
    {
        std::copy(ir.getReadPointer(c), ir.getReadPointer(c) + ir.getNumSamples(), weighted.begin());
        float* channels[] = {weighted.data()};
        juce::dsp::AudioBlock<float> block(channels, 1, weighted.size());
        for (const auto& coefficients : {lowShelf, highShelf})
        {
            juce::dsp::IIR::Filter<float> filter(new juce::dsp::IIR::Coefficients<float>(coefficients));
            filter.reset();
            filter.process(juce::dsp::ProcessContextReplacing<float>(block));
        }
        float energy = 0.0f;
        for (const float v : weighted)
            energy += v * v;
        largestEnergy = std::max(largestEnergy, energy);
    }
    float gain = largestEnergy < smallestEnergy ? 1.0f : normalisedEnergyRoot / std::sqrt(largestEnergy);
    if (rate > 0.0)
        gain *= static_cast<float>(std::sqrt(builtInRate / rate));
    ir.applyGain(gain);
}

void CabProcessor::stageSlot(int slotIndex, bool onlySpent)
{
    const auto& slot = slots[static_cast<size_t>(slotIndex)];
    const bool convolutionTrims = !isManual(choiceOfSlot[static_cast<size_t>(slotIndex)]);
    for (auto* convolver : {&convolverLeft, &convolverRight})
    {
        if (onlySpent)
            convolver->restageSpent(slotIndex, slot, convolutionTrims, convolutionTrims);
        else
            convolver->stage(slotIndex, slot, convolutionTrims, convolutionTrims);
    }
}

void CabProcessor::refillStagedImpulseResponses()
{
    const std::lock_guard<std::mutex> lock(slotsLock);
    for (int slot = 0; slot < IrConvolver::numSlots; ++slot)
        stageSlot(slot, true);
}

void CabProcessor::setSelectedIR(int value, bool loadNow)
{
    selectedIr.store(value);
    setBypassQuietly(value == noCabinet);
    const int slot = slotIndexForChoice(value);
    // An empty slot (custom before any was loaded) changes nothing: the last response keeps playing.
    if (slot >= 0 && slotFilled[static_cast<size_t>(slot)].load())
    {
        convolverLeft.request(slot);
        convolverRight.request(slot);
        if (loadNow)
        {
            refillStagedImpulseResponses();
            convolverLeft.loadRequested();
            convolverRight.loadRequested();
        }
    }
    // On the message thread the spent copies can be replaced at once instead of at the next tick.
    if (!loadNow && juce::MessageManager::existsAndIsCurrentThread())
        refillStagedImpulseResponses();
    updateRateGain();
}

void CabProcessor::setExternalImpulseResponse(const juce::AudioBuffer<float>& ir, double rate)
{
    juce::Logger::writeToLog("entering setExternalImpulseResponse at " + juce::Time::getCurrentTime().toISO8601(true));
    juce::Logger::writeToLog("irBuffer.getNumChannels() = " + juce::String(ir.getNumChannels()));
    juce::Logger::writeToLog("irBuffer.getNumSamples() = " + juce::String(ir.getNumSamples()));
    juce::Logger::writeToLog("sampleRate = " + juce::String(rate));
    if (rate == 0.0)
    {
        juce::Logger::writeToLog("Trying to initialize an IR with sampleRate 0.0!!!");
    }
    else
    {
        juce::AudioBuffer<float> copy;
        copy.makeCopyOf(ir);
        auto processed = processImpulseResponse(std::move(copy), rate, processCustomIrManually, false);
        {
            const std::lock_guard<std::mutex> lock(slotsLock);
            slots[customSlot] = std::move(processed);
            slotFilled[customSlot].store(!slots[customSlot].isEmpty());
            stageSlot(static_cast<int>(customSlot), false);
        }
        if (selectedIr.load() == custom)
        {
            convolverLeft.request(static_cast<int>(customSlot));
            convolverRight.request(static_cast<int>(customSlot));
        }
        updateRateGain();
    }
    juce::Logger::writeToLog("====================================");
}

void CabProcessor::setTrim(float db)
{
    juce::Logger::writeToLog("CabProcessor: Setting trim to " + juce::String(db));
    getState().setProperty(trimProperty, db, nullptr);
    applyTrim(); // also when the tree held this value already and told no listener
}

void CabProcessor::applyTrim()
{
    trimDb = static_cast<float>(tw::readSetting(getState(), trimProperty, trimRange, trimDb));
    trimGain.store(trimDb > silenceDb ? std::pow(10.0f, trimDb / 20.0f) : 0.0f);
}

void CabProcessor::updateRateGain() noexcept
{
    const double rate = sampleRate.load();
    if (isManual(selectedIr.load()) || rate <= 0.0)
        rateGain.store(1.0f);
    else
        rateGain.store(static_cast<float>(1.0 / std::sqrt(rate / builtInRate)));
}

void CabProcessor::prepareToPlay(double newSampleRate, int maximumBlockSize)
{
    sampleRate.store(newSampleRate);
    TarnwellProcessorModuleBase::prepareToPlay(newSampleRate, maximumBlockSize);
    refillStagedImpulseResponses();
    const auto block = static_cast<juce::uint32>(juce::jmax(1, maximumBlockSize));
    convolverLeft.prepare(newSampleRate, block);
    convolverRight.prepare(newSampleRate, block);
    updateRateGain();
}

void CabProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWithBypass(
        BypassMode::insert, buffer,
        [this](juce::AudioBuffer<float>& piece)
        {
            const auto n = piece.getNumSamples();
            const auto channels = juce::jmin(piece.getNumChannels(), 2);
            juce::dsp::AudioBlock<float> block(piece);
            for (int c = 0; c < channels; ++c)
            {
                tw::sanitiseSamples(piece.getWritePointer(c), n);
                (c == 0 ? convolverLeft : convolverRight).process(block.getSingleChannelBlock(static_cast<size_t>(c)));
            }
            piece.applyGain(trimGain.load(std::memory_order_relaxed) * rateGain.load(std::memory_order_relaxed));
            for (int c = 0; c < channels; ++c)
            {
                if (!tw::allFinite(piece.getReadPointer(c), n))
                {
                    piece.clear(c, 0, n);
                    (c == 0 ? convolverLeft : convolverRight).reset();
                }
            }
        });
}

void CabProcessor::reset()
{
    convolverLeft.reset();
    convolverRight.reset();
}

void CabProcessor::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    // Applied, never written back: JUCE's removeAllProperties, which a restore of a state without
    // this property runs, removes until the tree is empty, and a listener that put the property back
    // kept it going for ever.
    if (property == trimProperty)
        applyTrim();
}

juce::AudioProcessorEditor* CabProcessor::createEditor()
{
    return new SliderColumnEditor(*this, developerRows::cab);
}
