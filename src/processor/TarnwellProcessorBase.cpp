/*
 * Agrees channel layouts with the host, derives the channel configuration from the channel counts
 * and the mono switch, and publishes these as guiState properties. getChannelConfig works its
 * answer out afresh, while the published copy changes only through updateChannelConfig, so a
 * change of layout or mono mode must end with that call. writeGuiState passes writes from other
 * threads to the message thread through liveSelf, which the destructor clears. Host-dependent
 * choices share one classification of the host, made once.
 */
#include "processor/TarnwellProcessorBase.h"

#include "core/parameters/ParameterIds.h"

namespace
{
using HostType = juce::PluginHostType;

const HostType& hostType()
{
    static const HostType cached; // classified once a process, thread-safely
    return cached;
}

// Ardour 7 accepts a mono arrangement of a bus yet goes on passing both channels of it, which JUCE's
// wrapper answers with silence. Kept stereo, the bus carries a mono track on its left channel. Its
// headless session tool has another file name than the application, inside Ardour's own folder.
bool hostKeepsStereoBuses()
{
    static const bool ardour =
        hostType().isArdour() ||
        juce::File(HostType::getHostPath()).getParentDirectory().getFileName().startsWithIgnoreCase("ardour");
    return ardour;
}
} // namespace

TarnwellProcessorBase::TarnwellProcessorBase(juce::AudioProcessorValueTreeState& parameters,
                                             const tonedial::ProductInfo& productInfo)
    : juce::AudioProcessor(getBusesProperties()),
      parameterState(parameters),
      product(productInfo),
      metronome(productInfo.assets),
      newsAddress(juce::String(productInfo.newsAddress)),
      liveSelf(std::make_shared<std::atomic<TarnwellProcessorBase*>>(this))
{
    juce::Logger::writeToLog("entering tarnwell processor base, address is " +
                             juce::String((juce::pointer_sized_int)this));
    setMonoInputMode(true);
    setMonoInputMode(hostPrefersMonoInput());
    writeGuiState("numInputChannels", getTotalNumInputChannels());
    writeGuiState("numOutputChannels", getTotalNumOutputChannels());
    updateChannelConfig();
}

TarnwellProcessorBase::~TarnwellProcessorBase()
{
    // From here on, a write still queued for the message thread finds null and does nothing.
    liveSelf->store(nullptr);
    juce::Logger::writeToLog("exiting tarnwell processor base, address is " +
                             juce::String((juce::pointer_sized_int)this));
}

juce::AudioProcessor::BusesProperties TarnwellProcessorBase::getBusesProperties()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

ParameterList TarnwellProcessorBase::createParameters()
{
    ParameterList list;
    list.push_back(std::make_unique<juce::AudioParameterChoice>(tonedial::ids::dspQuality, "DSP Quality",
                                                                juce::StringArray{"Normal", "High"}, 1));
    return list;
}

// The constructor publishes the same counts itself, because a virtual call made while the base
// class is being built does not reach this override.
void TarnwellProcessorBase::numChannelsChanged()
{
    writeGuiState("numInputChannels", getTotalNumInputChannels());
    writeGuiState("numOutputChannels", getTotalNumOutputChannels());
    updateChannelConfig();
}

bool TarnwellProcessorBase::isBusesLayoutSupported(const BusesLayout& layout) const
{
    // In AAX the main output may not be narrower than the input, so stereo to mono is refused.
    if (wrapperType == wrapperType_AAX && layout.getMainInputChannels() > layout.getMainOutputChannels())
        return false;
    if (hostKeepsStereoBuses() && (layout.getMainInputChannels() == 1 || layout.getMainOutputChannels() == 1))
        return false;
    // Only upper limits apply here, so a main bus with 0 channels passes, as does mono to stereo.
    return layout.getMainInputChannels() <= 2 && layout.getMainOutputChannels() <= 2;
}

