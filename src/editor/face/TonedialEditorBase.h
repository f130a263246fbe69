#pragma once
// The amp face that every product's editor is: the skin with the film-strip gain knob, the input and
// output faders with their value bubbles, four level meters, the power switch whose light fades in,
// the optional channel and effects switches with their pedal lamps, the cab menu with its impulse
// responses and the message popup for their errors. A product's editor fills a Config record and
// adds what only it has through the layout and lamp hooks.
//
// Two forms share this class. Kelvor's face snaps to whole steps of its 2430 x 1740 design; the later
// faces (QLX, Ostrel) take any width between their limits at the fixed aspect of their 2430 x 1733
// design, and may hand in their own switches through factories and keep a lamp's proportions.
//
// While an editor is open its skin's look (BaseLookAndFeel.h) is the process's default look, so every
// control without a look of its own draws in the skin's colours and fonts.
//
// Editor and processor meet through the parameter attachments (mouse, keys, automation and state
// restore all go through the parameters), the "GuiState" tree (meters, channel counts) and a few
// message-thread calls (cabinet choice, custom impulse response). Message thread only.
#include "editor/cab/CabMenu.h"
#include "editor/face/BaseLookAndFeel.h"
#include "editor/face/SkinWidgets.h"
#include "editor/shell/TarnwellEditorBase.h"
#include "ui/widgets/ParameterListener.h"

