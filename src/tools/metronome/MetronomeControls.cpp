/*
 * Joins the toolbar button, the metronome popup and the trainer popup to the engine by filling in
 * their callbacks. A user's change is stored in the engine, and most controls then show what is
 * read back from it, so the display follows the engine and not the click. Beats and tempo changes
 * come the other way, through the manager's callbacks. The engine may be null: the controls then
 * show fixed defaults. addTo() does the wiring and has to run before the controls can respond.
 */
#include "tools/metronome/MetronomeControls.h"

namespace
{
// Shown when there is no engine to ask.
constexpr int defaultBeats = 4, defaultTrainerValue = 2;
}

MetronomeControls::MetronomeControls(const tonedial::ProductInfo& product, MetronomeEngine* metronomeEngine)
    : button(product), popup(product), trainerPopup(product), engine(metronomeEngine)
{
    manager.engine = metronomeEngine;
}

// The popups are added hidden. The callbacks are set before synchroniseWithEngine(), whose slider
// notifications arrive asynchronously, after this method has returned.
void MetronomeControls::addTo(juce::Component& editorComponent)
{
    editor = &editorComponent;
    getSharedTWComponentNames()->metronome.applyTo(button);
    editor->addAndMakeVisible(button);
    button.onClick = [this]
    {
        popup.setVisible(true);
        // Does not take the keyboard focus here; onOpen does that.
        popup.toFront(false);
        popup.onOpen();
    };
    editor->addChildComponent(popup);
    wirePopup();
    wireManager();
    editor->addChildComponent(trainerPopup);
    wireTrainer();
    synchroniseWithEngine();
}

void MetronomeControls::start()
{
    if (engine != nullptr)
        engine->startPlaying();
}

void MetronomeControls::stop()
{
    if (engine != nullptr)
        engine->stopPlaying();
}

void MetronomeControls::hideTrainer()
{
    // Keeps onClose, which moves the keyboard focus, from running when nothing was open.
    if (!trainerPopup.isVisible())
        return;
    trainerPopup.setVisible(false);
    trainerPopup.onClose();
}

void MetronomeControls::closePopups()
{
    // The trainer goes first, while the popup is still visible and can take the focus; the popup's
    // onClose then passes it on to the editor. That onClose calls hideTrainer() again, which
    // returns at once.
    hideTrainer();
    if (popup.isVisible())
    {
        popup.setVisible(false);
        popup.onClose();
    }
}

// Copies one accent from the engine to its dot, counted from 0; without an engine the dot is
// unaccented.
void MetronomeControls::showAccent(int dot)
{
    popup.dotsComponent.dot(dot).isAccented = engine != nullptr && engine->accents[(size_t)dot].load();
    popup.dotsComponent.dot(dot).repaint();
}