// The mono switch matters only with two or more inputs: 2 inputs give monoToStereo when it is on
// and stereo when it is off. A single input is decided by the outputs: 2 give monoToStereo, 1
// gives mono. No inputs at all count as stereo.
ChannelConfig TarnwellProcessorBase::getChannelConfig() const
{
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    if (inputs > 1 && getMonoInputMode())
        return ChannelConfig::monoToStereo;
    if (inputs != 1)
        return ChannelConfig::stereo;
    if (outputs == 2)
        return ChannelConfig::monoToStereo;
    if (outputs == 1)
        return ChannelConfig::mono;
    return ChannelConfig::stereo;
}

// Takes the plain int that updateChannelConfig publishes, so a number outside the enum gives
// "Unknown".
juce::String TarnwellProcessorBase::channelConfigName(int config)
{
    switch (config)
    {
    case (int)ChannelConfig::mono:
        return "Mono";
    case (int)ChannelConfig::stereo:
        return "Stereo";
    case (int)ChannelConfig::monoToStereo:
        return "Mono to Stereo";
    default:
        return "Unknown";
    }
}

void TarnwellProcessorBase::setMonoInputMode(bool mono)
{
    // Stored before updateChannelConfig runs, because getChannelConfig reads this flag.
    monoInputMode.store(mono);
    writeGuiState("monoInputMode", mono);
    updateChannelConfig();
}

void TarnwellProcessorBase::updateChannelConfig()
{
    writeGuiState("channelConfig", static_cast<int>(getChannelConfig()));
}

// Without the parameter this answers false, that is, normal quality, and setHighQuality changes
// nothing.
bool TarnwellProcessorBase::isHighQuality() const
{
    if (dspQualityParam == nullptr)
    {
        juce::Logger::writeToLog("Warning: dspQualityParam is nullptr");
        return false;
    }
    return juce::roundToInt(dspQualityParam->getIndex()) == 1;
}

void TarnwellProcessorBase::setHighQuality(bool high)
{
    if (dspQualityParam == nullptr)
    {
        juce::Logger::writeToLog("Warning: dspQualityParam is nullptr");
        return;
    }
    // The value is normalised. With two choices 1.0 means index 1, which isHighQuality looks for;
    // a third choice would make it index 2, and isHighQuality would then answer false.
    dspQualityParam->setValueNotifyingHost(high ? 1.0f : 0.0f);
}

int TarnwellProcessorBase::getMaxNumChannels() const
{
    return std::max(getTotalNumInputChannels(), getTotalNumOutputChannels());
}

// Gives the constructor its starting mono mode: off for AAX and for the hosts named below, on for
// other hosts. The AAX test looks at the plug-in format, the rest at the host program.
bool TarnwellProcessorBase::hostPrefersMonoInput()
{
    const auto& host = hostType();
    if (juce::PluginHostType::getPluginLoadedAs() == wrapperType_AAX)
        return false;
    const bool cubase = host.isCubase();
    return !(host.isProTools() || host.isLogic() || cubase || host.isStudioOne());
}

bool TarnwellProcessorBase::isHostAppleLogic()
{
    return hostType().isLogic();
}

void TarnwellProcessorBase::writeGuiState(const juce::Identifier& property, const juce::var& value)
{
    // A plug-in's copy of JUCE may run its message thread beside the host's thread that builds the
    // processor: a posted write would then reach the trees while the constructor still works on them.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // Without a message manager there is no queue to post to, so the write is made directly here
    // as well.
    if (isUnderConstruction() || messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        guiState.setProperty(property, value, nullptr);
        return;
    }
    // Captures the shared pointer instead of this, since the processor may be gone when the
    // message runs. The write lands after this method returns, so a caller on another thread must
    // not expect guiState to show the new value yet.
    juce::MessageManager::callAsync(
        [self = liveSelf, property, value]
        {
            if (auto* processor = self->load())
                processor->guiState.setProperty(property, value, nullptr);
        });
}
