/*
 * Keeps a set of device controls in step with a juce::AudioDeviceManager. A choice in a box goes
 * to updateConfig, which edits a copy of the manager's current set-up and applies it; a click in a
 * channel list takes the same route through flipEnablement. The manager's change broadcast then
 * leads back to updateAllControls, which creates, refills or removes controls to suit the open
 * device and lays them out again. Refilling is done without notifications, so a refresh does not
 * count as a new choice and start the cycle over.
 */
#include "ui/devices/AudioDeviceSettingsPanel.h"

#include "ui/devices/TWDeviceSelector.h"

#include <cmath>

namespace
{
// Negative, so it cannot clash with the device entries, whose ids start at 1; updateConfig takes
// any negative id as no device.
constexpr int noDeviceId = -1;
constexpr double fallbackSampleRate = 48000.0;
constexpr float testButtonAspect = 3.4f, testButtonHeightInLabels = 1.7f;
} // namespace

void flipChannelBit(juce::BigInteger& bits, int index, int minimum, int maximum)
{
    const int count = bits.countNumberOfSetBits();
    if (bits[index])
    {
        if (count > minimum)
            bits.setBit(index, false);
        return;
    }
    // With channels 2 and 3 on and a maximum of 2, switching on 0 drops 3 and leaves 0 and 2,
    // while switching on 5 drops 2 and leaves 3 and 5. One channel is dropped per call.
    if (count >= maximum)
    {
        const int lowest = bits.findNextSetBit(0);
        if (index <= lowest)
            bits.setBit(bits.getHighestBit(), false);
        else
            bits.setBit(lowest, false);
    }
    bits.setBit(index, true);
}

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel(const tonedial::ProductInfo& productInfo,
                                                   juce::AudioIODeviceType& deviceType,
                                                   const AudioDeviceSetupDetails& details)
    : product(productInfo), type(deviceType), setup(details), fonts(getSharedTWFonts(productInfo))
{
    // JUCE requires a scan before a device type is asked for its names, which fillDeviceNames does
    // later. No control exists yet after construction; updateAllControls builds them.
    type.scanForDevices();
    setup.manager->addChangeListener(this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener(this);
}

std::unique_ptr<juce::Label> AudioDeviceSettingsPanel::makeLabel(const juce::String& text)
{
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    label->setJustificationType(juce::Justification::right);
    addAndMakeVisible(*label);
    return label;
}

std::unique_ptr<AudioDeviceSettingsPanel::ChannelSelectorListBox>
AudioDeviceSettingsPanel::makeList(ChannelSelectorListBox::Kind kind, const juce::String& message)
{
    auto list = std::make_unique<ChannelSelectorListBox>(product, setup, kind, message);
    addAndMakeVisible(*list);
    return list;
}

// Safe to call repeatedly: controls that exist are reused and refilled, so the pointers serve as
// the record of what is on screen. The device boxes come first because they are needed even when
// no device is open.
void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        // A list appears when there is something to choose. With a minimum of 2, a device with two
        // outputs gets no list, since neither could be switched off, while one with four outputs
        // does.
        if (setup.maxNumOutputChannels > 0 && setup.minNumOutputChannels < device->getOutputChannelNames().size())
        {
            if (outputChanList == nullptr)
            {
                outputChanList =
                    makeList(ChannelSelectorListBox::Kind::output, TRANS("(no audio output channels found)"));
                outputChanLabel = makeLabel(TRANS("Output channels:"));
            }
            // Also needed for a list that already existed, as the device may have changed and
            // brought other channel names.
            outputChanList->refresh();
        }
        else
        {
            outputChanLabel.reset();
            outputChanList.reset();
        }

        if (setup.maxNumInputChannels > 0 && setup.minNumInputChannels < device->getInputChannelNames().size())
        {
            if (inputChanList == nullptr)
            {
                inputChanList = makeList(ChannelSelectorListBox::Kind::input, TRANS("(no audio input channels found)"));
                inputChanLabel = makeLabel(TRANS("Input channels:"));
            }
            inputChanList->refresh();
        }
        else
        {
            inputChanLabel.reset();
            inputChanList.reset();
        }

        updateSampleRateComboBox(*device);
        updateBufferSizeComboBox(*device);
    }
    else
    {
        // Channels, rates and buffer sizes belong to an open device, so their controls go away
        // with it and are built anew once one opens. The device boxes stay, set to the none entry,
        // so that the user can pick another.
        inputChanLabel.reset();
        outputChanLabel.reset();
        inputChanList.reset();
        outputChanList.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();
        for (auto* box : {outputDeviceDropDown.get(), inputDeviceDropDown.get()})
            if (box != nullptr)
                box->setSelectedId(noDeviceId, juce::dontSendNotification);
    }
    sendLookAndFeelChange();
    // New controls have no bounds until this runs, and the manager's broadcast by itself does not
    // resize the panel.
    resized();
}

