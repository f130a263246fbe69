/*
 * Runs the amp face's editor: builds the controls from a Config, ties them to the processor's
 * parameters, lays them out and keeps lamps, meters, fades and popups in step with the state. The
 * constructor makes the controls first, then the attachments and listeners, and starts the timer
 * last. Control moves go out through the attachments; peaks and channel counts come back through
 * guiState to valueTreePropertyChanged, and power changes through powerListener to onPowerChanged,
 * which can start a fade that timerCallback steps. Positions come from design coordinates or
 * ratios of the current size, so the layout can be run again after a change.
 */
#include "editor/face/TonedialEditorBase.h"

#include "core/parameters/ParameterIds.h"
#include "editor/shell/EditorSizing.h"
#include "ui/style/AssetLoaders.h"

#include <utility>

namespace
{
constexpr float valueFontScale = 0.75f;
// Both are ratios to the bubble's height, so the bubbles scale with the face.
constexpr float bubbleWidthRatio = 1.76f, bubbleGapRatio = 0.2f;
// The tolerance is far below one shown digit; it only lifts products that floating point leaves
// just under a whole number before they are floored.
constexpr double gainKnobStep = 0.01, stepTolerance = 1e-9;
constexpr int gainKnobDragPixels = 600;
constexpr float veilAlpha = 0.85f;

// A peak that has not been published yet reads as 0, which the meters show as silence. The result
// is a var and turns into a float at the call of updateMeters.
juce::var peakOf(const juce::ValueTree& tree, const char* name)
{
    return tree.getProperty(name, 0.0f);
}
} // namespace