class TonedialEditorBase : public TarnwellEditorBase,
                           private juce::Timer,
                           private juce::ComponentListener,
                           private juce::ValueTree::Listener
{
public:
    static constexpr int designWidth = 2430;
    static constexpr int timerHz = 30;
    static constexpr int tooltipDelayMs = 900;

    using SwitchFactory = std::function<std::unique_ptr<ImageToggleButton>()>;

    struct Config
    {
        // The design's height in units (its width is designWidth). With freeSizing the window takes
        // any width within the limits; otherwise only whole steps of the design.
        int designHeight = 1740;
        bool freeSizing = false;
        int minWidth = 486, maxWidth = 4860;
        bool hasChannelSwitch = true;
        bool hasFxSwitch = true;
        bool hasChannelLamp = true;
        bool hasFxLamp = true;
        bool channelLampNeedsPower = true;
        bool fadeOnPowerOff = false;
        int backgroundFadeInTicks = 52;
        int backgroundFadeOutTicks = 32;
        int fadeInDelayTicks = 5;
        int fadeOutDelayTicks = 0;
        const char* backgroundAsset = "background_jpg";
        const char* powerOnAsset = "PowerSwitchOn_png";
        const char* powerOffAsset = "PowerSwitchOff_png";
        const char* powerOnUnlitAsset = "PowerSwitchOnOff_png";
        const char* knobStripPrefix = "DialWithRef";
        int knobFrames = 127;
        const char* channelSwitchOnAsset = "Switch1_Up_jpg";
        const char* channelSwitchOffAsset = "Switch1_Down_jpg";
        const char* fxSwitchOnAsset = "Switch2_Up_jpg";
        const char* fxSwitchOffAsset = "Switch2_Down_jpg";
        const char* channelLampAsset = "PedalLampOn_png";
        const char* channelLampOffAsset = ""; // empty: an unlit lamp draws nothing
        const char* fxLampAsset = "LED_FX_on_png";
        // A lamp's picture fitted into its rectangle at its own proportions, centred, instead of
        // filling it.
        bool lampKeepsProportions = false;
        // The product's own switches in place of the silver ones (called once each); empty: silver.
        SwitchFactory channelSwitchFactory, fxSwitchFactory;
        int numCabs = 3;
        float valueBubbleShadeAlpha = 0.5f;
    };

    TonedialEditorBase(TonedialProcessorBase& processor, Config config);
    ~TonedialEditorBase() override;

    // A free-sizing face keeps its aspect and fits the display before the layout runs.
    void resized() override;
    // The host's parameter under the mouse: the index of the control's parameter, or -1.
    int getControlParameterIndex(juce::Component& component) override;

    // One meter update from the published peaks (linear).
    virtual void updateMeters(float inputL, float inputR, float outputL, float outputR, float postGateL);
    void updateLamps();
    void onPowerChanged();
    void updateSwitchLamps();
    bool isPowerOn() const;
    // The one-message popup: shows the text over the veil.
    void showMessage(const juce::String& text);
    // Opens the cab menu's list, as a click on the cab button does.
    void openCabMenu() { cabMenu.irComboBox.showPopup(); }

    FilmStripKnob& getMainKnob() noexcept { return mainKnob; }
    HorizontalFader& getInputFader() noexcept { return inputFader; }
    HorizontalFader& getOutputFader() noexcept { return outputFader; }
    FadeableBypassButton& getPowerSwitch() noexcept { return powerSwitch; }
    ImageToggleButton* getChannelSwitch() noexcept { return channelSwitch.get(); }
    ImageToggleButton* getFxSwitch() noexcept { return fxSwitch.get(); }
    PedalLampIndicator* getChannelLamp() noexcept { return channelLamp.get(); }
    LevelMeter& getMeter(int index) noexcept { return *meters[(size_t)index]; }
    MenuButton& getMenuButton() noexcept { return menuButton; }
    CabMenuButton& getCabButton() noexcept { return cabMenu.cabMenuButton; }
    CabMenu& getCabMenu() noexcept { return cabMenu; }
    UnidialInfoPopupWindow& getMessagePopup() noexcept { return messagePopup; }
    float getBackgroundAlpha() const noexcept { return backgroundAlpha; }
    BaseLookAndFeel<TonedialColors>& getBaseLookAndFeel() noexcept { return baseLookAndFeel; }
    void timerCallback() override;

protected:
    // The index of a parameter of this processor, or -1 when it has none of that ID.
    int parameterIndexOf(const juce::ParameterID& id);
    // Design units to editor pixels.
    juce::Rectangle<float> design(float x, float y, float w, float h) const;
    void placeDesign(FloatPrecisionPositioner& c, float x, float y, float w, float h) const;

    void layoutMainComponents() override;
    virtual void layoutControls();
    void layoutSecondaryControls();
    virtual float layoutRatioY() const { return 0.948f * static_cast<float>(getHeight()); }
    virtual float layoutRatioX1() const { return 0.1097f * static_cast<float>(getWidth()); }
    virtual float layoutRatioX2() const { return 0.362f * static_cast<float>(getWidth()); }
    float getToolbarY() const override { return layoutRatioY() - 0.005f * static_cast<float>(getHeight()); }
    virtual void setBackgroundAlpha(float alpha);
    // The product's names record (its editor holds the shared instance).
    virtual std::shared_ptr<const UnidialComponentNames> getComponentNames() const = 0;
    // The record's texts on the face's controls (name, title, description, help text); the cab menu
    // takes the record for its cabinet rows.
    virtual void applyComponentNames();
    // Explicit keyboard order from `start`: main knob, power, channel switch, effects switch, the two
    // faders, the tool row (record, recording folder, metronome, tuner), the cab menu and the main
    // menu. A missing switch leaves its number unused. Returns the next free number.
    virtual int setFocusOrder(int start);
    // Gives the controls the numbers from `start` in this order; a null entry keeps its number unused.
    // Returns the number after the last.
    static int numberForFocus(int start, std::initializer_list<juce::Component*> controls);
    void closeOwnPopups() override;
    void setNotificationDotsVisible(bool visible) override;
    void mouseDown(const juce::MouseEvent& e) override;
    // Stacking after the product added its parts: the veil over the face, the popups over the veil.
    void finishStacking();
    // Every control's help text becomes its hover tip.
    void applyTooltips();
    // Last step of a product's constructor: the size the project stored, fitted, and the first layout.
    void openAtStoredSize();
    // Sets the size, logged, when it differs from the current one.
    void setSizeAndLog(int width, int height);

    // The width the project stored, read before the first layout overwrites it.
    const int openingWidth;
    const Config config;
    juce::AudioProcessorValueTreeState& parameters;
    std::shared_ptr<TonedialColors> colours = getSharedTonedialColors();
    std::shared_ptr<TWFonts> fonts;
    // The default look while the editor is open: it outlives every control that draws with it.
    BaseLookAndFeel<TonedialColors> baseLookAndFeel;
    std::unique_ptr<DefaultLookAndFeelClaim> defaultLook;

    SkinImage background;
    FadeableBypassButton powerSwitch;
    std::unique_ptr<ImageToggleButton> channelSwitch, fxSwitch;
    std::unique_ptr<PedalLampIndicator> channelLamp, fxLamp;
    std::shared_ptr<skin::FilmStrip> knobStrip;
    FilmStripKnob mainKnob;
    TWSliderValueLabel mainKnobValueLabel;
    HorizontalFader inputFader, outputFader;
    TWSliderValueLabel inputValueLabel, outputValueLabel;
    SolvaneLabel inputLabel{"Input Gain", "IN", juce::Justification::centredRight};
    SolvaneLabel outputLabel{"Output Gain", "OUT", juce::Justification::centredRight};
    std::array<std::unique_ptr<LevelMeter>, 4> meters; // input L, input R, output L, output R
    MenuButton menuButton;
    CabMenu cabMenu;
    UnidialInfoPopupWindow messagePopup;
    juce::TooltipWindow tooltipWindow{this, tooltipDelayMs};

    bool inputStereo = false, outputStereo = true;
    bool backgroundFadeActive = false, backgroundFadeUp = true;
    int backgroundFadeFrame = 0, backgroundFadeDelay = 0;
    float backgroundAlpha = 1.0f;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment, channelAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment, inputAttachment,
        outputAttachment;
    std::unique_ptr<ParameterListener> powerListener;

private:
    // Free sizing: the width within the limits, and the height within 0.9 of the display's usable
    // height (0.85 inside a host, which adds its own frame, of the height that the host's scaling
    // leaves; in Live also within the host's window).
    void fitSizeToDisplay();
    bool fittingToDisplay = false;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void updateMeterModes();
    void showCustomIrErrors();
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    juce::ValueTree guiState;
};
