/*
 * Turns parameter changes and "GuiState" properties into settings of the amplifier, cabinet and
 * cab drive modules, and sets up the state this needs. The constructor installs the property
 * handlers, attaches the tree's listener, creates the graph, looks up the parameters' atomics and
 * then initializes the modules; the most derived class completes the sequence with
 * finishConstruction(). After that, changes arrive by three routes: the tree's listener calls a
 * handler, a parameter calls one of the two listener methods, or the timer notices a new channel
 * layout. Module pointers start as null, so the code tests them before use.
 */
#include "processor/TonedialProcessorBase.h"
#include "core/parameters/ToggleParameter.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterListenerPriming.h"
#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab/CabProcessor.h"
#include "dsp/cab_drive/Keltro1Processor.h"
#include "dsp/eq/SimpleEQProcessor.h"

namespace
{
// The knob travels from 0 to 10; the amplifier chains take 0 to 1.
constexpr float knobScale = 0.1f;

void addFloat(ParameterList& list, const juce::ParameterID& id, const juce::NormalisableRange<float>& range,
              float value)
{
    // The display name is the ID with its hyphens turned into spaces, so an ID "A-B" is shown as
    // "A B". Renaming an ID therefore also renames what the host displays.
    list.push_back(std::make_unique<juce::AudioParameterFloat>(id, id.getParamID().replace("-", " "), range, value));
}

void addBool(ParameterList& list, const juce::ParameterID& id, bool value)
{
    list.push_back(std::make_unique<tonedial::ToggleParameter>(id, id.getParamID().replace("-", " "), value));
}

} // namespace

ParameterList TonedialProcessorBase::createParameters()
{
    ParameterList list;
    addFloat(list, tonedial::ids::inputVolume, {-24.0f, 12.0f, 0.1f}, 0.0f);
    addFloat(list, tonedial::ids::outputVolume, {-12.0f, 6.0f, 0.1f}, 0.0f);
    addBool(list, tonedial::ids::gateEnable, true);
    // -60 dB at the middle: ((v + 127) / 147) ^ skew = 0.5 at v = -60.
    const float skew = (float)(std::log(0.5) / std::log(67.0 / 147.0));
    // The skew comes to about 0.88. Being below 1, it gives the low thresholds slightly more of
    // the control's travel than a linear range would.
    addFloat(list, tonedial::ids::gateThreshold, {-127.0f, 20.0f, 0.5f, skew}, -60.0f);
    list.push_back(std::make_unique<tonedial::ToggleParameter>(
        tonedial::ids::power, "Power", true,
        juce::AudioParameterBoolAttributes().withLabel("Power").withStringFromValueFunction(
            [](bool on, int) { return on ? juce::String("On") : juce::String("Off"); })));
    // The pointers are moved out of the temporary list, since a parameter has exactly one owner. A
    // product that starts from this list must not add these IDs a second time.
    for (auto& p : TarnwellProcessorBase::createParameters())
        list.push_back(std::move(p));
    return list;
}

// Returns recipes, not modules: nothing is built until an entry is called. There is no entry for
// the cabinet, so the product has to add one before the map goes to the constructor.
ModuleConstructorMap TonedialProcessorBase::getBaseModuleConstructors(const std::vector<AmpModelData>& ampModels)
{
    using IO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    ModuleConstructorMap map;
    map[Quillon::ProcessorGraph::audioInputFactoryId] = [] { return std::make_unique<IO>(IO::audioInputNode); };
    map[Quillon::ProcessorGraph::audioOutputFactoryId] = [] { return std::make_unique<IO>(IO::audioOutputNode); };
    // The models are captured by value because this function may run long after the caller's
    // vector has gone.
    map[tonedial::factory::amp] = [ampModels] { return std::make_unique<AmpProcessor>(ampModels); };
    map[tonedial::factory::cabDrive] = [] { return std::make_unique<Keltro1Processor>(); };
    map[tonedial::factory::equaliser] = [] { return std::make_unique<tw::SimpleEQProcessor>(); };
    return map;
}

