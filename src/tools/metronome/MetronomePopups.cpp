/*
 * Builds, lays out and paints the metronome's two popups and turns their widgets' events into the
 * on... callbacks that the owner assigns. Neither window touches the engine: a click or slider
 * move updates the look and then calls out, or calls out first where the owner has to supply the
 * new state. In the main popup the long slider and the number field set each other, and the step
 * buttons and keys act through the long slider. In the trainer popup the tick's toggle state
 * decides colours and which widgets are enabled. Positions are fractions of the window's width and
 * height.
 */
#include "tools/metronome/MetronomePopups.h"

#include "ui/style/AssetLoaders.h"

using Kind = MetronomePopupCircleTextButton::Kind;

MetronomePopupWindow::MetronomePopupWindow(const tonedial::ProductInfo& productInfo)
    : TWPopupWindow(productInfo),
      fonts(getSharedMetronomeFonts(productInfo)),
      tapTempoButton(productInfo),
      bpmSlider(productInfo),
      noteButton(productInfo, Kind::note),
      trainerButton(productInfo, Kind::trainer),
      soundButton(productInfo, Kind::sound),
      volumeButton(productInfo, Kind::volume)
{
    setShowLogo(false);
    applyComponentNames();
    addComponents();
    setLambdas();
    // The close button reaches beyond the panel's corner.
    setPaintingIsUnclipped(true);
    setWantsKeyboardFocus(true);
}

void MetronomePopupWindow::applyComponentNames()
{
    const auto& n = *componentNames;
    n.bpm.applyTo(bpmValueSlider);
    // The number field and the long slider set the same tempo, so both carry its names.
    n.bpm.applyTo(bpmSlider);
    n.increaseBpm.applyTo(bpmPlusButton);
    n.decreaseBpm.applyTo(bpmMinusButton);
    n.tapTempo.applyTo(tapTempoButton);
    n.start.applyTo(playButton);
    n.stop.applyTo(pauseButton);
    n.increaseBeats.applyTo(beatsPlusButton);
    n.decreaseBeats.applyTo(beatsMinusButton);
    n.metronomeVolume.applyTo(volumeSlider);
    n.note.applyTo(noteButton);
    n.speedTrainer.applyTo(trainerButton);
    n.metronomeTone.applyTo(soundButton);
    n.metronomeVolumeToggle.applyTo(volumeButton);
}

void MetronomePopupWindow::addComponents()
{
    // Later children lie in front, so bpmValueSlider covers bpmValueLabel, which has the same
    // bounds.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &bpmTextLabel, &bpmValueLabel, &bpmValueSlider, &tapTempoButton, &playButton, &bpmSlider, &bpmMinusButton,
             &bpmPlusButton, &dotsComponent, &beatsLabel, &beatsTxtLabel, &beatsMinusButton, &beatsPlusButton,
             &noteButton, &trainerButton, &soundButton, &volumeButton})
        addAndMakeVisible(*c);
    // Hidden at first: pauseButton takes turns with playButton in the same place, and volumeSlider
    // appears through volumeButton.
    addChildComponent(pauseButton);
    addChildComponent(volumeSlider);
    // The same picture button as the tuner's close button.
    setQuitButton(std::make_unique<QuitButton>(getAssetImage(product, "Delete_button_51x51_png")));
    bpmSlider.setRange(lowestBpm, highestBpm, 0.0);
    // The range comes first because it limits the value. The notification is asynchronous, so it
    // reaches the handlers after the constructor has set them in setLambdas.
    bpmSlider.setValue(startBpm, juce::sendNotificationAsync);
    volumeSlider.setRange(lowestGainDb, highestGainDb, 0.0);
    volumeSlider.setValue(0.0, juce::sendNotificationAsync);
    bpmValueSlider.attachValueLabel(&bpmValueLabel, colours);
}

// Changes the button's picture alone; whether the trainer runs is decided by the tick in the
// trainer popup.
void MetronomePopupWindow::setTrainerLight(bool on)
{
    trainerButton.isOn = on;
    trainerButton.updateImage();
}

void MetronomePopupWindow::closeVolumeSlider()
{
    volumeButton.isOn = false;
    volumeButton.updateImage();
    volumeSlider.setVisible(false);
}

