// Kelvor's bundle in this project's own host window on an X server without a window manager, driven
// by real clicks: at the smallest, the opening and a large size and at a host scale of 2, every popup
// opens and the host lives through it. Screenshots land in the build folder for a look by eye.
#include "DesktopSession.h"
#include "KelvorLayout.h"

#include <gtest/gtest.h>

namespace
{
// The share of pixels that differ clearly between two screenshots of the same size.
double changedShare(const juce::File& a, const juce::File& b)
{
    const auto first = juce::ImageFileFormat::loadFrom(a), second = juce::ImageFileFormat::loadFrom(b);
    if (!first.isValid() || first.getBounds() != second.getBounds())
        return 1.0;
    constexpr int clearDifference = 24; // of 255, in any colour
    int changed = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
        {
            const auto p = first.getPixelAt(x, y), q = second.getPixelAt(x, y);
            if (std::abs(p.getRed() - q.getRed()) > clearDifference ||
                std::abs(p.getGreen() - q.getGreen()) > clearDifference ||
                std::abs(p.getBlue() - q.getBlue()) > clearDifference)
                ++changed;
        }
    return (double)changed / (first.getWidth() * first.getHeight());
}

struct Size
{
    int width;
    float scale;
    const char* name;
};
} // namespace

TEST(HostedEditorSession, EveryPopupOpensAtEverySizeAndScale)
{
    const auto missing = e2e::DesktopSession::missingPrograms();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs an X server and X input tools; missing: " << missing.joinIntoString(", ")
                     << " (Debian: xvfb jackd2 xdotool imagemagick)";
    const juce::File host(TONEDIAL_EDITOR_WINDOW), bundle(TONEDIAL_KELVOR_BUNDLE);
    ASSERT_TRUE(host.existsAsFile()) << host.getFullPathName();
    ASSERT_TRUE(bundle.isDirectory()) << bundle.getFullPathName();
    const juce::File shots(TONEDIAL_HOSTED_SCREENSHOTS);
    shots.deleteRecursively();

    // Tall enough that the large size is not cut down to 0.9 of the screen's height.
    e2e::DesktopSession session({3000, 2400, false});
    ASSERT_TRUE(session.isReady()) << session.getProblem();

    for (const Size size : {Size{486, 1.0f, "smallest"}, Size{810, 1.0f, "opening"}, Size{1944, 1.0f, "large"},
                            Size{810, 2.0f, "scale-2"}})
    {
        SCOPED_TRACE(size.name);
        auto& program = session.start({host.getFullPathName(), bundle.getFullPathName(), "--width",
                                       juce::String(size.width), "--scale", juce::String(size.scale)});
        const auto window = session.findWindow("Tonedial Kelvor", 20000);
        ASSERT_TRUE(window.isNotEmpty()) << "the host's window did not show";
        juce::Thread::sleep(1500);
        const auto screen = e2e::KelvorScreen(session.geometry(window));
        EXPECT_NEAR(screen.W, size.width * size.scale, 1.0f);
        const auto folder = shots.getChildFile(size.name);
        const auto plain = folder.getChildFile("00-editor.png");
        ASSERT_TRUE(session.screenshot(screen.area, plain));

        auto shoot = [&](const juce::String& name, std::initializer_list<juce::Point<int>> clicks, bool closeOnVeil)
        {
            for (const auto p : clicks)
            {
                session.click(p.x, p.y);
                juce::Thread::sleep(400);
            }
            juce::Thread::sleep(400);
            const auto file = folder.getChildFile(name + ".png");
            EXPECT_TRUE(session.screenshot(screen.area, file)) << name;
            EXPECT_GT(changedShare(plain, file), 0.01) << name << " did not open";
            if (closeOnVeil)
            {
                session.click(screen.veil().x, screen.veil().y);
                juce::Thread::sleep(400);
            }
        };
        shoot("01-main-menu", {screen.menuButton()}, true);
        shoot("02-settings", {screen.menuButton(), screen.menuItem(0)}, true);
        shoot("03-gate", {screen.menuButton(), screen.menuItem(1)}, true);
        shoot("04-about", {screen.menuButton(), screen.menuItem(3)}, true);
        shoot("05-tuner", {screen.tunerButton()}, true);
        shoot("06-cab-menu", {screen.cabButton()}, true);
        for (const auto& [name, control] :
             {std::pair{"07-gain-value", screen.gainKnob()}, std::pair{"08-input-value", screen.inputFaderThumb()}})
        {
            session.press(control.x, control.y);
            juce::Thread::sleep(500);
            const auto file = folder.getChildFile(juce::String(name) + ".png");
            EXPECT_TRUE(session.screenshot(screen.area, file));
            session.release();
            EXPECT_GT(changedShare(plain, file), 0.0005) << name << " showed no value";
        }
        EXPECT_TRUE(program.isRunning()) << "the host ended";
        program.stop();
    }
    std::cout << "screenshots: " << shots.getFullPathName() << std::endl;
}