// cfg is moved into config, so the initialisers after it and the body must read config, not cfg.
// openingWidth is taken from the processor here because layoutMainComponents later overwrites the
// stored width with the current one; openAtStoredSize needs the value from before that.
TonedialEditorBase::TonedialEditorBase(TonedialProcessorBase& p, Config cfg)
    : TarnwellEditorBase(p, true, true),
      openingWidth(p.getUiWidth()),
      config(std::move(cfg)),
      parameters(p.getParameterState()),
      fonts(getSharedTWFonts(product)),
      baseLookAndFeel(product),
      background("Background", skin::decodeAsset(product, config.backgroundAsset)),
      powerSwitch(skin::decodeAsset(product, config.powerOnAsset), skin::decodeAsset(product, config.powerOffAsset),
                  skin::decodeAsset(product, config.powerOnUnlitAsset)),
      knobStrip(std::make_shared<skin::FilmStrip>(product, config.knobStripPrefix, config.knobFrames)),
      mainKnob("Gain", knobStrip),
      mainKnobValueLabel(product, colours->valueText, juce::Colours::black.withAlpha(0.0f),
                         juce::Colours::black.withAlpha(config.valueBubbleShadeAlpha), valueFontScale),
      inputFader("Input", getAssetImage(product, "FaderHandle_png"), getAssetImage(product, "FaderHandle_hover_png")),
      outputFader("Output", getAssetImage(product, "FaderHandle_png"), getAssetImage(product, "FaderHandle_hover_png")),
      inputValueLabel(product, colours->valueText, juce::Colours::black.withAlpha(0.0f),
                      juce::Colours::black.withAlpha(config.valueBubbleShadeAlpha), valueFontScale),
      outputValueLabel(product, colours->valueText, juce::Colours::black.withAlpha(0.0f),
                       juce::Colours::black.withAlpha(config.valueBubbleShadeAlpha), valueFontScale),
      menuButton(product),
      cabMenu(p, product, config.numCabs, *this),
      messagePopup(product, "Couldn't read file"),
      guiState(p.getGuiState())
{
    juce::Logger::writeToLog("TonedialEditorBase constructor");
    // A face with free sizing gets no size list here; resized() fits it to the display instead.
    if (!config.freeSizing)
    {
        supportedSizes =
            sizing::computeSupportedSizes(designWidth, config.designHeight, config.minWidth, config.maxWidth);
        // Two steps of the 2430 x 1740 design are not offered: 53 sizes remain.
        supportedSizes.removeAllInstancesOf({891, 638});
        supportedSizes.removeAllInstancesOf({1782, 1276});
    }
    // Height over width: a 2430 x 1740 design gives about 0.716, so a face 1000 wide is 716 high.
    // Multiply a width by it, divide a height by it.
    aspect = static_cast<float>(config.designHeight) / static_cast<float>(designWidth);
    // Kelvor's face also gives the look it finds a black window background; the later faces leave it.
    if (!config.freeSizing)
        juce::LookAndFeel::getDefaultLookAndFeel().setColour(juce::ResizableWindow::backgroundColourId,
                                                             juce::Colours::black);
    // Claimed after the colour above is set, so the black goes into the look that was the default
    // until now and not into baseLookAndFeel.
    defaultLook = std::make_unique<DefaultLookAndFeelClaim>(baseLookAndFeel);
    // The amp face dims a little more than the shell's default behind its popups.
    getVeil().setAlpha(veilAlpha);
    getVeil().repaint();

    addAndMakeVisible(background);
    addAndMakeVisible(powerSwitch);
    // Lamps and switches exist only if the config asks for them. Their pointers stay null
    // otherwise, which is why later uses test them first.
    if (config.hasChannelLamp)
        addAndMakeVisible(*(channelLamp = std::make_unique<PedalLampIndicator>(
                                "Channel Lamp", skin::decodeAsset(product, config.channelLampAsset), false,
                                skin::decodeAsset(product, config.channelLampOffAsset), config.lampKeepsProportions)));
    // The effects lamp shows the effects switch's state, so it is made only together with that
    // switch. It has no unlit picture and draws nothing while off.
    if (config.hasFxSwitch && config.hasFxLamp)
        addAndMakeVisible(*(fxLamp = std::make_unique<PedalLampIndicator>(
                                "Effects Lamp", skin::decodeAsset(product, config.fxLampAsset), false, juce::Image(),
                                config.lampKeepsProportions)));
    // A factory in the config wins over the picture pair, so a face can supply its own kind of
    // switch; the on and off assets are then not decoded.
    if (config.hasChannelSwitch)
        addAndMakeVisible(*(channelSwitch = config.channelSwitchFactory
                                                ? config.channelSwitchFactory()
                                                : std::make_unique<ImageToggleButton>(
                                                      "Pedal", skin::decodeAsset(product, config.channelSwitchOnAsset),
                                                      skin::decodeAsset(product, config.channelSwitchOffAsset))));
    if (config.hasFxSwitch)
        addAndMakeVisible(*(fxSwitch = config.fxSwitchFactory
                                           ? config.fxSwitchFactory()
                                           : std::make_unique<ImageToggleButton>(
                                                 "Effects", skin::decodeAsset(product, config.fxSwitchOnAsset),
                                                 skin::decodeAsset(product, config.fxSwitchOffAsset))));
    addAndMakeVisible(mainKnob);
    // A slow drag: the whole range of the big knob takes 600 pixels, so a gain can be set finely.
    mainKnob.setMouseDragSensitivity(gainKnobDragPixels);
    // The index fixes the meaning everywhere below: 0 and 1 are input left and right, 2 and 3
    // output left and right.
    for (auto& meter : meters)
        addAndMakeVisible(*(meter = std::make_unique<LevelMeter>()));
    for (auto* label : {&inputLabel, &outputLabel})
    {
        label->setColour(juce::Label::textColourId, colours->labelText);
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(label);
    }
    addAndMakeVisible(inputFader);
    addAndMakeVisible(outputFader);
    // The bubbles start hidden. They are added after the knob and the faders, so they lie above
    // them when shown.
    for (auto* bubble : {&mainKnobValueLabel, &inputValueLabel, &outputValueLabel})
        addChildComponent(bubble);
    mainKnob.setValueLabel(&mainKnobValueLabel);
    mainKnob.anchorX = 0.47f;
    mainKnob.anchorY = -0.07f;
    inputFader.setValueLabel(&inputValueLabel);
    outputFader.setValueLabel(&outputValueLabel);
    inputValueLabel.decimals = outputValueLabel.decimals = 1;
    mainKnobValueLabel.decimals = 1;
    // The bubble truncates to its decimals. The knob's float lies on its 0.01 step only to within
    // rounding (2.3 is held as 2.2999999), so the value is read on its step first: it reads as the step.
    mainKnobValueLabel.valueToText = [](float value, int decimals)
    {
        // For 2.2999999 the division gives 229.99999, which rounds to 230 and so to 2.3.
        const double onStep = std::round(static_cast<double>(value) / gainKnobStep) * gainKnobStep;
        // With one decimal the scale is 10: 2.3 becomes 23 and reads "2.3", while 2.37 becomes
        // 23.7, is floored to 23 and reads "2.3" as well.
        const double scale = std::pow(10.0, decimals);
        return juce::String(std::floor(onStep * scale + stepTolerance) / scale, decimals);
    };
    addAndMakeVisible(cabMenu.cabMenuButton);
    // The invisible box lies over the cab button and takes its clicks; its list is the cab menu.
    addAndMakeVisible(cabMenu.irComboBox);
    addAndMakeVisible(menuButton);
    addChildComponent(messagePopup);

    // Attachments: mouse and key changes reach the processor as parameter changes, automation and
    // state restores come back the same way.
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
        parameters, tonedial::ids::power.getParamID(), powerSwitch);
    // Creating a slider attachment moves its slider to the parameter's value, so the bubble texts
    // are refreshed only after these attachments exist.
    knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        parameters, tonedial::ids::ampGain.getParamID(), mainKnob);
    inputAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        parameters, tonedial::ids::inputVolume.getParamID(), inputFader);
    outputAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        parameters, tonedial::ids::outputVolume.getParamID(), outputFader);
    if (channelSwitch != nullptr)
        channelAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
            parameters, tonedial::ids::channel.getParamID(), *channelSwitch);
    for (auto* bubbleOwner : std::initializer_list<PopupLabelSlider*>{&mainKnob, &inputFader, &outputFader})
        bubbleOwner->updateValueLabel();
    // A click on the power switch answers at once; the power listener follows the host's changes.
    powerSwitch.onClick = [this] { onPowerChanged(), updateSwitchLamps(); };
    // onStateChange also fires when the attachment flips the switch, so the lamps follow
    // automation and restored state as well as clicks. It fires on hover too, which merely sets
    // the same lamp state again.
    if (channelSwitch != nullptr)
        channelSwitch->onStateChange = [this] { updateSwitchLamps(); };
    if (fxSwitch != nullptr)
        fxSwitch->onStateChange = [this] { updateSwitchLamps(); };

    menuButton.onClick = [this]
    {
        // The button is a toggle by type but works as a plain push button here: whether the menu
        // is open is read from the menu itself, so the toggle state is cleared without a
        // notification.
        menuButton.setToggleState(false, juce::dontSendNotification);
        getMainMenu().isVisible() ? hideMainMenu() : showMainMenu();
    };
    cabMenu.showMessage = [this](const juce::String& text) { showMessage(text); };
    // Opening the cab list hides the main menu, so the two are not open over each other.
    cabMenu.irComboBox.onShowPopup = [this]
    {
        if (getMainMenu().isVisible())
            getMainMenu().setVisible(false);
    };
    messagePopup.onOpen = [this] { setPopupOpenFlag(ownPopupBit, true), setVeilVisible(true); };
    // The popup's own bit is cleared first; otherwise the check for open popups would still count
    // this one and leave the veil up.
    messagePopup.onClose = [this] { setPopupOpenFlag(ownPopupBit, false), hideVeilIfNoPopupOpen(); };

    // The listener can outlive the moment a change was made, so the callback goes through a
    // SafePointer and does nothing once the editor is gone.
    powerListener = std::make_unique<ParameterListener>(
        parameters.getParameter(tonedial::ids::power.getParamID()),
        [safe = juce::Component::SafePointer<TonedialEditorBase>(this)](float)
        {
            if (safe != nullptr)
                safe->onPowerChanged(), safe->updateSwitchLamps();
        },
        true);

    guiState.addListener(this);
    // With true, presses in nested children reach mouseDown as well, which is what lets a press
    // elsewhere close the cab list and the main menu.
    addMouseListener(this, true);
    addComponentListener(this);
    initEditor();
    // The gate page opens on silence: no reading or clip mark left from the last time it showed.
    getGateWindow().onOpen = [this, shellOpen = getGateWindow().onOpen]
    {
        auto& gateMeter = getGateWindow().getPage().getLevelMeter();
        gateMeter.level = 0.0f;
        gateMeter.clip = false;
        gateMeter.clipHold = 0;
        gateMeter.repaint();
        // The handler that was installed before is kept in shellOpen and still runs, after the
        // meter has been emptied. Replacing onOpen without this call would drop its work.
        shellOpen();
    };
    // Sets inputStereo and outputStereo, which layoutSecondaryControls needs to place the meters.
    updateMeterModes();
    cabMenu.initialise();

    setResizable(true, true);
    setResizeLimits(config.minWidth, static_cast<int>(static_cast<float>(config.minWidth) * aspect), config.maxWidth,
                    static_cast<int>(static_cast<float>(config.maxWidth) * aspect));
    // The constrainer wants width over height, the inverse of aspect.
    if (auto* sizeRule = getConstrainer())
        sizeRule->setFixedAspectRatio(static_cast<double>(designWidth) / config.designHeight);
    startTimerHz(timerHz);
}