void MetronomePopupWindow::openPage(bool trainerLit, const std::function<void()>& open)
{
    if (volumeSlider.isVisible())
        closeVolumeSlider();
    // The light is set before the callback, so the callback has the last word on it.
    setTrainerLight(trainerLit);
    open();
}

void MetronomePopupWindow::setLambdas()
{
    tapTempoButton.onClick = [this] { onTapTempo(); };
    playButton.onClick = [this]
    {
        // The buttons swap before the callback, so onPlay can still bring the play button back
        // with showPlayButton.
        playButton.setVisible(false);
        pauseButton.setVisible(true);
        onPlay();
    };
    pauseButton.onClick = [this]
    {
        showPlayButton();
        onStop();
    };
    beatsPlusButton.onClick = [this]
    {
        // numberOfBeats is not changed here: the handler has to set it before it returns, because
        // updateBeatsDisplay reads it straight afterwards.
        onBeatsChanged(numberOfBeats + 1);
        updateBeatsDisplay();
    };
    beatsMinusButton.onClick = [this]
    {
        onBeatsChanged(numberOfBeats - 1);
        updateBeatsDisplay();
    };
    dotsComponent.onDotClicked = [this](int dot) { onAccentToggled(dot); };
    noteButton.onClick = [this] { openPage(false, onNoteValueClicked); };
    // The trainer button toggles its light, while the note and sound buttons put it out.
    trainerButton.onClick = [this] { openPage(!trainerButton.isOn, onTrainerClicked); };
    soundButton.onClick = [this] { openPage(false, onSoundClicked); };
    volumeButton.onClick = [this]
    {
        const bool open = !volumeSlider.isVisible();
        volumeButton.isOn = open;
        volumeButton.updateImage();
        volumeSlider.setVisible(open);
        setTrainerLight(false);
        // Called on opening and on closing alike, after the slider's visibility has changed.
        onVolumeButtonClicked();
    };
    bpmSlider.onValueChange = [this]
    {
        // The cast drops the fraction, so 120.7 counts as 120. Both tempo handlers hand on whole
        // numbers, which lets the two sliders settle on one value instead of answering each other
        // endlessly.
        const int v = (int)bpmSlider.getValue();
        bpmValueSlider.setValue(v, juce::sendNotificationAsync);
        onBpmChanged(v);
        // At either end of the range the button that would lead beyond it is disabled.
        bpmMinusButton.setEnabled(v > lowestBpm);
        bpmPlusButton.setEnabled(v < highestBpm);
    };
    bpmValueSlider.onNewValue = [this]
    {
        const int v = (int)bpmValueSlider.getValue();
        bpmSlider.setValue(v, juce::sendNotificationAsync);
        onBpmChanged(v);
    };
    volumeSlider.onValueChange = [this] { onVolumeChanged((float)volumeSlider.getValue()); };
    // Stepping the long slider is enough: its onValueChange updates the number field, the owner
    // and the step buttons.
    bpmMinusButton.onClick = [this] { bpmSlider.setValue(bpmSlider.getValue() - 1, juce::sendNotificationAsync); };
    bpmPlusButton.onClick = [this] { bpmSlider.setValue(bpmSlider.getValue() + 1, juce::sendNotificationAsync); };
}

void MetronomePopupWindow::updateBeatsDisplay()
{
    const int n = numberOfBeats;
    if (n > MetronomePopupDotsComponent::minDots && n < MetronomePopupDotsComponent::maxDots)
    {
        beatsMinusButton.setEnabled(true);
        beatsPlusButton.setEnabled(true);
    }
    // At a limit just the button leading beyond it is disabled. The other keeps its state, which
    // is enabled when the count got here in steps of one.
    if (n <= MetronomePopupDotsComponent::minDots)
        beatsMinusButton.setEnabled(false);
    if (n >= MetronomePopupDotsComponent::maxDots)
        beatsPlusButton.setEnabled(false);
    beatsLabel.setText(juce::String(n), juce::dontSendNotification);
}