// Item ids are the device index plus one because JUCE reserves id 0 for no selection. The box is
// left on the none entry, so showCurrentDevice has to follow to select the device in use.
void AudioDeviceSettingsPanel::fillDeviceNames(juce::ComboBox& box, bool inputs)
{
    box.clear(juce::dontSendNotification);
    const auto names = type.getDeviceNames(inputs);
    for (int i = 0; i < names.size(); ++i)
        box.addItem(names[i], i + 1);
    box.addItem("<< " + TRANS("none") + " >>", noDeviceId);
    box.setSelectedId(noDeviceId, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::showCurrentDevice(juce::ComboBox* box, bool inputs)
{
    if (box == nullptr)
        return;
    const int index = type.getIndexOfDevice(setup.manager->getCurrentAudioDevice(), inputs);
    // Index 2 becomes id 3, matching fillDeviceNames; an index of -1, meaning not found, is passed
    // on unchanged and equals the id of the none entry.
    box->setSelectedId(index < 0 ? index : index + 1, juce::dontSendNotification);
    if (!inputs && testButton != nullptr)
        testButton->setEnabled(index >= 0);
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // A type that does not separate inputs from outputs uses this box for its one device, so the
    // box is needed there even when no output channels are wanted. The test button still depends
    // on outputs being allowed.
    if (setup.maxNumOutputChannels > 0 || !type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>();
            outputDeviceDropDown->onChange = [this] { updateConfig(true, false, false, false); };
            addAndMakeVisible(*outputDeviceDropDown);
            outputDeviceLabel = makeLabel(type.hasSeparateInputsAndOutputs() ? TRANS("Output:") : TRANS("Device:"));
            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<juce::TextButton>(TRANS("Test"), TRANS("Plays a test tone"));
                testButton->setName(TRANS("Test"));
                testButton->onClick = [this] { setup.manager->playTestSound(); };
                addAndMakeVisible(*testButton);
            }
        }
        fillDeviceNames(*outputDeviceDropDown, false);
    }
    showCurrentDevice(outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // Without separate inputs there is no input box, and updateConfig copies the output name
    // instead. The level meter is created along with the box, so it is absent in that case too.
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->onChange = [this] { updateConfig(false, true, false, false); };
            addAndMakeVisible(*inputDeviceDropDown);
            inputDeviceLabel = makeLabel(TRANS("Input:"));
            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter>(*setup.manager);
            addAndMakeVisible(*inputLevelMeter);
        }
        fillDeviceNames(*inputDeviceDropDown, true);
    }
    showCurrentDevice(inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox(juce::AudioIODevice& device)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*sampleRateDropDown);
        sampleRateLabel = makeLabel(TRANS("Sample rate:"));
    }
    else
    {
        sampleRateDropDown->clear(juce::dontSendNotification);
        // The handler is detached while the list is rebuilt and attached again after the current
        // rate is shown, so that refilling cannot reach updateConfig.
        sampleRateDropDown->onChange = nullptr;
    }
    for (auto rate : device.getAvailableSampleRates())
    {
        // The rounded rate doubles as the item id, which updateConfig reads back as the new sample
        // rate.
        const int whole = juce::roundToInt(rate);
        sampleRateDropDown->addItem(juce::String(whole) + " Hz", whole);
    }
    // JUCE selects the item whose text matches. A current rate that is not in the list is still
    // displayed, but with id 0, which updateConfig ignores.
    sampleRateDropDown->setText(juce::String(juce::roundToInt(device.getCurrentSampleRate())) + " Hz",
                                juce::dontSendNotification);
    sampleRateDropDown->onChange = [this] { updateConfig(false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox(juce::AudioIODevice& device)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*bufferSizeDropDown);
        bufferSizeLabel = makeLabel(TRANS("Audio buffer size:"));
    }
    else
    {
        bufferSizeDropDown->clear(juce::dontSendNotification);
        bufferSizeDropDown->onChange = nullptr;
    }
    double rate = device.getCurrentSampleRate();
    if (rate <= 0.0)
        rate = fallbackSampleRate;
    for (auto size : device.getAvailableBufferSizes())
        bufferSizeDropDown->addItem(juce::String(size) + " samples (" + juce::String(size * 1000.0 / rate, 1) + " ms)",
                                    size);
    bufferSizeDropDown->setSelectedId(device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig(false, false, false, true); };
}

