/*
 * Drives the metronome from both ends: the manager by calling its timerCallback directly, the
 * controls by clicking their buttons and moving their sliders. Results are read from the engine's
 * atomics, from callbacks and from the state of the components. Button clicks are delivered
 * through the message queue, so a test runs the message loop before it checks what a click did.
 * Each test builds its own EngineFixture first, because the manager and the controls hold a plain
 * pointer to its engine and must be destroyed before it.
 */
#include "tools/metronome/MetronomeControls.h"
#include "../ui/TestProduct.h"

#include <gtest/gtest.h>

namespace
{
// An engine whose six click files are one short burst each.
struct EngineFixture
{
    // Declared before the engine and so destroyed after it: the catalogue hands out pointers into
    // this block, not copies.
    juce::MemoryBlock wav;
    tonedial::AssetCatalogue catalogue;
    std::unique_ptr<MetronomeEngine> engine;
    // The resource lookup below captures nothing and finds the bytes through this pointer. It
    // names the fixture built last, so only one should be alive at a time.
    inline static EngineFixture* current = nullptr;

    EngineFixture()
    {
        constexpr int clickLength = 64;
        juce::AudioBuffer<float> click(1, clickLength);
        click.clear();
        click.setSample(0, 0, 0.5f);
        {
            // The inner scope matters: the writer owns the stream, and only their destruction
            // completes the WAV header and trims the block to its final size. Reading wav earlier
            // could give an unfinished file.
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer(
                format.createWriterFor(new juce::MemoryOutputStream(wav, false), 44100.0, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer(click, 0, clickLength);
        }
        // Set before the engine is built, so that a lookup made during its construction already
        // finds the data.
        current = this;
        // The name is ignored, so every resource asked for is the same burst.
        catalogue.getNamedResource = [](const char*, int& size) noexcept -> const char*
        {
            size = (int)current->wav.getSize();
            return static_cast<const char*>(current->wav.getData());
        };
        engine = std::make_unique<MetronomeEngine>(catalogue);
    }
};
} // namespace

// No audio is rendered here. The test writes the engine's atomics by hand, as if a beat had just
// sounded, and calls the timer itself, which makes the number of reports exact.
TEST(MetronomeManager, ReportsEachBeatOnceAndOnlyWhilePlaying)
{
    EngineFixture f;
    MetronomeManager manager;
    manager.engine = f.engine.get();
    std::vector<int> beats, accents, tempos;
    manager.onBeat = [&](int b) { beats.push_back(b); };
    manager.onAccentBeat = [&](int b) { accents.push_back(b); };
    manager.onTempoChanged = [&](int t) { tempos.push_back(t); };

    f.engine->clickFlag.store(true);
    manager.timerCallback();
    EXPECT_TRUE(beats.empty()) << "stopped: no beats";

    f.engine->startPlaying();
    // Stored after startPlaying, so nothing that starting sets can replace these values.
    f.engine->publishedBeat.store(2);
    f.engine->accentFlag.store(true);
    f.engine->requestedBpm.store(133);
    f.engine->bpmChangedForUi.store(true);
    manager.timerCallback();
    // The second tick finds the flags already consumed; the one-element lists below prove that it
    // reports nothing again.
    manager.timerCallback();
    EXPECT_EQ(beats, std::vector<int>{2});
    EXPECT_EQ(accents, std::vector<int>{2});
    EXPECT_EQ(tempos, std::vector<int>{133});
    EXPECT_FALSE(f.engine->clickFlag.load());
    EXPECT_FALSE(f.engine->bpmChangedForUi.load());
}

TEST(MetronomeManager, ATapSeriesEndsTwoSecondsAfterTheLastTap)
{
    EngineFixture f;
    MetronomeManager manager;
    manager.engine = f.engine.get();
    // A tap has two halves: the manager restarts its timeout and the engine counts the tap. Both
    // are needed to imitate one press.
    const auto tap = [&]
    {
        manager.tapped();
        f.engine->tap();
    };
    tap();
    // Starting at 1 gives one tick fewer than the timeout, 119 of 120, so the series is still open
    // when the next tap arrives.
    for (int tick = 1; tick < MetronomeManager::tapSeriesTimeoutTicks; ++tick)
        manager.timerCallback();
    tap(); // restarts the count just before it ran out
    for (int tick = 1; tick < MetronomeManager::tapSeriesTimeoutTicks; ++tick)
        manager.timerCallback();
    // By now 238 ticks have passed since the first tap, so the series can only be alive because
    // the second one restarted the count.
    EXPECT_TRUE(f.engine->isTapMode());
    EXPECT_EQ(f.engine->tapCount.load(), 2);
    manager.timerCallback(); // the 120th tick since the last tap, 2 s at 60 Hz
    EXPECT_FALSE(f.engine->isTapMode());
    EXPECT_EQ(f.engine->tapCount.load(), 0);
}

// Follows one path through both popups: open the metronome, open the trainer over it, switch the
// trainer on, change its values, close everything.
TEST(MetronomeControls, SpeedTrainerPopupWritesTheEngineAndShowsItsState)
{
    EngineFixture f;
    MetronomeControls controls(uitest::product(), f.engine.get());
    juce::Component editor;
    editor.setSize(1000, 716);
    controls.addTo(editor);
    controls.placePopups(1000.0f, 716.0f);

    controls.button.triggerClick(); // the tool-row button opens the metronome popup
    uitest::runMessageLoopFor(50);
    ASSERT_TRUE(controls.popup.isVisible());
    controls.popup.trainerButton.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(controls.trainerPopup.isVisible());
    EXPECT_FALSE(controls.popup.getQuitButton().isVisible()) << "the trainer covers the close button";

    controls.trainerPopup.tickButton.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(f.engine->trainerEnabled.load());
    EXPECT_TRUE(controls.trainerPopup.increaseSlider.isEnabled());
    // The trainer's state also has to show on the button that opens it, which stays in the popup
    // underneath.
    EXPECT_EQ(controls.popup.trainerButton.iconState, 1);

    // Synchronous notification runs the slider's callbacks inside setValue, so the engine can be
    // checked without running the message loop.
    controls.trainerPopup.increaseSlider.setValue(25, juce::sendNotificationSync);
    controls.trainerPopup.intervalSlider.setValue(3, juce::sendNotificationSync);
    EXPECT_EQ(f.engine->trainerIncrease.load(), 25);
    EXPECT_EQ(f.engine->trainerEveryBars.load(), 3);

    bool closed = false;
    controls.onPopupClosed = [&] { closed = true; };
    // One call has to undo both levels: the trainer goes, the close button it covered comes back
    // and the trainer button is no longer lit.
    controls.closePopups();
    EXPECT_FALSE(controls.trainerPopup.isVisible());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(controls.popup.getQuitButton().isVisible());
    EXPECT_FALSE(controls.popup.trainerButton.isOn);
}

TEST(MetronomeControls, BeatsAreClampedByTheOwnerAndPlayStartsTheEngine)
{
    EngineFixture f;
    MetronomeControls controls(uitest::product(), f.engine.get());
    juce::Component editor;
    controls.addTo(editor);

    // All three clicks are queued before the loop runs. The count has to stop at 2, where the
    // minus button is disabled, and the engine and the dots must agree on it.
    for (int i = 0; i < 3; ++i)
        controls.popup.beatsMinusButton.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_EQ(f.engine->requestedBeats.load(), 2);
    EXPECT_EQ(controls.popup.dotsComponent.getNumberOfDots(), 2);
    EXPECT_FALSE(controls.popup.beatsMinusButton.isEnabled());

    controls.popup.playButton.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_TRUE(f.engine->isPlaying());
    EXPECT_TRUE(controls.button.isAnimating);
    controls.popup.pauseButton.triggerClick();
    uitest::runMessageLoopFor(50);
    EXPECT_FALSE(f.engine->isPlaying());
    EXPECT_TRUE(controls.popup.playButton.isVisible());
}

TEST(MetronomeControls, PopupKeysTapAndStepTheTempoAndNamedKeysDoNothing)
{
    EngineFixture f;
    MetronomeControls controls(uitest::product(), f.engine.get());
    juce::Component editor;
    controls.addTo(editor);
    auto& popup = controls.popup;
    popup.bpmSlider.setValue(125, juce::sendNotificationSync);
    uitest::runMessageLoopFor(20); // the tempo's echo through the number above the slider

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    // The rows build on each other from 125, so their order matters: a plain key steps by 10 (125
    // to 115), with ctrl by 1 (115 to 114). The last three rows must leave 115 alone and return
    // false, which marks the key as not handled.
    const std::tuple<juce::KeyPress, bool, int> keys[] = {
        {juce::KeyPress('-'), true, 115},
        {juce::KeyPress('-', ctrl, 0), true, 114},
        {juce::KeyPress(juce::KeyPress::numberPadSubtract), true, 104},
        {juce::KeyPress('='), true, 114},
        {juce::KeyPress('=', ctrl, 0), true, 115},
        {juce::KeyPress(juce::KeyPress::leftKey), false, 115},
        {juce::KeyPress(juce::KeyPress::rightKey), false, 115},
        {juce::KeyPress(juce::KeyPress::insertKey), false, 115}};
    for (const auto& [key, handled, bpm] : keys)
    {
        // Calling keyPressed directly needs neither a window nor keyboard focus.
        EXPECT_EQ(popup.keyPressed(key), handled) << key.getTextDescription();
        uitest::runMessageLoopFor(20);
        EXPECT_EQ((int)popup.bpmSlider.getValue(), bpm) << key.getTextDescription();
    }
    // Checked before 't' is pressed, so that the count of 1 below can only come from that key.
    EXPECT_EQ(f.engine->tapCount.load(), 0) << "no named key taps";
    EXPECT_TRUE(popup.keyPressed(juce::KeyPress('t')));
    uitest::runMessageLoopFor(20);
    EXPECT_EQ(f.engine->tapCount.load(), 1);
}