// Undoes the constructor's registrations before any member is destroyed, so no mouse, tree,
// component or timer callback reaches a half-destroyed editor.
TonedialEditorBase::~TonedialEditorBase()
{
    juce::Logger::writeToLog("TonedialEditorBase destructor");
    removeComponentListener(this);
    removeMouseListener(this);
    guiState.removeListener(this);
    stopTimer();
    // Another open editor's look, or the one from before the first editor, becomes the default again.
    defaultLook.reset();
}

// With free sizing the size is corrected before the layout. The correction calls setSize, which
// enters this method again; fittingToDisplay then skips the fitting and the nested call goes
// straight to the base layout. A width of 0 means there is no size to fit yet.
void TonedialEditorBase::resized()
{
    if (config.freeSizing && getWidth() > 0 && !fittingToDisplay)
        fitSizeToDisplay();
    TarnwellEditorBase::resized();
}

// Matches by address, so the component passed in has to be the control itself, not a child of it.
// A missing channel switch leaves a null entry, which can never equal the address of c. -1 stands
// for no parameter.
int TonedialEditorBase::getControlParameterIndex(juce::Component& c)
{
    const std::pair<juce::Component*, const juce::ParameterID*> controls[] = {
        {&mainKnob, &tonedial::ids::ampGain},
        {&inputFader, &tonedial::ids::inputVolume},
        {&outputFader, &tonedial::ids::outputVolume},
        {&getGateWindow().getPage().getThresholdSlider(), &tonedial::ids::gateThreshold},
        {&powerSwitch, &tonedial::ids::power},
        {channelSwitch.get(), &tonedial::ids::channel}};
    for (auto [control, id] : controls)
        if (control == &c)
            return parameterIndexOf(*id);
    return -1;
}

