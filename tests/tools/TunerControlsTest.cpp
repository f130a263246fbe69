// The tuner's reference pitch and the practice popups' close buttons, driven as JUCE delivers mouse
// events: to the component that the hierarchy finds under the pointer.
#include "../ui/TestProduct.h"
#include "tools/metronome/MetronomePopups.h"
#include "tools/tuner/TunerDisplay.h"

#include <gtest/gtest.h>

namespace
{
constexpr float popupWidth = 957.0f; // the tuner popup in an editor 1000 wide

// A mouse event at `position` of the press that began at `downPosition`, both in c's coordinates.
juce::MouseEvent mouseAt(juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition,
                         int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            juce::ModifierKeys::leftButtonModifier,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &c,
            &c,
            now,
            downPosition,
            now,
            clicks,
            position != downPosition};
}

// What receives a press at `point` of `root`, as JUCE finds it.
juce::Component* componentUnder(juce::Component& root, juce::Point<int> point)
{
    return root.getComponentAt(point);
}

struct TunerFixture
{
    TunerComponent tuner{uitest::product()};
    float reported = 0.0f;

    TunerFixture()
    {
        tuner.setBoundsFloat(0.0f, 0.0f, popupWidth, TunerPopupWindow::contentHeight * popupWidth);
        tuner.setVisible(true);
        tuner.onReferencePitchChanged = [this](float hz) { reported = hz; };
    }
    juce::Label& number() { return tuner.getReferenceSlider().valueLabel; }
    // The middle of the "440 Hz" number, in the tuner's coordinates.
    juce::Point<int> onTheNumber() { return tuner.getLocalPoint(&number(), number().getLocalBounds().getCentre()); }

    // A press on the number, dragged by dy pixels, released; delivered where JUCE would deliver it.
    void dragTheNumber(int dy)
    {
        auto* target = componentUnder(tuner, onTheNumber());
        ASSERT_NE(target, nullptr);
        const auto start = target->getLocalPoint(&tuner, onTheNumber()).toFloat();
        const auto end = start + juce::Point<float>(0.0f, (float)dy);
        target->mouseDown(mouseAt(*target, start, start));
        for (int step = 1; step <= 8; ++step)
            target->mouseDrag(mouseAt(*target, start + (end - start) * ((float)step / 8.0f), start));
        target->mouseUp(mouseAt(*target, end, start));
    }

    juce::TextEditor* doubleClickTheNumber()
    {
        auto* target = componentUnder(tuner, onTheNumber());
        const auto at = target->getLocalPoint(&tuner, onTheNumber()).toFloat();
        target->mouseDown(mouseAt(*target, at, at));
        target->mouseUp(mouseAt(*target, at, at));
        target->mouseDown(mouseAt(*target, at, at, 2));
        target->mouseDoubleClick(mouseAt(*target, at, at, 2));
        target->mouseUp(mouseAt(*target, at, at, 2));
        return number().getCurrentTextEditor();
    }
};
} // namespace

TEST(TunerControls, DraggingTheNumberMovesTheReferencePitch)
{
    TunerFixture f;
    EXPECT_EQ(componentUnder(f.tuner, f.onTheNumber()), &f.tuner.getReferenceSlider())
        << "the number lets the press through to the slider";
    f.dragTheNumber(-40);
    const double raised = f.tuner.getReferenceSlider().getValue();
    EXPECT_GT(raised, 440.0) << "dragging up raises the pitch";
    EXPECT_LE(raised, 480.0);
    EXPECT_EQ(f.reported, (float)raised);
    EXPECT_EQ(f.number().getText(), juce::String(juce::roundToInt(raised)) + " Hz");
    f.dragTheNumber(80);
    EXPECT_LT(f.tuner.getReferenceSlider().getValue(), raised) << "dragging down lowers it";
}