// The callers each set one flag, naming the box that changed. Starting from the manager's current
// set-up keeps every field that is not touched here. An empty error string means success.
void AudioDeviceSettingsPanel::updateConfig(bool outputDevice, bool inputDevice, bool sampleRate, bool bufferSize)
{
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;
    if (outputDevice || inputDevice)
    {
        // Both names are read again whichever box changed. The none entry has to become an empty
        // name, or its display text would be taken for a device.
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName =
                outputDeviceDropDown->getSelectedId() < 0 ? juce::String() : outputDeviceDropDown->getText();
        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName =
                inputDeviceDropDown->getSelectedId() < 0 ? juce::String() : inputDeviceDropDown->getText();
        if (!type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;
        // A new input device keeps the active input channels; a new output device starts from its defaults.
        if (inputDevice)
            config.useDefaultInputChannels = false;
        else
            config.useDefaultOutputChannels = true;
        // The second argument marks the set-up as the user's own choice, which the manager
        // remembers as such.
        error = setup.manager->setAudioDeviceSetup(config, true);
        // The boxes are set from the device that is really open, so after a failed attempt they do
        // not go on showing the rejected choice.
        showCurrentDevice(inputDeviceDropDown.get(), true);
        showCurrentDevice(outputDeviceDropDown.get(), false);
        resized();
    }
    else if (sampleRate && sampleRateDropDown->getSelectedId() > 0)
    {
        config.sampleRate = sampleRateDropDown->getSelectedId();
        error = setup.manager->setAudioDeviceSetup(config, true);
    }
    else if (bufferSize && bufferSizeDropDown->getSelectedId() > 0)
    {
        config.bufferSize = bufferSizeDropDown->getSelectedId();
        error = setup.manager->setAudioDeviceSetup(config, true);
    }
    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                               TRANS("Error when trying to open audio device!"), error);
}

