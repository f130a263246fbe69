#pragma once
// The metronome's user side as one job for the editor: the tool-row button, the metronome popup, the
// speed-trainer popup and the 60 Hz manager, wired to the processor's MetronomeEngine. Every user
// action writes a requested value or flag of the engine; the manager's callbacks bring beats and
// tempo changes back into the widgets. Without an engine the widgets show their defaults.
//
// The shell wires it: addTo(editor) once (standalone only), placeButton / placePopups from its layout,
// onPopupOpened / onPopupClosed to set and clear popup bit 128 and the veil (the editor takes the
// keyboard focus back on close), and closePopups from its background click.
//
// Message thread only.
#include "tools/metronome/MetronomeManager.h"
#include "tools/metronome/MetronomePopups.h"

class MetronomeControls
{
public:
    MetronomeControls(const tonedial::ProductInfo& product, MetronomeEngine* engine);

    std::function<void()> onPopupOpened = [] {};
    std::function<void()> onPopupClosed = [] {};

    void addTo(juce::Component& editor);
    void placeButton(float W, float H, float toolbarY);
    void placePopups(float W, float H);
    // Hides whichever of the two popups is open, with its close callback.
    void closePopups();

    MetronomeManager manager;
    MetronomeAnimatedIconButton button;
    MetronomePopupWindow popup;
    MetronomeTrainerPopupWindow trainerPopup;

private:
    void wirePopup();
    void wireTrainer();
    void wireManager();
    void synchroniseWithEngine();
    void start();
    void stop();
    void hideTrainer();
    void showAccent(int dot);

    MetronomeEngine* engine;
    juce::Component* editor = nullptr;
};
