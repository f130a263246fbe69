#include "standalone/TonedialPluginHolder.h"

#include "core/audio/JackClientName.h"
#include "core/folders/UserFolders.h"
#include "core/xml/Base64Block.h"
#include "processor/TarnwellProcessorBase.h"

namespace
{
constexpr const char* audioSetupKey = "audioSetup";
constexpr const char* muteInputKey = "muteInput";
constexpr const char* ampStateKey = "ampState";
constexpr int maxChannels = 2;
constexpr int ampStateCheckMs = 2000;

std::unique_ptr<juce::PropertiesFile> openSettings(const juce::String& productName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // written when asked, not by a timer
    const auto file =
        tonedial::folders::productSettingsFolder(productName).getChildFile(TonedialPluginHolder::settingsFileName);
    file.getParentDirectory().createDirectory();
    return std::make_unique<juce::PropertiesFile>(file, options);
}
} // namespace

TonedialPluginHolder::TonedialPluginHolder(Factory factory)
{
    // The processor takes its wrapper type from the next-plug-in setting when it is constructed; the
    // host type is what the editor asks later.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    processor.reset(factory());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    if (processor == nullptr)
        return;
    productName = processor->getName();
    tonedialSetJackClientName(productName.toRawUTF8()); // before the first device opens
    settings = openSettings(productName);

    // Feedback protection: muted on the first start, then as the user left it.
    const bool muted = settings->getBoolValue(muteInputKey, true);
    muteInput.setValue(muted);
    inputMuted.store(muted);
    muteInput.addListener(this);

    restoreProcessorState();
    // Listening first: the device manager tells only the listeners it has when a change happens.
    deviceManager.addChangeListener(this);
    openDevice();
    startTimer(ampStateCheckMs);
}

TonedialPluginHolder::~TonedialPluginHolder()
{
    stopTimer();
    deviceManager.removeChangeListener(this);
    saveState();
    muteInput.removeListener(this);
    deviceManager.removeAudioCallback(this);
    player.setProcessor(nullptr);
    deviceManager.closeAudioDevice();
}

void TonedialPluginHolder::openDevice()
{
    const int numIns = juce::jmin(maxChannels, processor->getTotalNumInputChannels());
    const int numOuts = juce::jmin(maxChannels, processor->getTotalNumOutputChannels());
    const auto saved = settings->getXmlValue(audioSetupKey);
    openError = deviceManager.initialise(numIns, numOuts, saved.get(), true);
    if (saved == nullptr)
    {
        // A running JACK server is the better first choice where there is one.
        for (auto* type : deviceManager.getAvailableDeviceTypes())
            if (type->getTypeName() == "JACK")
            {
                type->scanForDevices();
                if (!type->getDeviceNames().isEmpty())
                {
                    deviceManager.setCurrentAudioDeviceType("JACK", true);
                    openError = deviceManager.getCurrentAudioDevice() != nullptr ? juce::String() : openError;
                }
            }
    }
    player.setProcessor(processor.get());
    deviceManager.addAudioCallback(this);
}

void TonedialPluginHolder::restoreProcessorState()
{
    // The whole plug-in state, custom impulse response included; a damaged settings file must not
    // allocate what its text claims.
    constexpr size_t mostStateBytes = 64u << 20;
    const auto state = tonedial::decodeBase64Block(settings->getValue(ampStateKey), mostStateBytes);
    if (state.has_value() && state->getSize() > 0)
        processor->setStateInformation(state->getData(), (int)state->getSize());
}

void TonedialPluginHolder::saveState()
{
    if (processor == nullptr || settings == nullptr)
        return;
    if (auto xml = deviceManager.createStateXml())
        settings->setValue(audioSetupKey, xml.get());
    settings->setValue(muteInputKey, (bool)muteInput.getValue());
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    savedAmpState = state.toBase64Encoding();
    settings->setValue(ampStateKey, savedAmpState);
    settings->saveIfNeeded();
}

void TonedialPluginHolder::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The device, its rate, buffer or channels changed (in the settings or by the device itself).
    saveState();
}

void TonedialPluginHolder::timerCallback()
{
    if (processor == nullptr)
        return;
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    if (state.toBase64Encoding() != savedAmpState)
        saveState();
}

void TonedialPluginHolder::endTakeForDeviceChange() noexcept
{
    if (auto* base = dynamic_cast<TarnwellProcessorBase*>(processor.get()))
        base->getRecorder().endTake(Recorder::Ending::deviceChanged);
}

juce::Array<ChannelConfiguration> TonedialPluginHolder::getChannelConfigurations() const
{
    return {ChannelConfiguration{(short)maxChannels, (short)maxChannels}};
}

juce::String TonedialPluginHolder::getDeviceProblem() const
{
    if (deviceManager.getCurrentAudioDevice() != nullptr)
        return {};
    if (openError.isNotEmpty())
        return "No audio device is open (" + openError + ").";
    return "No audio device is open.";
}

void TonedialPluginHolder::valueChanged(juce::Value&)
{
    inputMuted.store((bool)muteInput.getValue());
    saveState();
}

void TonedialPluginHolder::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs,
                                                            float* const* outputs, int numOutputs, int numSamples,
                                                            const juce::AudioIODeviceCallbackContext& context)
{
    if (!inputMuted.load())
    {
        player.audioDeviceIOCallbackWithContext(inputs, numInputs, outputs, numOutputs, numSamples, context);
        return;
    }
    if (numSamples <= silence.getNumSamples() && numInputs <= (int)silentInputs.size())
    {
        player.audioDeviceIOCallbackWithContext(silentInputs.data(), numInputs, outputs, numOutputs, numSamples,
                                                context);
        return;
    }
    // A block longer than the silence prepared: better quiet than the input.
    for (int ch = 0; ch < numOutputs; ++ch)
        if (outputs[ch] != nullptr)
            juce::FloatVectorOperations::clear(outputs[ch], numSamples);
}

void TonedialPluginHolder::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    const int channels = juce::jmax(1, device->getActiveInputChannels().countNumberOfSetBits());
    silence.setSize(channels, juce::jmax(device->getCurrentBufferSizeSamples(), 8192));
    silence.clear();
    silentInputs.assign((size_t)channels, nullptr);
    for (int ch = 0; ch < channels; ++ch)
        silentInputs[(size_t)ch] = silence.getReadPointer(ch);
    openError.clear();
    endTakeForDeviceChange(); // a take never runs on across a restart of the device
    player.audioDeviceAboutToStart(device);
}

void TonedialPluginHolder::audioDeviceStopped()
{
    endTakeForDeviceChange();
    player.audioDeviceStopped();
}