// An id the parameter tree does not know gives -1, the same answer as a component without a
// parameter.
int TonedialEditorBase::parameterIndexOf(const juce::ParameterID& id)
{
    auto* parameter = parameters.getParameter(id.getParamID());
    return parameter != nullptr ? parameter->getParameterIndex() : -1;
}

// Clamps the width to the config's range, then cuts it down where the face would be too high, and
// derives the height from the result. minWidth wins over each height limit, so on a very small
// display the face may still exceed it. Example with an aspect of 0.75: a face 1400 wide is 1050
// high; a display with 1000 usable allows 900, so the width becomes 900 / 0.75 = 1200.
void TonedialEditorBase::fitSizeToDisplay()
{
    constexpr float standaloneShare = 0.9f, hostedShare = 0.85f;
    float width = juce::jlimit(static_cast<float>(config.minWidth), static_cast<float>(config.maxWidth),
                               static_cast<float>(getWidth()));
    // Live shows a plug-in in a window of its own height: a taller face would lose its toolbar.
    if (auto* parent = getParentComponent();
        parent != nullptr && isInAbletonLive() && getHeight() > parent->getHeight())
        width = std::max(static_cast<float>(config.minWidth), static_cast<float>(parent->getHeight()) / aspect);
    // Without a window manager a display may report no user area; its whole area is then usable.
    const auto usable = [](const juce::Displays::Display& d)
    { return static_cast<float>((d.userArea.getHeight() > 0 ? d.userArea : d.totalArea).getHeight()); };
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Within 0.9 of the display that holds the window.
    if (auto* display = displays.getDisplayForPoint(getScreenPosition()))
        if (const float limit = standaloneShare * usable(*display); aspect * width > limit)
            width = std::max(static_cast<float>(config.minWidth), limit / aspect);
    // A plug-in then within 0.85 of the primary display, as the host shows it: a host that scales its
    // windows shows the face larger than its size.
    const bool standalone = baseProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    // This limit comes on top of the one above, so a hosted face obeys the tighter of the two. A
    // standalone window skips it.
    if (auto* primary = displays.getPrimaryDisplay(); primary != nullptr && !standalone)
    {
        float limit = hostedShare * usable(*primary);
        // Turns the limit into the face's own units: 1000 usable gives 850, and at a host scale of
        // 1.25 that leaves 680. A scale of 0 or less is ignored, which also avoids the division.
        if (const float hostScale = juce::Component::getApproximateScaleFactorForComponent(this); hostScale > 0.0f)
            limit /= hostScale;
        if (aspect * width > limit)
            width = std::max(static_cast<float>(config.minWidth), limit / aspect);
    }
    // The height is taken from the unrounded width; both are then truncated to whole pixels.
    const int w = static_cast<int>(width), h = static_cast<int>(width * aspect);
    if (w == getWidth() && h == getHeight())
        return;
    // Set only while setSize runs and restored on leaving the method, so the nested resized() does
    // not fit again.
    const juce::ScopedValueSetter<bool> once(fittingToDisplay, true);
    juce::Logger::writeToLog("Setting size to: " + juce::String(w) + "x" + juce::String(h));
    setSize(w, h);
}

void TonedialEditorBase::setSizeAndLog(int w, int h)
{
    if (w == getWidth() && h == getHeight())
        return;
    juce::Logger::writeToLog("Setting size to: " + juce::String(w) + "x" + juce::String(h));
    setSize(w, h);
}