// The base class is constructed before the parameter state, so its constructor may bind the
// reference but must not use the object behind it. The parameter state takes the parameters out of
// the list, leaving null pointers behind.
TonedialProcessorBase::TonedialProcessorBase(const tonedial::ProductInfo& productInfo,
                                             ModuleConstructorMap&& constructors, ParameterList&& parameterList)
    : TarnwellProcessorBase(parameters, productInfo),
      parameters(*this, nullptr, "PARAMETERS", {parameterList.begin(), parameterList.end()}),
      moduleConstructors(std::move(constructors))
{
    // Handlers go in before the listener is created, and both before the first property write
    // below, so that those writes already reach their handlers: "meterDecayTime", for instance,
    // sets the meters this way.
    installGuiStateHandlers();
    guiStateListener = std::make_unique<GuiStateListener>(guiState, guiStateHandlers);

    juce::Logger::writeToLog("entering tonedial processor base");
    if (wrapperType == wrapperType_Standalone)
        uiWidth.store(1000);

    initializeGraph();
    setLatencySamples(0);

    dspQualityParam =
        dynamic_cast<juce::AudioParameterChoice*>(parameters.getParameter(tonedial::ids::dspQuality.getParamID()));
    setHighQuality(true);
    setMonoInputMode(hostPrefersMonoInput());

    for (auto* gate : {&monoGate, &stereoGate})
    {
        gate->setThreshold(-55.0f);
        gate->setRatio(3.0f);
        gate->setAttack(3.0f);
        gate->setRelease(100.0f);
    }

    // These pointers belong to the parameter state and hold real values, not normalised ones. An
    // ID that the list lacks yields null; the amp gain is not among the parameters created here,
    // so the product must supply it.
    ampGainValue = parameters.getRawParameterValue(tonedial::ids::ampGain.getParamID());
    powerValue = parameters.getRawParameterValue(tonedial::ids::power.getParamID());
    gateEnableValue = parameters.getRawParameterValue(tonedial::ids::gateEnable.getParamID());
    gateThresholdValue = parameters.getRawParameterValue(tonedial::ids::gateThreshold.getParamID());
    inputVolumeValue = parameters.getRawParameterValue(tonedial::ids::inputVolume.getParamID());
    outputVolumeValue = parameters.getRawParameterValue(tonedial::ids::outputVolume.getParamID());

    for (const auto* peak :
         {"inputPeakL", "inputPeakR", "outputPeakL", "outputPeakR", "postGatePeakL", "postGatePeakR"})
        writeGuiState(peak, 0.0);
    writeGuiState("meterDecayTime", 200.0);
    inputMeter.attachToTree(0, guiState, "inputPeakL");
    inputMeter.attachToTree(1, guiState, "inputPeakR");
    outputMeter.attachToTree(0, guiState, "outputPeakL");
    outputMeter.attachToTree(1, guiState, "outputPeakR");
    postGateMeter.attachToTree(0, guiState, "postGatePeakL");
    postGateMeter.attachToTree(1, guiState, "postGatePeakR");
    // Widening the float keeps its rounding: the tree holds about 0.3000000119, not 0.3, and so
    // compares equal to a float 0.3f.
    writeGuiState("crossOver1", (double)0.3f);
    writeGuiState("crossOver2", (double)0.6f);
    writeGuiState("ampDspBypass", false);
    writeGuiState("keltroBypass", false);
    writeGuiState("showReferenceImage", false);
    writeGuiState("channelConfig", (int)getChannelConfig());

    // Virtual calls do not reach a derived class during construction. The qualified name makes
    // that plain: a product's override does not run here.
    TonedialProcessorBase::initializeModules();
}

TonedialProcessorBase::~TonedialProcessorBase()
{
    juce::Logger::writeToLog("entering ~tonedial processor base");
    // Callbacks are cut off while the graph, the handler map and the modules still exist. The
    // handlers capture this object, so the listener must not outlive it.
    parameters.removeParameterListener(tonedial::ids::ampGain.getParamID(), this);
    parameters.removeParameterListener(tonedial::ids::dspQuality.getParamID(), this);
    channelConfigTimer.stopTimer();
    guiStateListener.reset();
}