void MetronomeControls::wirePopup()
{
    popup.onOpen = [this]
    {
        onPopupOpened();
        popup.grabKeyboardFocus();
    };
    popup.onClose = [this]
    {
        onPopupClosed();
        if (popup.volumeSlider.isVisible())
            popup.closeVolumeSlider();
        // Before the editor takes the focus, so that closing the trainer cannot take it away
        // again.
        hideTrainer();
        if (editor != nullptr)
            editor->grabKeyboardFocus();
    };
    // A right click starts or stops without opening the popup, so the popup's play and pause
    // buttons are switched here as well.
    button.onRightClick = [this]
    {
        if (engine != nullptr && engine->isPlaying())
        {
            stop();
            // The next start begins from the same side: the first beat turns this to true, the
            // second back to false.
            button.swingRight = false;
            button.isAnimating = false;
            button.repaint();
            popup.showPlayButton();
            return;
        }
        start();
        button.isAnimating = true;
        button.repaint();
        popup.playButton.setVisible(false);
        popup.pauseButton.setVisible(true);
    };
    popup.onTapTempo = [this]
    {
        if (engine == nullptr)
            return;
        manager.tapped();
        engine->tap();
    };
    // The dot is redrawn from the engine's value, so without an engine a click leaves it
    // unaccented.
    popup.onAccentToggled = [this](int dot)
    {
        if (engine != nullptr)
            engine->accents[(size_t)dot].store(!engine->accents[(size_t)dot].load());
        showAccent(dot);
    };
    popup.onNoteValueClicked = [this]
    {
        hideTrainer();
        // Steps through 0, 1, 2, 3 and back to 0.
        if (engine != nullptr)
            engine->requestedNoteValue.store((engine->requestedNoteValue.load() + 1) % 4);
        const int state = engine != nullptr ? engine->requestedNoteValue.load() : 0;
        // The image is updated only when the state differs; without an engine it stays at 0.
        if (state != popup.noteButton.iconState)
        {
            popup.noteButton.iconState = state;
            popup.noteButton.updateImage();
        }
    };
    popup.onTrainerClicked = [this]
    {
        // A second click closes the trainer; hideTrainer() runs its onClose, which also turns the
        // trainer button off.
        if (trainerPopup.isVisible())
        {
            hideTrainer();
            return;
        }
        trainerPopup.setVisible(true);
        trainerPopup.toFront(false);
        trainerPopup.onOpen();
    };
    popup.onSoundClicked = [this]
    {
        hideTrainer();
        if (engine != nullptr)
            engine->requestedSound.store((engine->requestedSound.load() + 1) % MetronomeEngine::numSounds);
        // Read back as for the note value; after the last sound comes 0 again.
        const int state = engine != nullptr ? engine->requestedSound.load() : 0;
        if (state != popup.soundButton.iconState)
        {
            popup.soundButton.iconState = state;
            popup.soundButton.updateImage();
        }
    };
    popup.onVolumeButtonClicked = [this] { hideTrainer(); };
    popup.onBeatsChanged = [this](int wished)
    {
        // A wish outside the dots' range is limited before it is stored. The popup then shows the
        // stored number: one more than maxDots is shown as maxDots, and without an engine the
        // display returns to 4.
        if (engine != nullptr && wished != engine->requestedBeats.load())
            engine->requestedBeats.store(
                juce::jlimit(MetronomePopupDotsComponent::minDots, MetronomePopupDotsComponent::maxDots, wished));
        popup.numberOfBeats = engine != nullptr ? engine->requestedBeats.load() : defaultBeats;
        popup.dotsComponent.setNumberOfDots(popup.numberOfBeats);
        popup.updateBeatsDisplay();
    };
    popup.onBpmChanged = [this](int bpm)
    {
        // Stored as given, without a limit here; a slider that merely repeats the requested tempo
        // writes nothing.
        if (engine != nullptr && bpm != engine->requestedBpm.load())
            engine->requestedBpm.store(bpm);
    };
    popup.onVolumeChanged = [this](float dB)
    {
        if (engine != nullptr)
            engine->requestedGainDb.store(dB);
    };
    popup.onPlay = [this]
    {
        start();
        button.isAnimating = true;
        button.repaint();
    };
    popup.onStop = [this]
    {
        stop();
        button.swingRight = false;
        button.isAnimating = false;
        button.repaint();
    };
    popup.onBackgroundClicked = [this] { hideTrainer(); };
}

void MetronomeControls::wireManager()
{
    // Serves plain and accented beats alike: marks the dot of beat b and swings the button to its
    // other side.
    const auto beat = [this](int b)
    {
        popup.dotsComponent.currentBeat = b;
        popup.dotsComponent.highlightCurrentBeat();
        button.swingRight = !button.swingRight;
        button.repaint();
    };
    manager.onBeat = beat;
    manager.onAccentBeat = beat;
    manager.onTempoChanged = [this](int bpm) { popup.bpmSlider.setValue(bpm, juce::sendNotificationAsync); };
}