void MetronomePopupWindow::showPlayButton()
{
    playButton.setVisible(true);
    pauseButton.setVisible(false);
    // Goes through all possible dots, not just numberOfBeats, so none is still lit when beats are
    // added later. onStop is not called here, so the method resets the look without stopping
    // anything.
    for (int i = 0; i < MetronomePopupDotsComponent::maxDots; ++i)
        dotsComponent.dot(i).isLit = false;
    dotsComponent.repaint();
}

bool MetronomePopupWindow::keyPressed(const juce::KeyPress& key)
{
    constexpr int coarseStep = 10, fineStep = 1;
    // The key's own character counts, with any modifier and on the number pad too; named keys whose
    // descriptions end in the same letter ("cursor left", "cursor right", "insert") do nothing.
    const auto text = key.getTextDescription()
                          .toLowerCase()
                          .fromLastOccurrenceOf(" + ", false, false)
                          .fromLastOccurrenceOf("numpad ", false, false);
    // From 120, "=" goes to 130 and with Ctrl to 121; the slider's range stops steps beyond its
    // ends.
    const int step = key.getModifiers().isCtrlDown() ? fineStep : coarseStep;
    if (text == "t")
        tapTempoButton.triggerClick();
    else if (text == "-")
        bpmSlider.setValue((int)(bpmSlider.getValue() - step), juce::sendNotificationAsync);
    else if (text == "=")
        bpmSlider.setValue((int)(bpmSlider.getValue() + step), juce::sendNotificationAsync);
    else
        return false;
    return true;
}

void MetronomePopupWindow::mouseUp(const juce::MouseEvent&)
{
    // Mouse events on a child go to that child, so this runs for clicks on the popup's bare area.
    onBackgroundClicked();
    if (volumeSlider.isVisible())
        closeVolumeSlider();
}

void MetronomePopupWindow::paint(juce::Graphics& g)
{
    TWPopupWindow::paint(g);
    // The outline is 1% of the height but at most one unit wide: 0.8 at a height of 80, 1 from 100
    // upwards. A stroke is centred on its path, so reducing the panel by half of it keeps the line
    // inside.
    const float t = juce::jmin(0.01f * getFloatHeight(), 1.0f);
    const auto panel = getPanelBounds();
    g.setColour(colours->outline);
    g.drawRoundedRectangle(panel.reduced(t / 2), getCornerSize(), t);
}

