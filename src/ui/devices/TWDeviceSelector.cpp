/*
 * Keeps one device panel in step with the device manager's current type. The manager's broadcast,
 * the timer and the user's choice in the type box all lead to updateAllControls, which rebuilds
 * the panel only if there is none or the type has changed, then lays everything out. A user's
 * choice goes through updateDeviceType first, which switches the manager.
 */
#include "ui/devices/TWDeviceSelector.h"

TWDeviceSelector::TWDeviceSelector(const tonedial::ProductInfo& productInfo, juce::AudioDeviceManager& manager,
                                   int minInputs, int maxInputs, int minOutputs, int maxOutputs)
    : product(productInfo),
      deviceManager(manager),
      fonts(getSharedTWFonts(productInfo)),
      minOutputChannels(minOutputs),
      maxOutputChannels(maxOutputs),
      minInputChannels(minInputs),
      maxInputChannels(maxInputs)
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    // With a single type there is no box, so later code checks the pointer and falls back to index
    // 0.
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();
        // Ids are the index plus one, because a ComboBox uses 0 for "nothing selected"; readers of
        // the id subtract the one again.
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem(types.getUnchecked(i)->getTypeName(), i + 1);
        addAndMakeVisible(*deviceTypeDropDown);
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<juce::Label>(juce::String(), TRANS("Audio device type:"));
        deviceTypeDropDownLabel->setJustificationType(juce::Justification::right);
        addAndMakeVisible(*deviceTypeDropDownLabel);
    }
    deviceManager.addChangeListener(this);
    updateAllControls();
    startTimer(refreshIntervalMs);
}

TWDeviceSelector::~TWDeviceSelector()
{
    // The manager is only referenced and can outlive the selector, so it must not keep a pointer
    // to it.
    deviceManager.removeChangeListener(this);
}

void TWDeviceSelector::updateDeviceType()
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    // With nothing selected the id is 0, the index becomes -1 and the range check ends the call.
    const int index = deviceTypeDropDown->getSelectedId() - 1;
    if (!juce::isPositiveAndBelow(index, types.size()))
        return;
    // The old panel goes before the switch, so it does not live through the type change. Its
    // absence also makes updateAllControls build a new one, whatever type name the manager then
    // reports.
    audioDeviceSettingsComp.reset();
    deviceManager.setCurrentAudioDeviceType(types.getUnchecked(index)->getTypeName(), true);
    updateAllControls();
}

void TWDeviceSelector::updateAllControls()
{
    if (deviceTypeDropDown != nullptr)
    {
        // Without dontSendNotification each refresh that changes the text would fire onChange and
        // switch the device type as if the user had chosen it.
        deviceTypeDropDown->setText(deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);
        // With no type open yet (nothing could be opened), offer the first type's devices.
        if (deviceTypeDropDown->getSelectedId() == 0)
            deviceTypeDropDown->setSelectedId(1, juce::dontSendNotification);
    }

    // If the index below is out of range no panel is made, so the pointer stays null and the next
    // refresh tries again.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();
        const auto& types = deviceManager.getAvailableDeviceTypes();
        const int index = deviceTypeDropDown != nullptr ? deviceTypeDropDown->getSelectedId() - 1 : 0;
        if (juce::isPositiveAndBelow(index, types.size()))
        {
            const AudioDeviceSetupDetails details{&deviceManager, minInputChannels, maxInputChannels, minOutputChannels,
                                                  maxOutputChannels};
            audioDeviceSettingsComp =
                std::make_unique<AudioDeviceSettingsPanel>(product, *types.getUnchecked(index), details);
            addAndMakeVisible(*audioDeviceSettingsComp);
            audioDeviceSettingsComp->updateAllControls();
        }
    }
    // Called directly because a new panel needs placing even when the selector's own bounds have
    // not changed.
    resized();
}

void TWDeviceSelector::resized()
{
    constexpr float typeBoxWidthRatio = 0.515f * 0.6f;
    const auto b = getFloatBounds();
    float top = b.getY();
    float height = b.getHeight();
    if (deviceTypeDropDown != nullptr)
    {
        top = rowHeight + typeRowSpacing;
        height = b.getHeight() - top;
        deviceTypeDropDown->setBounds((int)controlX, (int)b.getY(), (int)(typeBoxWidthRatio * b.getWidth()),
                                      (int)rowHeight);
        if (deviceTypeDropDownLabel != nullptr)
        {
            deviceTypeDropDownLabel->setFont(fonts->medium.withHeight(labelHeight));
            // Centres the label in its row: a row of 30 and a label of 20 put it 5 below the row's
            // top.
            deviceTypeDropDownLabel->setBounds((int)labelX, (int)(b.getY() + (rowHeight - labelHeight) / 2),
                                               (int)labelWidth, (int)labelHeight);
        }
    }
    if (audioDeviceSettingsComp != nullptr)
        audioDeviceSettingsComp->setBoundsFloat(b.getX(), top, b.getWidth(), height);
}
