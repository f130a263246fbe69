// The tuner's reference pitch in Kelvor's standalone window, by real mouse and keys: a drag on the
// "440 Hz" number changes it, a double-click opens its three-digit editor, the arrows step it, and the
// close button at the popup's corner closes the popup. Screenshots land in the build folder.
#include "DesktopSession.h"
#include "KelvorLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
// The share of pixels of `area` that differ clearly between two screenshots of the same window.
double changedShare(const juce::File& a, const juce::File& b, juce::Rectangle<int> area)
{
    const auto first = juce::ImageFileFormat::loadFrom(a), second = juce::ImageFileFormat::loadFrom(b);
    if (!first.isValid() || first.getBounds() != second.getBounds())
        return 1.0;
    area = area.getIntersection(first.getBounds());
    constexpr int clearDifference = 40; // of 255, in any colour
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = first.getPixelAt(x, y), q = second.getPixelAt(x, y);
            if (std::abs(p.getRed() - q.getRed()) > clearDifference ||
                std::abs(p.getGreen() - q.getGreen()) > clearDifference ||
                std::abs(p.getBlue() - q.getBlue()) > clearDifference)
                ++changed;
        }
    return area.isEmpty() ? 0.0 : (double)changed / (area.getWidth() * area.getHeight());
}
} // namespace

TEST(TunerSession, TheReferenceNumberDragsEditsAndTheCornerButtonCloses)
{
    const auto missing = e2e::DesktopSession::missingPrograms();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs an X server and X input tools; missing: " << missing.joinIntoString(", ");
    const juce::File shots = juce::File(TONEDIAL_SCREENSHOTS).getChildFile("tuner");
    shots.deleteRecursively();
    shots.createDirectory();
    e2e::DesktopSession session;
    ASSERT_TRUE(session.isReady()) << session.getProblem();
    session.start({TONEDIAL_KELVOR_APP});
    const auto window = session.findWindow("Tonedial Kelvor", 20000);
    ASSERT_TRUE(window.isNotEmpty());
    juce::Thread::sleep(1500);
    const auto bounds = session.geometry(window);
    const e2e::KelvorScreen editor(bounds);
    const auto tuner = editor.tuner();
    // The number's rectangle in the screenshots' coordinates.
    const juce::Rectangle<int> number(tuner.referenceNumber.x - bounds.x, tuner.referenceNumber.y - bounds.y,
                                      tuner.referenceNumber.width, tuner.referenceNumber.height);
    int shot = 0;
    auto shoot = [&](const char* name)
    {
        juce::Thread::sleep(500);
        const auto file = shots.getChildFile(juce::String(++shot).paddedLeft('0', 2) + "-" + name + ".png");
        EXPECT_TRUE(session.screenshot(session.geometry(window), file)) << name;
        return file;
    };

    const auto closed = shoot("closed");
    session.click(editor.tunerButton().x, editor.tunerButton().y);
    const auto opened = shoot("open-440");
    EXPECT_GT(changedShare(closed, opened, {0, 0, bounds.width, bounds.height}), 0.05) << "the tuner did not open";

    // A drag that starts on the number moves the pitch.
    const auto centre = juce::Point<int>(tuner.referenceNumber.x + tuner.referenceNumber.width / 3,
                                         tuner.referenceNumber.y + tuner.referenceNumber.height / 2);
    session.press(centre.x, centre.y);
    for (int dy = 4; dy <= 40; dy += 4)
        e2e::DesktopSession::run({"xdotool", "mousemove", juce::String(centre.x), juce::String(centre.y - dy)});
    session.release();
    const auto dragged = shoot("dragged-up");
    EXPECT_GT(changedShare(opened, dragged, number), 0.02) << "the drag on the number changed nothing";

    // A double-click on the number opens its editor: letters are refused, three digits taken.
    e2e::DesktopSession::run({"xdotool", "mousemove", juce::String(centre.x), juce::String(centre.y), "click",
                              "--repeat", "2", "--delay", "80", "1"});
    juce::Thread::sleep(400);
    shoot("editing");
    session.type("4x7y59");
    session.keys("Return");
    const auto typed = shoot("typed-475");
    EXPECT_GT(changedShare(dragged, typed, number), 0.02) << "the typed pitch did not show";

    // The arrows: up then down returns to the same picture.
    session.click(tuner.up.x, tuner.up.y);
    const auto stepped = shoot("up-476");
    EXPECT_GT(changedShare(typed, stepped, number), 0.005) << "the up arrow changed nothing";
    session.click(tuner.down.x, tuner.down.y);
    const auto back = shoot("down-475");
    EXPECT_LT(changedShare(typed, back, number), 0.005) << "down after up is not where it started";

    // The close button at the popup's top-right corner closes it; a click at its right half too.
    session.click(tuner.close.x + 3, tuner.close.y);
    const auto afterClose = shoot("closed-again");
    EXPECT_LT(changedShare(closed, afterClose, {0, 0, bounds.width, bounds.height}), 0.01)
        << "the close button did not close the tuner";
}
