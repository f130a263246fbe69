/*
 * Runs each channel through its own neural cab model, with one gain before the models and another
 * after them. The settings live in the state tree; a property change or a setter call reads the
 * tree again, holds the value to its range and publishes the result to the audio thread through
 * atomics. The audio thread sanitises the samples, applies the input gain, runs the models and
 * applies the output gain, in that order. Preparing has to come before processing, because the
 * models' step size and filter depend on the sample rate.
 */
#include "dsp/cab_drive/Keltro1Processor.h"

#include "dsp/editor_base/SliderColumnEditor.h"

#include "core/modules/ModuleSetting.h"
#include "core/modules/SignalGuard.h"

namespace
{
const juce::Identifier driveProperty{"keltroDrive"};
const juce::Identifier amountProperty{"keltroAmount"};
const juce::Identifier outBoostProperty{"keltroOutBoost"};
constexpr float silenceDb = -100.0f;
// Silence up to far past the developer editor's sliders; anything beyond is damage.
constexpr tw::SettingRange driveRange{-1000.0, 48.0};
constexpr tw::SettingRange amountRange{0.0, 1.0};
constexpr tw::SettingRange outBoostRange{-1000.0, 24.0};

float gainFromDb(float db) noexcept
{
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}
} // namespace

// A model whose network fails to load is still created and passes its input through, so every
// entry of models can be used without a null check.
Keltro1Processor::Keltro1Processor() : TarnwellProcessorModuleBase("Keltro1", 0, stereoBuses())
{
    for (auto& model : models)
        model = NeuralCabModel::create();
    auto& tree = getState();
    tree.setProperty(driveProperty, defaultDriveDb, nullptr);
    tree.setProperty(amountProperty, defaultAmount, nullptr);
    tree.setProperty(outBoostProperty, defaultOutBoostDb, nullptr);
}

Keltro1Processor::~Keltro1Processor()
{
    juce::Logger::writeToLog("Keltro1Processor::~Keltro1Processor()");
}

void Keltro1Processor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    TarnwellProcessorModuleBase::prepareToPlay(sampleRate, maximumBlockSize);
    for (auto& model : models)
        model->prepare(sampleRate);
}

void Keltro1Processor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWithBypass(BypassMode::insert, buffer, [this](juce::AudioBuffer<float>& piece) { processModels(piece); });
}

void Keltro1Processor::processModels(juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto channels = juce::jmin(buffer.getNumChannels(), numModels);
    // This comes before the gain and the models because each model feeds its state back: one NaN
    // would spread through the rest of the block, and the model would then silence all of it.
    for (int channel = 0; channel < channels; ++channel)
        tw::sanitiseSamples(buffer.getWritePointer(channel), n);

    const float in = inputGain.load(std::memory_order_relaxed);
    if (in != 1.0f)
        buffer.applyGain(in);
    // A stereo buffer takes the faster paired path; a mono buffer uses the first model alone.
    if (channels == 2)
        NeuralCabModel::processPair(*models[0], *models[1], buffer.getWritePointer(0), buffer.getWritePointer(1), n);
    else
        for (int channel = 0; channel < channels; ++channel)
            models[static_cast<size_t>(channel)]->process(buffer.getWritePointer(channel), n);
    const float out = outputGain.load(std::memory_order_relaxed);
    if (out != 1.0f)
        buffer.applyGain(out);
}

void Keltro1Processor::reset()
{
    for (auto& model : models)
        model->reset();
}

void Keltro1Processor::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    if (property == driveProperty || property == outBoostProperty)
        applyGains();
    else if (property == amountProperty)
        applyAmount();
}

void Keltro1Processor::setTrimDB(float driveDb, float outBoostDb)
{
    juce::Logger::writeToLog("Keltro1Processor::setTrimDB: " + juce::String(driveDb));
    getState().setProperty(driveProperty, driveDb, nullptr);
    getState().setProperty(outBoostProperty, outBoostDb, nullptr);
    applyGains(); // also when the tree held these values already and told no listener
}

void Keltro1Processor::setAmount(float amount)
{
    juce::Logger::writeToLog("Keltro1Processor::setAmount: " + juce::String(amount));
    getState().setProperty(amountProperty, amount, nullptr);
    applyAmount();
}

void Keltro1Processor::applyGains()
{
    appliedDriveDb = static_cast<float>(tw::readSetting(getState(), driveProperty, driveRange, appliedDriveDb));
    appliedOutBoostDb =
        static_cast<float>(tw::readSetting(getState(), outBoostProperty, outBoostRange, appliedOutBoostDb));
    // The drive is taken off again after the models: 20 dB of drive with 3 dB of boost gives an
    // input gain of 10 and an output gain of 10^(-17 / 20), about 0.141. A change of drive
    // therefore moves both gains, so both settings are read together.
    inputGain.store(gainFromDb(appliedDriveDb));
    outputGain.store(gainFromDb(appliedOutBoostDb - appliedDriveDb));
}

void Keltro1Processor::applyAmount()
{
    appliedAmount = static_cast<float>(tw::readSetting(getState(), amountProperty, amountRange, appliedAmount));
    for (auto& model : models)
        model->setMix(appliedAmount);
}

juce::AudioProcessorEditor* Keltro1Processor::createEditor()
{
    return new SliderColumnEditor(*this, developerRows::cabDrive);
}
