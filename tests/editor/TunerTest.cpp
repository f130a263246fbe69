// The tuner: plucked notes across the guitar's range at the usual host rates are named right and
// measured within a cent; the display reads notes, needle and in-tune mark from a pitch.
#include "EditorFixture.h"

#include "tools/tuner/PitchDetector.h"
#include "tools/tuner/TunerEngine.h"
#include "tools/tuner/TunerReading.h"

#include <random>

namespace
{
// A plucked string: harmonics at 1/n strength with random phases, the higher ones dying faster.
std::vector<float> pluck(float frequency, double rate, double seconds, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> phase(0.0f, juce::MathConstants<float>::twoPi);
    std::vector<float> out((size_t)(seconds * rate), 0.0f);
    for (int n = 1; n * frequency < 0.45 * rate && n <= 40; ++n)
    {
        const float p0 = phase(random);
        const double decay = 1.5 + 0.8 * n; // per second
        const double w = juce::MathConstants<double>::twoPi * n * frequency / rate;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += static_cast<float>(0.3 / n * std::exp(-decay * (double)i / rate) * std::sin(w * (double)i + p0));
    }
    return out;
}

float centsBetween(float measured, float actual)
{
    return 1200.0f * std::log2(measured / actual);
}

// Feeds the engine as the processor does and returns the pitch of each window it hands over.
std::vector<float> detect(const std::vector<float>& signal, double rate)
{
    TunerEngine engine;
    engine.setSampleRate(static_cast<float>(rate));
    PitchDetector detector;
    std::vector<float> pitches;
    for (float sample : signal)
    {
        engine.pushSample(sample);
        if (engine.isWindowReady())
        {
            pitches.push_back(
                detector.getPitch(engine.getWindow().data(), TunerEngine::windowSize, engine.getWindowSampleRate()));
            engine.releaseWindow();
        }
    }
    return pitches;
}
} // namespace

TEST(Tuner, PluckedNotesAreWithinACentOnTheRightNote)
{
    // Low B of a seven-string guitar to the 24th fret of the high E, with tones between the notes.
    const float notes[] = {61.7f,  82.41f,  98.0f,   110.0f, 146.83f, 196.0f,   246.94f, 329.63f,
                           440.0f, 523.25f, 659.26f, 880.0f, 1046.5f, 1318.51f, 1320.0f, 107.3f};
    unsigned seed = 1;
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (float f : notes)
        {
            const auto pitches = detect(pluck(f, rate, 1.0, seed++), rate);
            ASSERT_GE(pitches.size(), 4u);
            const auto expected = tuner::readPitch(f, 440.0f);
            for (size_t w = 0; w < 4; ++w)
            {
                ASSERT_GT(pitches[w], 0.0f) << f << " Hz at " << rate;
                EXPECT_LT(std::abs(centsBetween(pitches[w], f)), 1.0f) << f << " Hz at " << rate << ", window " << w;
                EXPECT_EQ(tuner::readPitch(pitches[w], 440.0f).noteIndex, expected.noteIndex) << f;
            }
        }
}

TEST(Tuner, NoPitchBelowTheLowestAndInSilence)
{
    for (float p : detect(pluck(40.0f, 48000.0, 0.5, 7), 48000.0))
        EXPECT_EQ(p, PitchDetector::noPitch);
    for (float p : detect(std::vector<float>(48000, 0.0f), 48000.0))
        EXPECT_EQ(p, PitchDetector::noPitch);
}

TEST(Tuner, ReadingsNameTheNoteAndPlaceTheNeedle)
{
    struct Case
    {
        float frequency, reference;
        const char* note;
        int needle;
    };
    const float halfwayAboveA = 440.0f * std::pow(2.0f, 0.5f / 12.0f);
    for (auto c : {Case{440.0f, 440.0f, "A", 0}, Case{442.0f, 440.0f, "A", 2}, Case{432.0f, 432.0f, "A", 0},
                   Case{82.41f, 440.0f, "E", 0}, Case{halfwayAboveA, 440.0f, "A#", -10}})
    {
        const auto r = tuner::readPitch(c.frequency, c.reference);
        ASSERT_GE(r.noteIndex, 0);
        EXPECT_STREQ(tuner::noteNames[(size_t)r.noteIndex], c.note) << c.frequency;
        EXPECT_EQ(r.needle, c.needle) << c.frequency;
    }
    EXPECT_LT(tuner::readPitch(10.0f, 440.0f).noteIndex, 0) << "far below the lowest note";
}

TEST_F(EditorFixture, TheTunerPopupListensToTheEngineWhileOpen)
{
    auto& engine = processor.getTunerEngine();
    engine.mute.store(true);
    clickCentre(editor().getTunerButton());
    ASSERT_TRUE(editor().getTunerPopup().isVisible());
    EXPECT_TRUE(engine.enabled.load());
    auto& display = editor().getTunerPopup().getTuner();
    EXPECT_TRUE(display.getMuteButton().getToggleState());

    for (float s : pluck(440.0f, 48000.0, 0.2, 3))
        engine.pushSample(s);
    engine.silent.store(false);
    editor().timerCallback();
    EXPECT_EQ(display.getCurrentNote(), "A");
    EXPECT_TRUE(display.isInTune());

    engine.silent.store(true);
    for (int tick = 0; tick < TunerComponent::silentTicksToClear; ++tick)
        editor().timerCallback();
    EXPECT_EQ(display.getCurrentNote(), "-");

    display.getReferenceSlider().setValue(432.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(engine.referencePitch.load(), 432.0f);
    clickCentre(display.getMuteButton());
    EXPECT_FALSE(engine.mute.load());
    editor().onBackgroundClicked();
    EXPECT_FALSE(engine.enabled.load());
}

// After the note has cleared on silence, a pitch too low to name shows no note: the face looks as it did
// for that pitch before any note was heard, not like the last note heard.
TEST_F(EditorFixture, APitchBelowTheLowestNoteAfterSilenceShowsNoNote)
{
    clickCentre(editor().getTunerButton());
    auto& display = editor().getTunerPopup().getTuner();
    const auto picture = [&] { return display.createComponentSnapshot(display.getLocalBounds()); };
    const auto differingPixels = [](const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return differing;
    };
    constexpr float tooLow = 10.0f; // more than 41.5 semitones under the reference
    display.setPitch(tooLow);
    const auto nothingNamed = picture();
    display.setPitch(110.0f);
    ASSERT_EQ(display.getCurrentNote(), "A");
    ASSERT_GT(differingPixels(picture(), nothingNamed), 0) << "the note is drawn";
    for (int tick = 0; tick < TunerComponent::silentTicksToClear; ++tick)
        display.setPitch(0.0f);
    ASSERT_EQ(display.getCurrentNote(), "-");
    display.setPitch(tooLow);
    EXPECT_EQ(differingPixels(picture(), nothingNamed), 0) << "pixels that still show the last note";
}