void MetronomePopupWindow::placeComponents()
{
    const auto b = getFloatBounds();
    const float X = b.getX(), Y = b.getY(), W = b.getWidth(), H = b.getHeight();
    // L is the left margin; A, B and R are the centre lines of the top, tempo and bottom rows.
    // Button sizes derive from the height alone, so square buttons stay square at any aspect
    // ratio.
    const float L = X + 0.135f * W, A = Y + 0.2f * H, B = Y + 0.4f * H, R = Y + 0.82f * H;
    const float r = 0.09f * H, c = 0.195f * H, g = 0.015f * W;
    const auto& font = fonts->textFont;
    // Callers give the top left corner as for setBoundsFloat; the label wants its centre, hence
    // the added halves.
    const auto centredLabel = [&](SolvaneLabel& label, float left, float top, float w, float h)
    { label.setCentredWithFont(left + w / 2, top + h / 2, w, h, font); };

    centredLabel(bpmValueLabel, L, A - 0.09f * H, 0.36f * H, 0.18f * H);
    bpmValueSlider.setBoundsFloat(L, A - 0.09f * H, 0.36f * H, 0.18f * H);
    centredLabel(bpmTextLabel, L + 0.36f * H - 0.012f * W, A - 0.013f * H, 0.2125f * H, 0.085f * H);
    for (auto* button : {&playButton, &pauseButton})
        button->setBoundsFloat(X + 0.505f * W - 0.145f * H, A - 0.145f * H, 0.29f * H, 0.29f * H);
    tapTempoButton.setBoundsFloat(X + 0.855f * W - 0.51f * H, A - 0.075f * H, 0.51f * H, 0.15f * H);
    // The minus button ends at 0.136 W and the slider runs from 0.145 W to 0.855 W, with the plus
    // button from 0.864 W, so both gaps are 0.009 W.
    bpmMinusButton.setBoundsFloat(X + 0.136f * W - 0.12f * H, B - 0.06f * H, 0.12f * H, 0.12f * H);
    bpmSlider.setBoundsFloat(X + 0.145f * W, B - 0.052f * H, 0.71f * W, 0.13f * H);
    bpmPlusButton.setBoundsFloat(X + 0.864f * W, B - 0.06f * H, 0.12f * H, 0.12f * H);
    dotsComponent.setBoundsFloat(X + 0.14145f * W, Y + 0.47f * H, 0.7171f * W, 0.16f * H);
    centredLabel(beatsTxtLabel, L, R - 0.5f * r, 3.4f * r, r);
    // Minus, count and plus adjoin: widths r, 1.4 r and r start at 3.4 r, 4.4 r and 5.8 r. A
    // changed width moves every later offset.
    beatsMinusButton.setBoundsFloat(L + 0.01f * W + 3.4f * r, R - 0.5f * r, r, r);
    centredLabel(beatsLabel, L + 0.01f * W + 4.4f * r, R - 0.5f * r, 1.4f * r, r);
    beatsPlusButton.setBoundsFloat(L + 0.01f * W + 5.8f * r, R - 0.5f * r, r, r);
    // Four icons of width c with three gaps g are centred on the middle of the window, so the row
    // starts 2 c + 1.5 g to its left.
    noteButton.setBoundsFloat(X + 0.5f * W - 1.5f * g - 2 * c, R - 0.5f * c, c, c);
    trainerButton.setBoundsFloat(X + 0.5f * W - 0.5f * g - c, R - 0.5f * c, c, c);
    soundButton.setBoundsFloat(X + 0.5f * W + 0.5f * g, R - 0.5f * c, c, c);
    volumeButton.setBoundsFloat(X + 0.5f * W + 1.5f * g + c, R - 0.5f * c, c, c);
    // Starts a quarter of an icon to the right of the volume button, which ends at 1.5 g + 2 c
    // from the middle.
    volumeSlider.setBoundsFloat(X + 0.5f * W + 1.5f * g + 2.25f * c, R - 0.175f * c, 2.1f * c, 0.35f * c);

    bpmValueLabel.setColour(juce::Label::textColourId, colours->valueText);
    for (auto* label : {&bpmTextLabel, &beatsTxtLabel, &beatsLabel})
        label->setColour(juce::Label::textColourId, colours->label);
}

void MetronomePopupWindow::placePopup()
{
    const auto b = getFloatBounds();
    const float s = 0.039f * b.getWidth();
    // About three quarters of the button lies beyond the right edge and 82% above the top. At a
    // width of 1000 it measures 39, of which about 10 overlap sideways and 7 downwards.
    getQuitButton().setBoundsFloat(b.getX() + b.getWidth() - 0.26f * s, b.getY() - 0.82f * s, s, s);
}

// ---------------------------------------------------------------------------------------------------

MetronomeTrainerPopupWindow::MetronomeTrainerPopupWindow(const tonedial::ProductInfo& productInfo)
    : TWPopupWindow(productInfo), fonts(getSharedMetronomeFonts(productInfo))
{
    setShowLogo(false);
    // With no close button of its own, this popup is closed from outside, as through
    // MetronomeControls::closePopups.
    getQuitButton().setVisible(false);
    const auto& n = *componentNames;
    n.speedTrainerIncrease.applyTo(increaseSlider);
    n.speedTrainerIncrease.applyTo(increaseValueLabel);
    n.speedTrainerInterval.applyTo(intervalSlider);
    n.speedTrainerInterval.applyTo(intervalValueLabel);
    n.speedTrainerEnabled.applyTo(tickButton);
    addComponents();
    setLambdas();
    // Runs last, so the finished widgets start out matching the tick's initial state.
    refreshEnabledState();
}

void MetronomeTrainerPopupWindow::addComponents()
{
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&firstLabel, &secondLabel, &thirdLabel, &increaseValueLabel,
                                                 &increaseSlider, &intervalValueLabel, &intervalSlider, &tickButton})
        addAndMakeVisible(*c);
    for (auto* label : {&increaseValueLabel, &intervalValueLabel})
    {
        // A double click starts editing, a single click does not, and losing the focus keeps the
        // typed text.
        label->setEditable(false, true, false);
        label->setColour(juce::Label::backgroundColourId, juce::Colours::black);
    }
    increaseSlider.attachValueLabel(&increaseValueLabel, colours);
    intervalSlider.attachValueLabel(&intervalValueLabel, colours);
}

