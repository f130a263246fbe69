// tonedial-editor-window BUNDLE [--width W] [--scale S] [--seconds N]
// Opens the bundle's editor in a window of this host, as a host's plug-in window, and runs until the
// window is closed (or for N seconds). --width asks the editor for a width, --scale gives it a host
// scale factor. It prints "window ready" once the editor shows, so a script can start clicking.
// Without audio the plug-in is prepared but not fed.

#include "host/HostedPlugin.h"
#include "host/window/BareDisplay.h"

#include <iostream>

namespace
{

constexpr int settleMs = 300;
constexpr const char* usage = "usage: tonedial-editor-window BUNDLE [--width W] [--scale S] [--seconds N]";

int fail(const juce::String& message)
{
    std::cerr << "tonedial-editor-window: " << message << std::endl;
    return 1;
}

class PluginWindow : public juce::DocumentWindow
{
public:
    PluginWindow(const juce::String& title, juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow(title, juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentNonOwned(&editor, true);
        setResizable(editor.isResizable(), false);
    }

    void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }
};

} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int index = 1; index < argc; ++index)
        arguments.add(juce::CharPointer_UTF8(argv[index]));
    if (arguments.isEmpty())
        return fail(usage);

    int width = 0, seconds = 0;
    float scale = 1.0f;
    for (int index = 1; index < arguments.size(); index += 2)
    {
        const auto& option = arguments[index];
        if (index + 1 >= arguments.size())
            return fail(option + " needs a value; " + usage);
        const auto& value = arguments[index + 1];
        if (option == "--width" && value.containsOnly("0123456789") && value.getIntValue() > 0)
            width = value.getIntValue();
        else if (option == "--scale" && value.containsOnly("0123456789.") && value.getFloatValue() > 0.0f)
            scale = value.getFloatValue();
        else if (option == "--seconds" && value.containsOnly("0123456789"))
            seconds = value.getIntValue();
        else
            return fail("bad option " + option + " " + value + "; " + usage);
    }

    const WindowManagerAtoms atoms;
    if (!atoms.hasDisplay())
        return fail("no X display");
    tonedial::host::HostSession session;
    juce::String error;
    auto plugin =
        session.load(juce::File::getCurrentWorkingDirectory().getChildFile(arguments[0]), 48000.0, 256, error);
    if (plugin == nullptr)
        return fail(error);
    plugin->prepare(48000.0, 256);

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->instance().createEditorIfNeeded());
    if (editor == nullptr)
        return fail(plugin->name() + " has no editor");
    // A display of this scale: the host's windows grow by it and the plug-in draws at it.
    if (scale != 1.0f)
        juce::Desktop::getInstance().setGlobalScaleFactor(scale);

    {
        PluginWindow window(plugin->name(), *editor);
        window.setTopLeftPosition(0, 0);
        window.setVisible(true);
        // The plug-in's view is attached once the window shows; a size asked for before is lost.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(settleMs);
        if (scale != 1.0f)
            editor->setScaleFactor(scale);
        if (width > 0)
            editor->setSize(width, juce::roundToInt(width * editor->getHeight() / (double)editor->getWidth()));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(settleMs);
        std::cout << "window ready " << editor->getWidth() << "x" << editor->getHeight() << std::endl;
        if (seconds > 0)
            juce::Timer::callAfterDelay(seconds * 1000,
                                        [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        juce::MessageManager::getInstance()->runDispatchLoop();
        window.clearContentComponent();
    }
    editor.reset();
    plugin->release();
    return 0;
}