// setSize does not lay anything out when the size is unchanged, so resized() is called explicitly
// at the end; the layout then runs even if the editor already had its stored size.
void TonedialEditorBase::openAtStoredSize()
{
    setSizeAndLog(openingWidth, static_cast<int>(static_cast<float>(openingWidth) * aspect));
    checkDisplayScale();
    resized();
}

// Turns a rectangle of the design drawing into editor coordinates, with separate scales for x and
// y. At 1215 x 870 a 2430 x 1740 design is halved: the main knob's 1653, 635, 600, 600 becomes
// 826.5, 317.5, 300, 300.
juce::Rectangle<float> TonedialEditorBase::design(float x, float y, float w, float h) const
{
    const float sx = static_cast<float>(getWidth()) / designWidth,
                sy = static_cast<float>(getHeight()) / static_cast<float>(config.designHeight);
    return {x * sx, y * sy, w * sx, h * sy};
}

void TonedialEditorBase::placeDesign(FloatPrecisionPositioner& c, float x, float y, float w, float h) const
{
    c.setBoundsFloat(design(x, y, w, h));
}

// layoutControls has to come before layoutSecondaryControls, which places the main knob's bubble
// from the bounds the knob has by then. The width is handed to the processor on each layout, so an
// editor opened later can start from it.
void TonedialEditorBase::layoutMainComponents()
{
    menuWidthRatio = 0.3f;
    menuTopRatio = 0.57f;
    baseProcessor.setUiWidth(getWidth());
    background.setBoundsFloat(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    layoutControls();
    layoutSecondaryControls();
}

void TonedialEditorBase::layoutControls()
{
    placeDesign(powerSwitch, 625, 782, 312, 360);
    if (channelSwitch != nullptr)
        placeDesign(*channelSwitch, 1374, 741, 166, 234);
    // Uses the same rectangle as the channel switch; both stand in one slot of the design.
    if (fxSwitch != nullptr)
        placeDesign(*fxSwitch, 1374, 741, 166, 234);
    placeDesign(mainKnob, 1653, 635, 600, 600);
}

// Places the parts whose sizes follow the editor's size rather than the design drawing: toolbar
// buttons, meters, labels, faders, bubbles and the message popup. Most sizes come from the height
// and most x positions from the width. It can be run alone, as showMessage does.
void TonedialEditorBase::layoutSecondaryControls()
{
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float ty = getToolbarY(), ry = layoutRatioY(), rx1 = layoutRatioX1(), rx2 = layoutRatioX2();

    // The button is sized from the height, then centred on 0.905 of the width and on the toolbar's
    // line.
    const float cabSide = 0.0473f * h, cabWidth = 1.076f * cabSide;
    for (auto* cab : std::initializer_list<FloatPrecisionPositioner*>{&cabMenu.cabMenuButton, &cabMenu.irComboBox})
        cab->setBoundsFloat(0.905f * w - cabWidth / 2, ty - cabSide / 2, cabWidth, cabSide);
    const float menuSide = 0.053f * h, menuWidth = 1.0732f * menuSide;
    menuButton.setBoundsFloat(0.957f * w - menuWidth / 2, ty - menuSide / 2, menuWidth, menuSide);

    // t is a bar's thickness and g a spacing in proportion to it. In stereo the left bar runs from
    // 1.195 t to 0.195 t above ry and the right one from 0.53 t to 1.53 t below it, which leaves
    // 0.725 t between them. A single bar moves to ry instead: the output's is centred on it, the
    // input's starts 0.365 t above.
    const float t = 0.0032f * h, length = 0.179f * w, g = 0.365f * t;
    const float yLeft = static_cast<float>(static_cast<double>(ry) - g - 0.465 * t - g);
    const float yRight = static_cast<float>(static_cast<double>(ry) + g + 0.165 * t);
    meters[0]->setBoundsFloat(rx1, inputStereo ? yLeft : ry - g, length, t);
    meters[1]->setBoundsFloat(rx1, yRight, length, t);
    meters[2]->setBoundsFloat(rx2, outputStereo ? yLeft : ry - 0.5f * t, length, t);
    meters[3]->setBoundsFloat(rx2, yRight, length, t);

    // Each label's right edge ends a quarter of its height before its meter's left edge.
    const float lh = 0.0285f * h, lw = 3.0f * lh;
    inputLabel.setBoundsFloat(rx1 - 0.25f * lh - lw, ry - lh / 2, lw, lh);
    outputLabel.setBoundsFloat(rx2 - 0.25f * lh - lw, ry - lh / 2, lw, lh);
    for (auto* label : {&inputLabel, &outputLabel})
        label->setFont(fonts->medium.withHeight(lh * 0.8f));

    // The fader overhangs its nominal width fw by 4 % at both ends: it starts 0.04 fw before the
    // meter's left edge and ends 1.04 fw after it, about 0.957 of the meter's length.
    const float fh = 0.035f * h, fw = 0.92f * length;
    const float fy = static_cast<float>(static_cast<double>(ry) - 0.36 * fh);
    inputFader.setBoundsFloat(rx1 - 0.04f * fw, fy, 1.08f * fw, fh);
    outputFader.setBoundsFloat(rx2 - 0.04f * fw, fy, 1.08f * fw, fh);

    // The three bubbles share one size. At a height of 870, fh is 30.45 and s about 39.6, so a
    // bubble is about 69.7 wide with a gap of 7.9.
    const float s = 1.3f * fh;
    for (auto* bubble : {&inputValueLabel, &outputValueLabel, &mainKnobValueLabel})
    {
        bubble->labelWidth = bubbleWidthRatio * s;
        bubble->labelHeight = s;
        bubble->gap = bubbleGapRatio * s;
    }
    // Has to follow the bounds and bubble sizes set above, since the bubbles are positioned from
    // them.
    for (auto* slider : std::initializer_list<PopupLabelSlider*>{&inputFader, &outputFader, &mainKnob})
        slider->placeValueLabel();

    const float pw = 0.4f * w, ph = 0.48f * pw;
    messagePopup.setBoundsFloat(0.5f * (w - pw), 0.5f * (h - ph), pw, ph);
}

// Hands over one complete set of peaks. Meters hidden in mono are fed too, so they need no special
// case when stereo returns.
void TonedialEditorBase::updateMeters(float inputL, float inputR, float outputL, float outputR, float postGateL)
{
    meters[0]->setLevel(inputL);
    meters[1]->setLevel(inputR);
    meters[2]->setLevel(outputL);
    meters[3]->setLevel(outputR);
    // The gate page's meter follows the same rule: only a changed peak moves it, shown or not.
    auto& gateMeter = getGateWindow().getPage().getLevelMeter();
    if (gateMeter.active && postGateL != gateMeter.level)
        gateMeter.pushPeak(postGateL);
}

void TonedialEditorBase::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    static const juce::Identifier peaks[] = {"inputPeakL", "inputPeakR", "postGatePeakL", "outputPeakL", "outputPeakR"};
    if (std::find(std::begin(peaks), std::end(peaks), property) != std::end(peaks))
    {
        updateMeters(peakOf(tree, "inputPeakL"), peakOf(tree, "inputPeakR"), peakOf(tree, "outputPeakL"),
                     peakOf(tree, "outputPeakR"), peakOf(tree, "postGatePeakL"));
        return;
    }
    if (property == juce::Identifier("monoInputMode") || property == juce::Identifier("numInputChannels") ||
        property == juce::Identifier("numOutputChannels"))
    {
        // The modes come first, because the layout picks the bar positions from inputStereo and
        // outputStereo.
        updateMeterModes();
        layoutMainComponents();
    }
}

