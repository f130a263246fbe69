// The built bundles' editors under a real X server (Xvfb), driven by real pointer events (xdotool) the
// way a user drives them in a host: each control moves its parameter, automation moves the face,
// clicks beside a switch's button reach the panel below, the size and the hidden 11 come back with the
// project, and the three products' editors open at once and close in any order. Without a display, or
// without xdotool, the tests are skipped.
#include "host/HostedPlugin.h"
#include "host/window/BareDisplay.h"

#include <gtest/gtest.h>

#include <span>

namespace
{
using tonedial::host::HostedPlugin;

constexpr float designWidth = 2430.0f, laterDesignHeight = 1733.0f;
constexpr int openingWidth = 1215; // half the design: every design unit is half a pixel
// Not the width an editor opens at, and small enough for any screen to hold (the face keeps within
// 0.85 of the display's height), so that only the project can bring it back.
constexpr int restoredWidth = 700;

std::unique_ptr<tonedial::host::HostSession> session;
std::unique_ptr<WindowManagerAtoms> atoms;

juce::File bundle(const char* path)
{
    return juce::File(juce::CharPointer_UTF8(path));
}

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// The wanted width, or less on a screen too small for it: the later faces keep their height within
// 0.85 of the display's, and the clicks must land where the face really is.
int widthTheScreenHolds(int wanted)
{
    constexpr float hostedShare = 0.85f;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return wanted;
    const auto area = display->userArea.getHeight() > 0 ? display->userArea : display->totalArea;
    const int largest =
        static_cast<int>(hostedShare * static_cast<float>(area.getHeight()) * designWidth / laterDesignHeight) - 1;
    return std::min(wanted, largest);
}

// Runs the message loop until `done` holds or the time is up (a loaded machine answers late).
// How long a press may take to show before it counts as lost.
constexpr int lostEventMs = 3000;

bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 4000)
{
    for (int waited = 0; waited < timeoutMs; waited += 50)
    {
        if (done())
            return true;
        pump(50);
    }
    return done();
}

// Runs xdotool with these arguments while the host's message loop keeps the plug-in's events flowing.
void xdotool(const juce::StringArray& arguments)
{
    juce::ChildProcess child;
    juce::StringArray command{"xdotool"};
    command.addArray(arguments);
    ASSERT_TRUE(child.start(command, 0)) << command.joinIntoString(" ");
    for (int waited = 0; child.isRunning() && waited < 5000; waited += 10)
        pump(10);
    pump(100); // the plug-in's answers
}

// A plug-in's editor in a window of this host, placed at the screen's top left.
struct OpenEditor
{
    OpenEditor(HostedPlugin& p, int width) : plugin(p)
    {
        editor.reset(plugin.instance().createEditorIfNeeded());
        if (editor == nullptr)
            return;
        window = std::make_unique<juce::DocumentWindow>(plugin.name(), juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(true);
        window->setContentNonOwned(editor.get(), true);
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);
        pump(500);
        // A host's resize reaches the plug-in's view once it is attached to the window.
        if (width > 0)
        {
            width = widthTheScreenHolds(width);
            editor->setSize(width, juce::roundToInt(width * editor->getHeight() / (double)editor->getWidth()));
        }
        pump(800); // the skin's first paint
    }
    ~OpenEditor()
    {
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        editor.reset();
    }

    // A design point of the later faces on the screen.
    juce::Point<int> screenPoint(float x, float y) const
    {
        const auto origin = editor->getScreenPosition();
        return {origin.x + juce::roundToInt(x * static_cast<float>(editor->getWidth()) / designWidth),
                origin.y + juce::roundToInt(y * static_cast<float>(editor->getHeight()) / laterDesignHeight)};
    }
    void click(float x, float y) const
    {
        const auto p = screenPoint(x, y);
        xdotool({"mousemove", juce::String(p.x), juce::String(p.y), "click", "1"});
    }
    void drag(float x, float y, float dy) const
    {
        const auto from = screenPoint(x, y), to = screenPoint(x, y + dy);
        xdotool({"mousemove", juce::String(from.x), juce::String(from.y), "mousedown", "1", "mousemove",
                 juce::String(from.x), juce::String((from.y + to.y) / 2), "mousemove", juce::String(to.x),
                 juce::String(to.y), "mouseup", "1"});
    }
    // The screen's pixels of a design rectangle, as the X server shows them.
    juce::Image grab(float x, float y, float w, float h) const
    {
        const auto a = screenPoint(x, y), b = screenPoint(x + w, y + h);
        juce::ChildProcess child;
        const auto file = juce::File::createTempFile(".png");
        const juce::String geometry =
            juce::String(b.x - a.x) + "x" + juce::String(b.y - a.y) + "+" + juce::String(a.x) + "+" + juce::String(a.y);
        if (!child.start(juce::StringArray{"import", "-window", "root", "-crop", geometry, file.getFullPathName()}))
            return {};
        for (int waited = 0; child.isRunning() && waited < 10000; waited += 10)
            pump(10);
        auto image = juce::ImageFileFormat::loadFrom(file);
        file.deleteFile();
        return image;
    }

    HostedPlugin& plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
};