void MetronomeControls::wireTrainer()
{
    // The close button reaches beyond the popup, where only the editor repaints what it leaves.
    const auto repaintEditor = [this]
    {
        if (editor != nullptr)
            editor->repaint();
    };
    trainerPopup.onOpen = [this, repaintEditor]
    {
        // The popup's own close button is hidden while the trainer is open, and comes back in
        // onClose.
        popup.getQuitButton().setVisible(false);
        repaintEditor();
    };
    trainerPopup.onClose = [this, repaintEditor]
    {
        // Reset here, and not where the button is clicked, so that it holds however hideTrainer()
        // was reached.
        popup.trainerButton.isOn = false;
        popup.trainerButton.updateImage();
        popup.getQuitButton().setVisible(true);
        repaintEditor();
        // When the popup itself is closing it is already hidden, and the focus is left for the
        // editor.
        if (popup.isVisible())
            popup.grabKeyboardFocus();
    };
    trainerPopup.onTrainerEnabledChanged = [this](bool on)
    {
        if (engine != nullptr)
            engine->setTrainerEnabled(on);
        const bool enabled = engine != nullptr && engine->trainerEnabled.load();
        // Sends no notification, so that setting the tick does not call this callback again.
        // Without an engine the tick goes back to off.
        trainerPopup.tickButton.setToggleState(enabled, juce::dontSendNotification);
        trainerPopup.refreshEnabledState();
        popup.trainerButton.iconState = enabled ? 1 : 0;
        popup.trainerButton.updateImage();
    };
    trainerPopup.onIncreaseChanged = [this](int bpm)
    {
        if (engine != nullptr)
            engine->trainerIncrease.store(bpm);
        const int shown = engine != nullptr ? engine->trainerIncrease.load() : defaultTrainerValue;
        // Set only when it differs, so that the slider's own notification finds equal values and
        // the exchange ends. Without an engine, a wish of 5 is put back to 2.
        if ((int)trainerPopup.increaseSlider.getValue() != shown)
            trainerPopup.increaseSlider.setValue(shown, juce::sendNotificationAsync);
    };
    trainerPopup.onIntervalChanged = [this](int bars)
    {
        if (engine != nullptr)
            engine->trainerEveryBars.store(bars);
        const int shown = engine != nullptr ? engine->trainerEveryBars.load() : defaultTrainerValue;
        if ((int)trainerPopup.intervalSlider.getValue() != shown)
            trainerPopup.intervalSlider.setValue(shown, juce::sendNotificationAsync);
    };
}

void MetronomeControls::synchroniseWithEngine()
{
    // Covers all possible dots, not just the present beats, so that dots added later already show
    // their accents.
    for (int i = 0; i < MetronomePopupDotsComponent::maxDots; ++i)
        showAccent(i);
    popup.noteButton.iconState = engine != nullptr ? engine->requestedNoteValue.load() : 0;
    popup.noteButton.updateImage();
    popup.soundButton.iconState = engine != nullptr ? engine->requestedSound.load() : 0;
    popup.soundButton.updateImage();
    popup.numberOfBeats = engine != nullptr ? engine->requestedBeats.load() : defaultBeats;
    popup.dotsComponent.setNumberOfDots(popup.numberOfBeats);
    popup.updateBeatsDisplay();
    popup.volumeSlider.setValue(engine != nullptr ? engine->requestedGainDb.load() : 0.0f, juce::sendNotificationAsync);
    trainerPopup.increaseSlider.setValue(engine != nullptr ? engine->trainerIncrease.load() : defaultTrainerValue,
                                         juce::sendNotificationAsync);
    trainerPopup.intervalSlider.setValue(engine != nullptr ? engine->trainerEveryBars.load() : defaultTrainerValue,
                                         juce::sendNotificationAsync);
}

// The button's size follows the height alone, and it is centred on toolbarY. For W = 1000 and H =
// 716, s is about 34.1 and w about 31.7, so its left edge lies near 793.1.
void MetronomeControls::placeButton(float W, float H, float toolbarY)
{
    const float s = 0.04763f * H, w = 0.93f * s;
    button.setBoundsFloat(0.809f * W - w / 2, toolbarY - s / 2, w, s);
}

void MetronomeControls::placePopups(float W, float H)
{
    // Both popups take their size from the width alone. For W = 1000 and H = 716 the popup is 935
    // wide and about 254.3 high, from y = 230.8 to 485.2.
    const float m = 0.935f * W, mh = 0.272f * m;
    popup.setBoundsFloat(W / 2 - m / 2, H / 2 - mh / 2, m, mh);
    // The trainer is sized from the popup and centred a little above the middle: in the same
    // example about 734 x 132.2, from y = 261.1 to 393.3, so it lies within the popup.
    const float tw = 0.785f * m, th = 0.52f * mh;
    trainerPopup.setBoundsFloat(W / 2 - tw / 2, 0.457f * H - th / 2, tw, th);
}