// Input counts as stereo only with mono mode off and at least two channels. While the properties
// are missing, the defaults give a mono input and a stereo output. The left meters are not
// touched, as they serve as the single bar in mono.
void TonedialEditorBase::updateMeterModes()
{
    inputStereo = !static_cast<bool>(guiState.getProperty("monoInputMode", true)) &&
                  static_cast<int>(guiState.getProperty("numInputChannels", 1)) >= 2;
    outputStereo = static_cast<int>(guiState.getProperty("numOutputChannels", 2)) > 1;
    meters[1]->setVisible(inputStereo);
    meters[3]->setVisible(outputStereo);
}

// Reads the parameter rather than the switch's toggle state, so the answer is the same whether a
// click, automation or a restored state changed it.
bool TonedialEditorBase::isPowerOn() const
{
    return parameters.getRawParameterValue(tonedial::ids::power.getParamID())->load() > 0.5f;
}

// Steps a running power fade, then looks for impulse response errors and lets the cab menu follow
// the processor. Fade delays and lengths are counted in ticks of this timer.
void TonedialEditorBase::timerCallback()
{
    updateTunerDisplay();
    if (backgroundFadeActive)
    {
        // With a delay of 3, three ticks only count and the fourth makes the first step. A fade
        // that turns round keeps its delay count, so it waits only for what the new direction's
        // delay has beyond that.
        const int delay = backgroundFadeUp ? config.fadeInDelayTicks : config.fadeOutDelayTicks;
        if (backgroundFadeDelay < delay)
            ++backgroundFadeDelay;
        else
        {
            // One counter for both directions: up it climbs to the fade-in's length, down it falls to
            // 0 over the fade-out's length; the delay counts again once a fade has ended.
            float alpha = 0.0f;
            if (backgroundFadeUp)
            {
                // With a length of 10 and a counter at 0 the steps are 0.1, 0.2 and so on; the
                // tenth reaches 1.0 and ends the fade.
                if (++backgroundFadeFrame >= config.backgroundFadeInTicks)
                    backgroundFadeActive = false, backgroundFadeDelay = 0;
                alpha = static_cast<float>(backgroundFadeFrame) / static_cast<float>(config.backgroundFadeInTicks);
            }
            else
            {
                if (--backgroundFadeFrame <= 0)
                    backgroundFadeActive = false, backgroundFadeDelay = 0;
                alpha = static_cast<float>(backgroundFadeFrame) / static_cast<float>(config.backgroundFadeOutTicks);
            }
            // The clamp matters when the two lengths differ. After a fade-in of 30 ticks the
            // counter stands at 30; a fade-out of 10 then starts at 29 / 10 = 2.9, which is held
            // at 1 until the counter drops below 10.
            setBackgroundAlpha(juce::jlimit(0.0f, 1.0f, alpha));
        }
    }
    showCustomIrErrors();
    cabMenu.followProcessor();
    tickDisplayScaleCheck();
}