void MetronomeTrainerPopupWindow::setLambdas()
{
    increaseSlider.onNewValue = [this] { onIncreaseChanged((int)increaseSlider.getValue()); };
    intervalSlider.onNewValue = [this] { onIntervalChanged((int)intervalSlider.getValue()); };
    // The state flips before onClick runs, so the handler reads the new one. Setting the tick from
    // code without a notification skips the handler, and refreshEnabledState then has to be called
    // separately.
    tickButton.setClickingTogglesState(true);
    tickButton.onClick = [this]
    {
        onTrainerEnabledChanged(tickButton.getToggleState());
        refreshEnabledState();
    };
}

void MetronomeTrainerPopupWindow::refreshEnabledState()
{
    const bool on = tickButton.getToggleState();
    for (juce::Component* c : std::initializer_list<juce::Component*>{&increaseSlider, &intervalSlider,
                                                                      &increaseValueLabel, &intervalValueLabel})
        c->setEnabled(on);
    for (auto* label : {&firstLabel, &secondLabel, &thirdLabel})
        label->setColour(juce::Label::textColourId, on ? colours->trainerTextOn : colours->trainerTextOff);
    for (auto* label : {&increaseValueLabel, &intervalValueLabel})
        label->setColour(juce::Label::textColourId, on ? colours->trainerValueOn : colours->trainerValueOff);
    // paint picks the panel colour from the tick, so the whole window has to be redrawn, not just
    // the labels.
    repaint();
}

void MetronomeTrainerPopupWindow::paint(juce::Graphics& g)
{
    // The rim is what remains visible of the first fill around the second: at a height of 250 it
    // is 3 wide with a corner radius of 4.5. The base class's paint is not called, so none of its
    // drawing appears.
    const auto b = getFloatBounds();
    const float r = 0.018f * b.getHeight(), t = 0.012f * b.getHeight();
    g.setColour(colours->trainerRim);
    g.fillRoundedRectangle(b, r);
    g.setColour(tickButton.getToggleState() ? colours->trainerPanelOn : colours->trainerPanelOff);
    g.fillRoundedRectangle(b.reduced(t), r);
}

void MetronomeTrainerPopupWindow::placeComponents()
{
    const auto b = getFloatBounds();
    const float X = b.getX(), Y = b.getY(), W = b.getWidth(), H = b.getHeight();
    const float C = Y + 0.5f * H, u = 0.17f * H, g = 0.005f * W, x0 = X + 0.215f * W, top = C - 0.5f * u;
    tickButton.setBoundsFloat(X + 0.1f * W, C - 0.06f * H, 0.12f * H, 0.12f * H);
    const auto place = [&](juce::Component& c, float left, float width)
    {
        // juce::Component has no setBoundsFloat, hence the cast; a component of another type would
        // stay unplaced without any error. Labels also get a font as high as the row, while
        // sliders skip that step.
        if (auto* placed = dynamic_cast<FloatPrecisionPositioner*>(&c))
            placed->setBoundsFloat(left, top, width, u);
        if (auto* label = dynamic_cast<juce::Label*>(&c))
            label->setFont(fonts->textFont.withHeight(u));
    };
    // The sentence reads from left to right in widths of 8.4, 1.8, 5.05, 1.8 and 3.35 u with a gap
    // g between them, so each offset is the sum of the widths before it. Each slider shares the
    // bounds of its value label.
    place(firstLabel, x0, 8.4f * u);
    place(increaseValueLabel, x0 + 8.4f * u + g, 1.8f * u);
    place(increaseSlider, x0 + 8.4f * u + g, 1.8f * u);
    place(secondLabel, x0 + 10.2f * u + 2 * g, 5.05f * u);
    place(intervalValueLabel, x0 + 15.25f * u + 3 * g, 1.8f * u);
    place(intervalSlider, x0 + 15.25f * u + 3 * g, 1.8f * u);
    place(thirdLabel, x0 + 17.05f * u + 4 * g, 3.35f * u);
}
