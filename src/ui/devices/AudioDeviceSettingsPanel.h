#pragma once
// The body of the standalone device tab for one audio device type: input and output device, their
// active channels, sample rate and buffer size, and a test button with an input level meter. Rows sit
// on a fixed grid computed from the layout values of the enclosing TWDeviceSelector, labels are
// separate right-aligned components, and a change of input device keeps the active input channels.
// A plain click on an input channel moves the single active input there; with Ctrl held several
// inputs, up to the allowed maximum, may be active.
//
// Message thread only; device changes arrive through the device manager's change broadcast.
#include "core/product/ProductInfo.h"
#include "ui/style/TWFonts.h"
#include "ui/widgets/KitWidgets.h"

#include <juce_audio_devices/juce_audio_devices.h>

struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0, maxNumInputChannels = 0;
    int minNumOutputChannels = 0, maxNumOutputChannels = 0;
};

// Switches channel `index` of `bits` on or off, keeping between `minimum` and `maximum` channels on: the
// last allowed channel cannot be switched off, and at the maximum a new channel pushes out the highest
// one when it lies at or below the lowest, otherwise the lowest.
void flipChannelBit(juce::BigInteger& bits, int index, int minimum, int maximum);

class AudioDeviceSettingsPanel : public FloatPrecisionComponent, private juce::ChangeListener
{
public:
    AudioDeviceSettingsPanel(const tonedial::ProductInfo& product, juce::AudioIODeviceType& type,
                             const AudioDeviceSetupDetails& setup);
    ~AudioDeviceSettingsPanel() override;

    void updateAllControls();
    void resized() override;

    class ChannelSelectorListBox : public TWListBox, private juce::ListBoxModel
    {
    public:
        enum class Kind
        {
            input = 0,
            output = 1
        };

        ChannelSelectorListBox(const tonedial::ProductInfo& product, const AudioDeviceSetupDetails& setup, Kind kind,
                               const juce::String& noItemsMessage);

        void refresh();
        void setBoundsFloat(float x, float y, float width, float height);
        // allowSeveral: keep the other active channels (inputs only; outputs always may be several).
        void flipEnablement(int row, bool allowSeveral);

        int getNumRows() override { return items.size(); }
        void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
        void listBoxItemClicked(int row, const juce::MouseEvent& e) override;
        void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override { flipEnablement(row, false); }
        void returnKeyPressed(int row) override { flipEnablement(row, false); }

    private:
        AudioDeviceSetupDetails setup;
        Kind kind;
        juce::String noItemsMessage;
        juce::StringArray items;
        std::shared_ptr<TWFonts> fonts;
    };

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { updateAllControls(); }
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateSampleRateComboBox(juce::AudioIODevice& device);
    void updateBufferSizeComboBox(juce::AudioIODevice& device);
    void fillDeviceNames(juce::ComboBox& box, bool inputs);
    void showCurrentDevice(juce::ComboBox* box, bool inputs);
    void updateConfig(bool outputDevice, bool inputDevice, bool sampleRate, bool bufferSize);
    std::unique_ptr<juce::Label> makeLabel(const juce::String& text);
    std::unique_ptr<ChannelSelectorListBox> makeList(ChannelSelectorListBox::Kind kind, const juce::String& message);

    const tonedial::ProductInfo& product;
    juce::AudioIODeviceType& type;
    AudioDeviceSetupDetails setup;
    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel, inputChanLabel,
        outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::shared_ptr<TWFonts> fonts;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;
};

// The seven-segment input meter beside the test button; polls the device manager's input level at 20 Hz
// while showing, and draws the cube root of the level so that quiet input still lights a segment.
class SimpleDeviceManagerInputLevelMeter : public FloatPrecisionComponent, private juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter(juce::AudioDeviceManager& manager);

    void paint(juce::Graphics& g) override;

private:
    void timerCallback() override;

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0.0f;
};