// The double-click editor takes at most three digits; what it commits is clamped to 400..480 Hz.
TEST(TunerControls, TheDoubleClickEditorTakesThreeDigitsOnly)
{
    const struct
    {
        const char* typed;
        double pitch;
    } cases[] = {{"4a7b5c9", 475.0}, {"9", 400.0}, {"999", 480.0}, {"x", 400.0}};
    for (const auto& c : cases)
    {
        TunerFixture f;
        auto* editor = f.doubleClickTheNumber();
        ASSERT_NE(editor, nullptr) << c.typed;
        EXPECT_EQ(editor->getName(), "pitchValueEditor");
        EXPECT_EQ(editor->getText(), "440") << "the number without its unit";
        editor->selectAll();
        editor->insertTextAtCaret(c.typed);
        EXPECT_LE(editor->getText().length(), 3) << c.typed;
        EXPECT_TRUE(editor->getText().containsOnly("0123456789")) << c.typed;
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        uitest::runMessageLoopFor(30); // the editor posts its Return
        EXPECT_EQ(f.tuner.getReferenceSlider().getValue(), c.pitch) << c.typed;
        EXPECT_EQ(f.number().getText(), juce::String((int)c.pitch) + " Hz") << c.typed;
    }
}

// The tuner popup: the face fills its bottom 0.3017 of the width, nothing is painted around it, and the
// close button of 0.038 of the width sits at the top-right corner, whole inside the popup so that a
// press anywhere on it reaches it.
TEST(TunerControls, ThePopupShowsTheFaceAloneWithAClickableCloseButton)
{
    TunerPopupWindow popup(uitest::product());
    const float w = popupWidth, h = 0.317f * w; // the editor's placement
    popup.setBoundsFloat(0.0f, 0.0f, w, h);
    popup.setVisible(true);
    auto& tuner = popup.getTuner();
    const auto content = tuner.getFloatBounds() + tuner.getPosition().toFloat();
    EXPECT_NEAR(content.getHeight(), TunerPopupWindow::contentHeight * w, 1e-3f);
    EXPECT_NEAR(content.getBottom(), h, 1e-3f);

    auto& quit = popup.getQuitButton();
    const float side = 0.038f * w;
    const auto q = quit.getFloatBounds() + quit.getPosition().toFloat();
    EXPECT_NEAR(q.getWidth(), side, 1e-3f);
    EXPECT_NEAR(q.getY(), 0.018f * side, 1e-3f);
    EXPECT_LE(q.getRight(), w);
    for (const auto corner : {q.getTopLeft(), q.getTopRight(), q.getBottomLeft(), q.getBottomRight()})
    {
        const auto inside = corner.toInt() + juce::Point<int>(corner.x > q.getCentreX() ? -2 : 2,
                                                              2 - (corner.y > q.getCentreY() ? 4 : 0));
        EXPECT_EQ(componentUnder(popup, inside), &quit) << inside.toString();
    }

    // No panel: above the face the popup is transparent.
    const auto picture = popup.createComponentSnapshot(popup.getLocalBounds());
    EXPECT_EQ(picture.getPixelAt(juce::roundToInt(w / 2), 1).getAlpha(), 0);
}

TEST(TunerControls, TheMetronomesCloseButtonIsThePictureButtonOfTheTuner)
{
    MetronomePopupWindow metronome(uitest::product());
    TunerPopupWindow tuner(uitest::product());
    EXPECT_NE(dynamic_cast<QuitButton*>(&metronome.getQuitButton()), nullptr);
    EXPECT_NE(dynamic_cast<QuitButton*>(&tuner.getQuitButton()), nullptr);
    // Both show the same picture.
    for (auto* button : {&metronome.getQuitButton(), &tuner.getQuitButton()})
        button->setBoundsFloat(0.0f, 0.0f, 40.0f, 40.0f);
    const auto a = metronome.getQuitButton().createComponentSnapshot({0, 0, 40, 40});
    const auto b = tuner.getQuitButton().createComponentSnapshot({0, 0, 40, 40});
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(a.getPixelAt(20, 20).getAlpha(), 0) << "the picture is drawn";
}