// How much two grabs of one place differ: the share of pixels (0 to 1) whose colour moved by more than
// 16 levels in some channel. Two grabs of a still face give 0; a knob's pointer moving gives 3 %.
float difference(const juce::Image& a, const juce::Image& b)
{
    constexpr int visibleStep = 16;
    if (!a.isValid() || a.getBounds() != b.getBounds())
        return 1.0f;
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int step = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                       std::abs(p.getBlue() - q.getBlue())});
            changed += step > visibleStep ? 1 : 0;
        }
    return static_cast<float>(changed) / static_cast<float>(a.getWidth() * a.getHeight());
}
constexpr float movedShare = 0.02f;

class BundleEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (session == nullptr)
            GTEST_SKIP() << "no X display or no xdotool";
    }

    std::unique_ptr<HostedPlugin> load(const char* path)
    {
        juce::String error;
        auto plugin = session->load(bundle(path), 48000.0, 256, error);
        EXPECT_NE(plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepare(48000.0, 256);
        return plugin;
    }
    static float value(HostedPlugin& p, const char* id) { return p.parameter(id)->value; }
};

// A control at its design point and what a click or drag there does.
struct Control
{
    const char* parameter;
    float x, y;
    float drag; // design units upwards; 0: a click
};

void expectControlsMoveTheirParameters(HostedPlugin& plugin, const OpenEditor& open, std::span<const Control> controls)
{
    for (const auto& c : controls)
    {
        const float before = plugin.parameter(c.parameter)->value;
        const auto act = [&]
        {
            if (c.drag == 0.0f)
                open.click(c.x, c.y);
            else
                open.drag(c.x, c.y, -c.drag);
        };
        const auto moved = [&] { return plugin.parameter(c.parameter)->value != before; };
        act();
        if (!pumpUntil(moved, lostEventMs))
            act(); // a heavily loaded desktop may lose the first press
        EXPECT_TRUE(pumpUntil(moved)) << plugin.name() << ": " << c.parameter;
    }
}
} // namespace

TEST_F(BundleEditors, QlxControlsMoveTheirParametersAndClicksBesideASwitchReachThePanel)
{
    auto qlx = load(TONEDIAL_QLX_BUNDLE);
    ASSERT_NE(qlx, nullptr);
    OpenEditor open(*qlx, openingWidth);
    ASSERT_NE(open.editor, nullptr);
    const Control controls[] = {
        {"mode", 1062 + 0.43f * 534, 538 + 0.42f * 341, 0},    // the mode button's face
        {"Channel", 1052 + 0.45f * 546, 901 + 0.44f * 336, 0}, // the pedal's treadle
        {"Amp-Gain", 2016, 937, 120},
        {"reverb", 0.512f * designWidth, 0.959f * laterDesignHeight, 60},
        {"Input-Volume", 0.059f * designWidth + 200, 0.959f * laterDesignHeight, 0},
        {"Output-Volume", 0.31f * designWidth + 400, 0.959f * laterDesignHeight, 0},
        {"Bypass", 399 + 203, 662 + 215, 0}, // the power button, last: off stops the mode switch
    };
    expectControlsMoveTheirParameters(*qlx, open, controls);

    // The corners of the switches' sprites are panel: a click there changes nothing.
    qlx->setParameter("Bypass", 1.0f);
    pump(300);
    const float mode = value(*qlx, "mode"), pedal = value(*qlx, "Channel");
    open.click(1062 + 10, 538 + 10);
    open.click(1052 + 520, 901 + 320);
    pump(1000); // long enough for a change to arrive, as above
    EXPECT_EQ(value(*qlx, "mode"), mode);
    EXPECT_EQ(value(*qlx, "Channel"), pedal);
}

TEST_F(BundleEditors, OstrelControlsMoveTheirParameters)
{
    auto ostrel = load(TONEDIAL_OSTREL_BUNDLE);
    ASSERT_NE(ostrel, nullptr);
    OpenEditor open(*ostrel, openingWidth);
    ASSERT_NE(open.editor, nullptr);
    const Control controls[] = {
        {"Channel", 963 + 186, 997 + 186, 0},
        {"Amp-Gain", 1498 + 292, 784 + 292, 120},
        {"reverb", 0.508f * designWidth, 0.964f * laterDesignHeight, 60},
        {"Input-Volume", 0.055f * designWidth + 200, 0.964f * laterDesignHeight, 0},
        {"Output-Volume", 0.305f * designWidth + 400, 0.964f * laterDesignHeight, 0},
        {"Bypass", 533 + 186, 997 + 186, 0},
    };
    expectControlsMoveTheirParameters(*ostrel, open, controls);
}