void TonedialProcessorBase::finishConstruction()
{
    tonedial::primeParameterListeners(*this);
    // Starting from mono makes the first tick, about 33 ms later, rewire the graph if the layout
    // is anything else; a mono layout causes no rewiring.
    channelConfigTimer.lastSeen = ChannelConfig::mono;
    channelConfigTimer.startTimerHz(30);
    // Has to come last: from here on, property writes from threads other than the message thread
    // are posted instead of made at once.
    constructionFinished();
}

void TonedialProcessorBase::installGuiStateHandlers()
{
    // Some module setters take two values at once, while a property change brings only one. This
    // fetches the other from the tree, or a fallback if it was never set.
    auto number = [this](const char* property, float fallback)
    { return (float)guiState.getProperty(property, fallback); };
    guiStateHandlers["ampDspBypass"] = [this](const juce::var& v) { setModuleBypass(amp, (bool)v); };
    guiStateHandlers["keltroBypass"] = [this](const juce::var& v) { setModuleBypass(cabDrive, (bool)v); };
    // The value passed in is ignored: the wiring follows the processor's actual layout, and the
    // property only triggers the update.
    guiStateHandlers["channelConfig"] = [this](const juce::var&)
    {
        juce::Logger::writeToLog("Channel config changed to " + channelConfigName((int)getChannelConfig()));
        updateNodeChannelsAndConnections();
    };
    guiStateHandlers["meterDecayTime"] = [this](const juce::var& v)
    {
        for (auto* meter : {&inputMeter, &outputMeter})
        {
            meter->setDecayTimeMs((float)v);
            meter->updateDecayCoefficient();
        }
    };
    // With "ampClipperOut" not yet set, writing -6 here sends the pair (-6, 3). If the amplifier
    // does not exist, the value stays in the tree but reaches no module, and writing the same
    // value again later causes no new call.
    guiStateHandlers["ampClipperIn"] = [this, number](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting clipper in to " + v.toString());
        if (amp != nullptr)
            amp->setClipperIOParams((float)v, number("ampClipperOut", 3.0f));
    };
    guiStateHandlers["ampClipperOut"] = [this, number](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting clipper out to " + v.toString());
        if (amp != nullptr)
            amp->setClipperIOParams(number("ampClipperIn", -3.0f), (float)v);
    };
    guiStateHandlers["ampDspOut"] = [this](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting amp dsp out to " + v.toString());
        if (amp != nullptr)
            amp->setGainParameters(0.0f, (float)v);
    };
    guiStateHandlers["convolutionOut"] = [this](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting cab convolution out to " + v.toString());
        if (cab != nullptr)
            cab->setTrim((float)v);
    };
    guiStateHandlers["keltroAmount"] = [this](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting keltro amount to " + v.toString());
        if (cabDrive != nullptr)
            cabDrive->setAmount((float)v);
    };
    guiStateHandlers["keltroDrive"] = [this, number](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting keltro drive to " + v.toString());
        if (cabDrive != nullptr)
            cabDrive->setTrimDB((float)v, number("keltroOutBoost", 3.0f));
    };
    guiStateHandlers["keltroOutBoost"] = [this, number](const juce::var& v)
    {
        juce::Logger::writeToLog("Setting keltro out boost to " + v.toString());
        if (cabDrive != nullptr)
            cabDrive->setTrimDB(number("keltroDrive", 20.0f), (float)v);
    };
}

// Goes through the module's own bypass parameter, so its listeners hear of the change. A module
// without such a parameter is left as it is.
void TonedialProcessorBase::setModuleBypass(juce::AudioProcessor* module, bool on)
{
    if (module != nullptr)
        if (auto* bypass = module->getBypassParameter())
            bypass->setValueNotifyingHost(on ? 1.0f : 0.0f);
}

void TonedialProcessorBase::applyShippedTuning(double clipperInDb, double clipperOutDb, double ampOutDb)
{
    // The cab drive's shipped tuning: drive and output boost in dB, and the share of the driven signal
    // in the mix (held as the float the tuning was made with).
    constexpr double cabDriveDb = 22.0, cabDriveAmount = static_cast<double>(0.32f), cabDriveOutBoostDb = 3.0;
    // Each write calls its handler separately, so a pair is completed in two steps. On a fresh
    // tree the drive of 22 first goes out with the fallback boost of 3, then the boost of 3 with
    // the stored 22.
    applyTuning("ampClipperIn", clipperInDb);
    applyTuning("ampClipperOut", clipperOutDb);
    applyTuning("ampDspOut", ampOutDb);
    applyTuning("keltroDrive", cabDriveDb);
    applyTuning("keltroAmount", cabDriveAmount);
    applyTuning("keltroOutBoost", cabDriveOutBoostDb);
}

