// What the Windows build shows under Wine: each plug-in's editor in a window of our host, and each standalone
// application's main window, which opens and closes again when asked; and the audio systems the applications
// can play through. Every picture is kept as a PNG in the
// screenshots folder for a look.

#include "ScreenCapture.h"
#include "WindowsProducts.h"

#include "host/HostedPlugin.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <memory>

namespace tonedial::windows::testing
{
namespace
{

constexpr double rate = 48000.0; // Hz
constexpr int block = 512;       // samples
constexpr int paintMilliseconds = 3000;
constexpr int windowWaitMilliseconds = 60000;
constexpr int exitWaitMilliseconds = 30000;
constexpr int pollMilliseconds = 250;
// Share of pixels that must differ from the commonest colour: a blank or unpainted window has none.
constexpr double leastDrawnFraction = 0.05;
constexpr int smallestWindowSide = 200; // pixels

bool savePicture(const juce::Image& picture, const juce::String& name)
{
    const auto file = screenshotsFolder().getChildFile(name + ".png");
    screenshotsFolder().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream(picture, stream);
}

class WindowsEditor : public ::testing::TestWithParam<Product>
{
protected:
    const Product& product = GetParam();
};

TEST_P(WindowsEditor, DrawsItsEditorInAHostWindow)
{
    host::HostSession session;
    juce::String error;
    auto plugin = session.load(fileOf(binaryOf(product)), rate, block, error);
    ASSERT_NE(plugin, nullptr) << error;
    if (!plugin->instance().hasEditor())
        GTEST_SKIP() << product.name << " has no editor yet";

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->instance().createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(paintMilliseconds);

    const auto picture = captureWindow(static_cast<HWND>(editor->getWindowHandle()));
    ASSERT_TRUE(picture.isValid());
    EXPECT_TRUE(savePicture(picture, juce::String(product.shortName) + "-editor"));
    EXPECT_EQ(picture.getWidth(), editor->getWidth());
    EXPECT_EQ(picture.getHeight(), editor->getHeight());
    EXPECT_GE(drawnFraction(picture), leastDrawnFraction) << "the editor's window looks blank";

    editor.reset();
    plugin.reset();
}

INSTANTIATE_TEST_SUITE_P(Products, WindowsEditor, ::testing::ValuesIn(products),
                         [](const auto& instance) { return productTestName(instance.param); });

// The applications' audio comes through Windows' own audio system or DirectSound; the JUCE they are built
// with must offer both.
TEST(WindowsAudio, OffersWindowsAudioAndDirectSoundDevices)
{
    const juce::ScopedJuceInitialiser_GUI runtime;
    juce::AudioDeviceManager devices;
    juce::StringArray names;
    for (auto* type : devices.getAvailableDeviceTypes())
        names.add(type->getTypeName());
    EXPECT_TRUE(names.contains("Windows Audio")) << names.joinIntoString(", ").toStdString();
    EXPECT_TRUE(names.contains("DirectSound")) << names.joinIntoString(", ").toStdString();
}

// A started application, ended when the test ends however it went.
class StartedApplication
{
public:
    explicit StartedApplication(const std::filesystem::path& program)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + program.wstring() + L"\"";
        started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process) != 0;
    }

    ~StartedApplication()
    {
        if (!started)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    StartedApplication(const StartedApplication&) = delete;
    StartedApplication& operator=(const StartedApplication&) = delete;

    bool isRunning() const { return started && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD id() const { return process.dwProcessId; }

    // The exit code once it has ended within `milliseconds`; -1 when it is still running.
    long waitForExit(int milliseconds) const
    {
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return static_cast<long>(code);
    }

    bool started = false;

private:
    PROCESS_INFORMATION process{};
};

class WindowsApplication : public ::testing::TestWithParam<Product>
{
protected:
    const Product& product = GetParam();
};

TEST_P(WindowsApplication, OpensItsWindowAndQuitsWhenClosed)
{
    const StartedApplication application(applicationOf(product));
    ASSERT_TRUE(application.started) << "cannot start " << applicationOf(product) << "; error " << GetLastError();

    const auto title = juce::String(product.name).toWideCharPointer();
    HWND window = nullptr;
    for (int waited = 0; window == nullptr && waited < windowWaitMilliseconds && application.isRunning();
         waited += pollMilliseconds)
    {
        Sleep(pollMilliseconds);
        window = topLevelWindowOf(application.id(), title);
    }
    ASSERT_NE(window, nullptr) << product.name << " opened no window"
                               << (application.isRunning() ? "" : "; it has ended");
    Sleep(paintMilliseconds);

    const auto picture = captureWindow(window);
    ASSERT_TRUE(picture.isValid());
    EXPECT_TRUE(savePicture(picture, juce::String(product.shortName) + "-application"));
    EXPECT_GE(picture.getWidth(), smallestWindowSide);
    EXPECT_GE(picture.getHeight(), smallestWindowSide);
    EXPECT_GE(drawnFraction(picture), leastDrawnFraction) << "the application's window looks blank";

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(application.waitForExit(exitWaitMilliseconds), 0) << product.name << " did not quit cleanly";
}

INSTANTIATE_TEST_SUITE_P(Products, WindowsApplication, ::testing::ValuesIn(products),
                         [](const auto& instance) { return productTestName(instance.param); });

} // namespace
} // namespace tonedial::windows::testing