TEST_F(BundleEditors, AutomationMovesTheFace)
{
    struct Change
    {
        const char* parameter;
        float from, to;
        float x, y, w, h; // where the face shows it (design units)
    };
    const Change qlx[] = {
        {"Amp-Gain", 0.2f, 0.8f, 1701, 646, 630, 582},
        {"mode", 0.0f, 1.0f, 1062, 538, 534, 150},
        {"Channel", 0.0f, 1.0f, 1052, 901, 546, 336},
        {"reverb", 0.0f, 1.0f, 0.512f * designWidth - 50, 0.959f * laterDesignHeight - 50, 100, 100},
        {"Bypass", 1.0f, 0.0f, 399, 662, 407, 431},
    };
    const Change ostrel[] = {
        {"Amp-Gain", 0.2f, 0.8f, 1498, 784, 584, 584},
        {"Channel", 0.0f, 1.0f, 963, 997, 372, 372},
        {"reverb", 0.0f, 1.0f, 0.508f * designWidth - 50, 0.964f * laterDesignHeight - 50, 100, 100},
        {"Bypass", 1.0f, 0.0f, 0, 489, 1001, 410}, // the glow fades out
    };
    const std::pair<const char*, std::span<const Change>> products[] = {{TONEDIAL_QLX_BUNDLE, qlx},
                                                                        {TONEDIAL_OSTREL_BUNDLE, ostrel}};
    for (auto [path, changes] : products)
    {
        auto plugin = load(path);
        ASSERT_NE(plugin, nullptr);
        for (const auto& c : changes)
            plugin->setParameter(c.parameter, c.from);
        OpenEditor open(*plugin, openingWidth);
        pump(2000); // the power's fade-in
        for (const auto& c : changes)
        {
            const auto before = open.grab(c.x, c.y, c.w, c.h);
            plugin->setParameter(c.parameter, c.to);
            // Ostrel's fade-out takes 2.5 s; each look at the screen takes a while of its own.
            const bool moved =
                pumpUntil([&] { return difference(before, open.grab(c.x, c.y, c.w, c.h)) > movedShare; }, 6000);
            EXPECT_TRUE(moved) << plugin->name() << ": " << c.parameter;
        }
    }
}

TEST_F(BundleEditors, TheSizeAndTheHiddenElevenComeBackWithTheProject)
{
    struct Case
    {
        const char* path;
        float elevenX, elevenY; // the middle of the hidden 11 (design units)
    };
    for (const auto& c :
         {Case{TONEDIAL_QLX_BUNDLE, 2124 + 51, 1218 + 50}, Case{TONEDIAL_OSTREL_BUNDLE, 1878 + 59, 1317 + 42}})
    {
        auto plugin = load(c.path);
        ASSERT_NE(plugin, nullptr);
        juce::MemoryBlock saved;
        juce::Image dark, lit;
        const auto grabEleven = [&c](const OpenEditor& open)
        { return open.grab(c.elevenX - 40, c.elevenY - 30, 80, 60); };
        {
            OpenEditor open(*plugin, restoredWidth);
            ASSERT_EQ(open.editor->getWidth(), restoredWidth);
            dark = grabEleven(open);
            const auto lights = [&] { return difference(dark, lit = grabEleven(open)) > movedShare; };
            open.click(c.elevenX, c.elevenY);
            if (!pumpUntil(lights, lostEventMs))
                open.click(c.elevenX, c.elevenY); // a heavily loaded desktop may lose the first press
            EXPECT_TRUE(pumpUntil(lights)) << plugin->name();
            saved = plugin->state();
        }
        auto reopened = load(c.path);
        reopened->setState(saved);
        OpenEditor open(*reopened, 0);
        EXPECT_EQ(open.editor->getWidth(), restoredWidth) << plugin->name();
        const auto shown = grabEleven(open);
        EXPECT_LT(difference(shown, lit), difference(shown, dark)) << plugin->name() << ": the 11 came back lit";
    }
}

TEST_F(BundleEditors, AllThreeEditorsOpenAtOnceAndCloseInAnyOrder)
{
    std::array<std::unique_ptr<HostedPlugin>, 3> plugins{load(TONEDIAL_KELVOR_BUNDLE), load(TONEDIAL_QLX_BUNDLE),
                                                         load(TONEDIAL_OSTREL_BUNDLE)};
    for (auto& p : plugins)
        ASSERT_NE(p, nullptr);
    for (auto order : {std::array{0, 1, 2}, std::array{2, 0, 1}, std::array{1, 2, 0}})
    {
        std::array<std::unique_ptr<OpenEditor>, 3> editors;
        for (size_t i = 0; i < editors.size(); ++i)
        {
            editors[i] = std::make_unique<OpenEditor>(*plugins[i], 891);
            ASSERT_NE(editors[i]->editor, nullptr) << plugins[i]->name();
        }
        for (int closing : order)
        {
            editors[(size_t)closing].reset();
            pump(200);
        }
    }
    // Still alive and answering after all that.
    for (auto& p : plugins)
        EXPECT_TRUE(p->parameter("Amp-Gain").has_value());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    const bool haveXdotool = juce::File("/usr/bin/xdotool").existsAsFile();
    auto home = juce::File::createTempFile("bundle-editors-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    if (haveDisplay && haveXdotool)
    {
        atoms = std::make_unique<WindowManagerAtoms>();
        if (atoms->hasDisplay())
            session = std::make_unique<tonedial::host::HostSession>();
    }
    const int result = RUN_ALL_TESTS();
    session.reset();
    atoms.reset();
    home.deleteRecursively();
    return result;
}