void AudioDeviceSettingsPanel::resized()
{
    auto* selector = findParentComponentOfClass<TWDeviceSelector>();
    // The grid comes from the enclosing selector, so nothing is placed until the panel has been
    // added to one.
    if (selector == nullptr)
        return;
    const float r = selector->rowHeight, L = selector->labelHeight, g = selector->rowGap;
    const float cx = selector->controlX, lx = selector->labelX, lw = selector->labelWidth;
    const float d = (r - L) / 2, W = getFloatWidth(), Y = getOffsetY();
    const float controlWidth = 0.5f * W;

    // Each channel list takes three rows, and the last gap is wider. With Y = 0, r = 20 and g = 4
    // the tops are 0, 24, 48, 112, 176, 200 and 230. A missing control leaves its row blank
    // instead of moving the others up.
    const float y0 = Y, y1 = y0 + r + g, y2 = y1 + r + g, y3 = y2 + 3 * r + g, y4 = y3 + 3 * r + g, y5 = y4 + r + g,
                y6 = y5 + r + 2.5f * g;
    const auto place = [&](juce::Component* control, juce::Label* label, float top)
    {
        if (control != nullptr)
            control->setBounds((int)cx, (int)top, (int)controlWidth, (int)r);
        if (label != nullptr)
        {
            label->setFont(fonts->regular.withHeight(L));
            label->setBounds((int)lx, (int)(top + d), (int)lw, (int)L);
        }
    };
    place(inputDeviceDropDown.get(), inputDeviceLabel.get(), y0);
    place(outputDeviceDropDown.get(), outputDeviceLabel.get(), y1);
    place(nullptr, inputChanLabel.get(), y2);
    place(nullptr, outputChanLabel.get(), y3);
    place(sampleRateDropDown.get(), sampleRateLabel.get(), y4);
    place(bufferSizeDropDown.get(), bufferSizeLabel.get(), y5);
    for (auto [list, top] : {std::pair{inputChanList.get(), y2}, std::pair{outputChanList.get(), y3}})
        if (list != nullptr)
        {
            list->setRowHeight((int)r);
            list->setBoundsFloat(cx, top, controlWidth, 3 * r);
        }
    const float testHeight = testButtonHeightInLabels * L, testWidth = testButtonAspect * testHeight;
    if (testButton != nullptr)
        testButton->setBounds((int)cx, (int)y6, (int)testWidth, (int)testHeight);
    // The cast also yields null when there is no meter. The meter is centred on the button: 0.85 L
    // is half the button's height and 0.75 L half the meter's. With L = 20 the button is 34 high,
    // and the meter starts 2 below its top and is 30 high, so both centre on 17.
    if (auto* meter = dynamic_cast<SimpleDeviceManagerInputLevelMeter*>(inputLevelMeter.get()))
        meter->setBoundsFloat(cx + testWidth + 4 * d, y6 + 0.85f * L - 0.75f * L, testWidth, 1.5f * L);
}

// ---------------------------------------------------------------------------------------------------

AudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox(const tonedial::ProductInfo& productInfo,
                                                                         const AudioDeviceSetupDetails& details,
                                                                         Kind listKind, const juce::String& message)
    : setup(details), kind(listKind), noItemsMessage(message), fonts(getSharedTWFonts(productInfo))
{
    // The items are loaded before the model is set, because from then on the list box asks this
    // object for its rows.
    refresh();
    setModel(this);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::refresh()
{
    items.clear();
    if (auto* device = setup.manager->getCurrentAudioDevice())
        items = kind == Kind::input ? device->getInputChannelNames() : device->getOutputChannelNames();
    updateContent();
    repaint();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::setBoundsFloat(float x, float y, float width, float height)
{
    constexpr float outlineRatio = 0.01f * 0.7f;
    // Component bounds are whole pixels, so the box is rounded outwards and the frame keeps the
    // exact position inside it. For x = 10.3 and width 50.5 the component spans 10 to 61 and the
    // frame starts at 0.3.
    const auto enclosing = juce::Rectangle<float>(x, y, width, height).getSmallestIntegerContainer();
    setBounds(enclosing);
    setFrameBounds(
        {juce::jlimit(-1.0f, 1.0f, x - std::floor(x)), juce::jlimit(-1.0f, 1.0f, y - std::floor(y)), width, height});
    setOutlineThickness((int)(width * outlineRatio));
    // Called explicitly because setBounds skips it when the whole-pixel size is unchanged, though
    // the frame inside may have moved.
    resized();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paintListBoxItem(int row, juce::Graphics& g, int width,
                                                                        int height, bool)
{
    if (!juce::isPositiveAndBelow(row, items.size()))
        return;
    // The open device's channels: the set-up's own bits stay empty while it asks for the defaults.
    auto* device = setup.manager->getCurrentAudioDevice();
    const auto config = setup.manager->getAudioDeviceSetup();
    const bool enabled =
        device != nullptr
            ? (kind == Kind::input ? device->getActiveInputChannels()[row] : device->getActiveOutputChannels()[row])
            : (kind == Kind::input ? config.inputChannels[row] : config.outputChannels[row]);
    // The tick box ends at x = row height, the same limit that listBoxItemClicked tests, so change
    // both together. In a row 20 high the box is 15 wide, from 5 to 20, and the text starts at 24.
    const float tick = 0.75f * (float)height, listRowHeight = (float)getRowHeight();
    getLookAndFeel().drawTickBox(g, *this, listRowHeight - tick, ((float)height - tick) / 2, tick, tick, enabled, true,
                                 true, false);
    g.setColour(findColour(juce::ListBox::textColourId, true));
    g.setFont(fonts->medium.withHeight(0.5f * (float)height));
    const float textX = listRowHeight + 0.3f * tick;
    g.drawText(items[row], (int)textX, (int)(((float)height - 0.5f * (float)height) / 2),
               (int)((float)width - tick - textX), (int)(0.5f * (float)height), juce::Justification::centredLeft, true);
}

// A click on the tick box area flips the channel; further right it merely selects the row.
void AudioDeviceSettingsPanel::ChannelSelectorListBox::listBoxItemClicked(int row, const juce::MouseEvent& e)
{
    selectRow(row);
    if ((float)e.x < (float)getRowHeight())
        flipEnablement(row, e.mods.isCtrlDown());
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement(int row, bool allowSeveral)
{
    if (!juce::isPositiveAndBelow(row, items.size()))
        return;
    auto config = setup.manager->getAudioDeviceSetup();
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        // While defaults are in use the set-up's own bits may be empty, so the flip starts from
        // the channels actually running; otherwise the other active ones would be lost.
        config.inputChannels = device->getActiveInputChannels();
        config.outputChannels = device->getActiveOutputChannels();
    }
    if (kind == Kind::output)
    {
        flipChannelBit(config.outputChannels, row, setup.minNumOutputChannels, setup.maxNumOutputChannels);
        // While this flag is set, the manager ignores the channel bits and the flip would have no
        // effect.
        config.useDefaultOutputChannels = false;
    }
    else
    {
        // A limit of 1 turns the flip into a move: with input 0 active, clicking input 2 clears 0
        // and sets 2.
        flipChannelBit(config.inputChannels, row, setup.minNumInputChannels,
                       allowSeveral ? setup.maxNumInputChannels : 1);
        config.useDefaultInputChannels = false;
    }
    setup.manager->setAudioDeviceSetup(config, true);
}

// ---------------------------------------------------------------------------------------------------

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter(juce::AudioDeviceManager& deviceManager)
    : manager(deviceManager), inputLevelGetter(deviceManager.getInputLevelGetter())
{
    constexpr int pollHz = 20;
    startTimerHz(pollHz);
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    constexpr float repaintStep = 0.005f;
    if (!isShowing())
    {
        // Reset while hidden, so that the meter does not reappear with an old reading.
        level = 0.0f;
        return;
    }
    const auto current = (float)inputLevelGetter->getCurrentLevel();
    // The comparison is with the level last drawn, so slow drift adds up: from 0.100, a reading of
    // 0.103 is skipped but 0.106 repaints.
    if (std::abs(current - level) > repaintStep)
    {
        level = current;
        repaint();
    }
}

// A level of 0.001 is drawn as 0.1 and 0.125 as 0.5. Zero needs no special case, since its
// logarithm is minus infinity and the exponential of that is 0.
void SimpleDeviceManagerInputLevelMeter::paint(juce::Graphics& g)
{
    // The cube root lifts quiet input into view.
    getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), (float)std::exp(std::log((double)level) / 3.0));
}
