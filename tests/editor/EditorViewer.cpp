// Opens Kelvor's editor in a desktop window, the way a host shows it, for a look and for screenshots.
//   editor_viewer [width] [display scale] [popup] [picture.png] [seconds]
// popup: none, menu, about, preferences, gate, tuner, cab, message, back. With a picture name the
// window's contents are written to it (at device pixels) once the skin's resampling has settled.
#include "variants/first/TonedialEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void openPopup(first::TonedialEditor& e, const juce::String& popup)
{
    if (popup == "menu")
        e.showMainMenu();
    else if (popup == "about")
        e.openAbout();
    else if (popup == "preferences")
        e.openPreferences();
    else if (popup == "gate")
        e.openGateSettings();
    else if (popup == "tuner")
        e.openTuner();
    else if (popup == "cab")
        e.openCabMenu();
    else if (popup == "message")
        e.showMessage("Unable to load external IR: a rather long impulse response name.wav");
    else if (popup == "back")
        e.showBackPanel(true);
}

class Viewer : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "editor viewer"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override { quit(); }
    void unhandledException(const std::exception*, const juce::String&, int) override {}

    void initialise(const juce::String& commandLine) override
    {
        const auto args = juce::StringArray::fromTokens(commandLine, true);
        const int width = args.size() > 0 ? args[0].getIntValue() : 891;
        const float scale = args.size() > 1 ? args[1].getFloatValue() : 1.0f;
        const auto popup = args.size() > 2 ? args[2] : juce::String("none");
        const auto picture = args.size() > 3 ? args[3] : juce::String();
        const int seconds = args.size() > 4 ? args[4].getIntValue() : 3;
        juce::Desktop::getInstance().setGlobalScaleFactor(scale);

        processor = std::make_unique<first::TonedialProcessor>();
        processor->setUiWidth(width);
        processor->prepareToPlay(48000.0, 256);
        window = std::make_unique<juce::DocumentWindow>("Tonedial Kelvor", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(false);
        window->setTitleBarHeight(0);
        auto* editor = static_cast<first::TonedialEditor*>(processor->createEditor());
        std::fprintf(stderr, "editor %d x %d\n", editor->getWidth(), editor->getHeight());
        window->setContentOwned(editor, true);
        std::fprintf(stderr, "after content %d x %d\n", editor->getWidth(), editor->getHeight());
        for (auto& d : juce::Desktop::getInstance().getDisplays().displays)
            std::fprintf(stderr, "display %s / %s scale %f\n", d.totalArea.toString().toRawUTF8(),
                         d.userArea.toString().toRawUTF8(), d.scale);
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);
        openPopup(*editor, popup);
        juce::Timer::callAfterDelay(seconds * 1000 - 500,
                                    [this, picture, scale]
                                    {
                                        if (picture.isNotEmpty())
                                            if (auto* content = window->getContentComponent())
                                            {
                                                const auto image = content->createComponentSnapshot(
                                                    content->getLocalBounds(), true, scale);
                                                juce::File out(picture);
                                                out.deleteFile();
                                                juce::FileOutputStream stream(out);
                                                juce::PNGImageFormat().writeImageToStream(image, stream);
                                            }
                                    });
        juce::Timer::callAfterDelay(seconds * 1000, [this] { quit(); });
    }

    void shutdown() override
    {
        window.reset();
        processor.reset();
    }

private:
    std::unique_ptr<first::TonedialProcessor> processor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION(Viewer)