// Polled from the timer. One message is shown at a time, in the order missing, unreadable, too
// long: if a file is flagged both missing and too long, only the first is reported.
void TonedialEditorBase::showCustomIrErrors()
{
    const auto& errors = baseProcessor.getCustomIrErrors();
    juce::String text;
    // A file the editor offered and the processor refused is named; otherwise the processor's own
    // path is the one that failed (a project's impulse response reloaded on opening).
    const auto refused = cabMenu.takeRefusedName();
    const auto failedName = refused.isNotEmpty() ? refused : juce::File(baseProcessor.getCustomIRPath()).getFileName();
    if (errors.fileMissing.load())
        text = "Unable to load external IR: " + failedName;
    else if (errors.fileUnreadable.load())
        text = "Couldn't read file";
    else if (errors.fileTooLong.load())
        text = "File too long";
    if (text.isEmpty())
        return;
    // The flags are cleared before the message appears; left set, they would bring it up again on
    // the next tick.
    baseProcessor.clearCustomIrErrors();
    showMessage(text);
}

// A message that is already open simply gets the new text. onOpen is called by hand after the
// popup is visible and in front, to set its open flag and raise the veil.
void TonedialEditorBase::showMessage(const juce::String& text)
{
    messagePopup.setMessage(text);
    messagePopup.setVisible(true);
    messagePopup.toFront(false);
    messagePopup.onOpen();
    layoutSecondaryControls();
}

// Despite its name this fades the power switch: the alpha is that of the lit picture over the
// unlit one, 0 to 1.
void TonedialEditorBase::setBackgroundAlpha(float alpha)
{
    backgroundAlpha = alpha;
    powerSwitch.setFadeAlpha(alpha);
}

// Jumps to the state of the power parameter without a fade and stops any running one. The counter
// is left where the next fade has to begin: at the fade-out's full length when on, so switching
// off takes exactly that many steps, and at 0 when off.
void TonedialEditorBase::updateLamps()
{
    const bool on = isPowerOn();
    setBackgroundAlpha(on ? 1.0f : 0.0f);
    updateSwitchLamps();
    backgroundFadeActive = false;
    backgroundFadeFrame = on ? config.backgroundFadeOutTicks : 0;
}

// Reached from both the click and the parameter listener, so one change can call it twice. While a
// fade runs the second call only sets the same direction again; the counter is not reset.
// Switching off without fadeOnPowerOff goes dark at once.
void TonedialEditorBase::onPowerChanged()
{
    const bool on = isPowerOn();
    if (on || config.fadeOnPowerOff)
    {
        // A running fade turns round from its counter; the timer does the rest.
        backgroundFadeUp = on;
        backgroundFadeActive = true;
        return;
    }
    backgroundFadeActive = false;
    backgroundFadeFrame = 0;
    setBackgroundAlpha(0.0f);
}

// The effects lamp needs power to light. The channel lamp needs it only if the config says so;
// otherwise it follows its switch even while the amp is off.
void TonedialEditorBase::updateSwitchLamps()
{
    const bool on = isPowerOn();
    if (channelLamp != nullptr && channelSwitch != nullptr)
        channelLamp->setLit(config.channelLampNeedsPower ? on && channelSwitch->getToggleState()
                                                         : channelSwitch->getToggleState());
    if (fxLamp != nullptr && fxSwitch != nullptr)
        fxLamp->setLit(on && fxSwitch->getToggleState());
}

// Only a resize of the editor itself closes the cab list; a plain move leaves it open.
void TonedialEditorBase::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (&component == this && wasResized)
        cabMenu.irComboBox.closeList();
}