void TonedialProcessorBase::applyTuning(const juce::Identifier& property, const juce::var& value)
{
    writeGuiState(property, value);
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // The same condition decides in writeGuiState whether a write is immediate. A missing message
    // manager counts as immediate too.
    const bool written = isUnderConstruction() || messageManager == nullptr || messageManager->isThisTheMessageThread();
    if (written)
        return; // the tree's listener has called the handler, if the value changed
    // The write is only queued at this point, so the handler is called directly. It can run once
    // more when the queued write changes the tree.
    if (const auto handler = guiStateHandlers.find(property.toString()); handler != guiStateHandlers.end())
        handler->second(value);
}

void TonedialProcessorBase::nameModule(const NodePtr& node, const juce::String& name)
{
    if (node != nullptr)
        if (auto* module = dynamic_cast<TarnwellProcessorModuleBase*>(node->getProcessor()))
            module->setModuleName(name);
}

float TonedialProcessorBase::knobPosition() const noexcept
{
    // A knob at 7.5 gives 0.75. Without the parameter the result is 0.4, as for a knob at 4.
    return ampGainValue != nullptr ? ampGainValue->load() * knobScale : 0.4f;
}

// The value passed in is unused: the parameter state stores a new value before calling its
// listeners, so knobPosition() already reads the new one.
void TonedialProcessorBase::parameterChanged(const juce::String& parameterID, float)
{
    if (parameterID == tonedial::ids::ampGain.getParamID())
    {
        if (amp != nullptr)
            amp->setKnob(knobPosition(), false);
    }
    else if (parameterID == tonedial::ids::dspQuality.getParamID())
    {
        updateSmallModelFlag();
    }
}

void TonedialProcessorBase::parameterValueChanged(int parameterIndex, float)
{
    // The callback identifies a parameter only by its index, hence the comparison. Its value is
    // normalised, so the model number is taken from the parameter itself.
    if (channelParameter != nullptr && parameterIndex == channelParameter->getParameterIndex() && amp != nullptr)
        amp->setAmpModel(juce::roundToInt(channelParameter->getIndex()));
}

void TonedialProcessorBase::updateSmallModelFlag()
{
    // The small model needs both low quality and real-time running. An offline render gets the
    // large one whatever the quality setting.
    if (amp != nullptr)
        amp->setUseSmallModel(!isHighQuality() && !isNonRealtime());
}

void TonedialProcessorBase::setNonRealtime(bool isNonRealtime) noexcept
{
    // The base call stores the flag that updateSmallModelFlag() reads back through
    // isNonRealtime(); in the reverse order the model would follow the previous mode.
    juce::AudioProcessor::setNonRealtime(isNonRealtime);
    updateSmallModelFlag();
}

void TonedialProcessorBase::ChannelConfigTimer::timerCallback()
{
    const auto config = processor.getChannelConfig();
    if (config == lastSeen)
        return;
    juce::Logger::writeToLog("Channel config changed to " + channelConfigName((int)config));
    processor.updateNodeChannelsAndConnections();
    lastSeen = config;
}

bool TonedialProcessorBase::setCustomIRPath(const juce::String& path)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // Held across both loading and handing over, so another thread cannot read or replace the
    // response halfway. On failure the cabinet and the requested choice stay as they were.
    const juce::ScopedLock lock(customIrLock);
    if (!customIr.load(path, formats, customIrErrors))
        return false;
    if (cab != nullptr)
        cab->setExternalImpulseResponse(customIr.samples, customIr.sampleRate);
    juce::Logger::writeToLog("Setting cabIrValue to 2");
    requestedCab.exchange((int)CabChoice::custom);
    // Needed when custom is already the choice: 2 replaces 2, and the number alone would not show
    // that there is a new response. It is set after the choice, so a thread that sees the flag
    // also sees the choice.
    cabReselect.store(true);
    return true;
}