// onClose runs only if the popup was showing, since it also deals with the veil. The open flag is
// cleared in either case.
void TonedialEditorBase::closeOwnPopups()
{
    if (messagePopup.isVisible())
    {
        messagePopup.setVisible(false);
        messagePopup.onClose();
    }
    setPopupOpenFlag(ownPopupBit, false);
}

void TonedialEditorBase::setNotificationDotsVisible(bool visible)
{
    menuButton.setNotificationDot(visible);
    getMainMenu().productsItem.setShowDot(visible);
    getMainMenu().productsItem.repaint();
}

// Gets presses from the editor and its nested children. The component that was really pressed
// decides, and the cab list and the main menu are then checked one after the other.
void TonedialEditorBase::mouseDown(const juce::MouseEvent& e)
{
    auto* target = e.originalComponent != nullptr ? e.originalComponent : e.eventComponent;
    // A press beside the cab menu's list closes it; presses in its windows (named "menu") and on the
    // box itself (which opens and closes it) do not.
    if (auto& box = cabMenu.irComboBox; box.isListOpen() && target != &box && !box.isParentOf(target))
    {
        // The press may land on an item deep inside a list window, so the parents are searched up
        // to the top for the name.
        bool inList = false;
        for (auto* c = target; c != nullptr && !inList; c = c->getParentComponent())
            inList = c->getName() == "menu";
        if (!inList)
            box.closeList();
    }
    auto& menu = getMainMenu();
    if (!menu.isVisible())
        return;
    // The menu button is left out on purpose: hiding the menu on its press would make the click
    // that follows find it closed and open it again.
    if (target == &menu || menu.isParentOf(target) || target == &menuButton)
        return;
    hideMainMenu();
}

void TonedialEditorBase::applyComponentNames()
{
    const auto names = getComponentNames();
    if (channelSwitch != nullptr)
        names->channelSwitch.applyWithTitleTo(*channelSwitch);
    if (fxSwitch != nullptr)
        names->fxSwitch.applyWithTitleTo(*fxSwitch);
    names->menu.applyWithTitleTo(menuButton);
    names->gain.applyWithTitleTo(mainKnob);
    names->power.applyWithTitleTo(powerSwitch);
    // The invisible box covers the cab button, so both carry the same name and the box also gets
    // the help text as its tooltip.
    names->cabMenu.applyWithTitleTo(cabMenu.cabMenuButton);
    names->cabMenu.applyWithTitleTo(cabMenu.irComboBox);
    cabMenu.irComboBox.setTooltip(names->cabMenu.helpText);
    names->inputLevel.applyWithTitleTo(inputFader);
    names->outputLevel.applyWithTitleTo(outputFader);
    cabMenu.cabDropDownMenu.applyNames(*names);
}

// Gives the controls consecutive focus numbers and returns the next free one. Starting at 1, the
// main knob gets 1, the input fader 5 and the menu button 12, and 13 is returned. JUCE reads 0 as
// no explicit order, so start should be at least 1.
int TonedialEditorBase::setFocusOrder(int start)
{
    auto& recorder = getRecorderControls();
    return numberForFocus(start, {&mainKnob, &powerSwitch, channelSwitch.get(), fxSwitch.get(), &inputFader,
                                  &outputFader, &recorder.startRecordingButton, &recorder.recordingFolderButton,
                                  &getMetronomeControls().button, &getTunerButton(), &cabMenu.irComboBox, &menuButton});
}

int TonedialEditorBase::numberForFocus(int start, std::initializer_list<juce::Component*> controls)
{
    for (auto* c : controls)
    {
        if (c != nullptr)
        {
            c->setWantsKeyboardFocus(true);
            c->setExplicitFocusOrder(start);
        }
        // A missing control still uses up its number, so the others keep theirs whichever switches
        // a face has.
        ++start;
    }
    return start;
}

// Sets the final depth order: the background at the bottom, the veil above the controls, the
// popups above the veil with the message popup topmost. Children added later would land above the
// veil, so this belongs after they have been added. The false arguments leave keyboard focus
// alone.
void TonedialEditorBase::finishStacking()
{
    background.toBack();
    getVeil().toFront(false);
    for (juce::Component* popup :
         std::initializer_list<juce::Component*>{&getMainMenu(), &getAboutWindow(), &getPreferencesWindow(),
                                                 &getGateWindow(), &getTunerPopup(), &messagePopup})
        popup->toFront(false);
}

// Copies help texts into tooltips through the whole component tree, hidden children included. The
// help texts must be in place before this runs; a component without one keeps the tooltip it has.
void TonedialEditorBase::applyTooltips()
{
    std::function<void(juce::Component&)> visit = [&visit](juce::Component& c)
    {
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(&c);
            client != nullptr && c.getHelpText().isNotEmpty())
            client->setTooltip(c.getHelpText());
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(*this);
}
