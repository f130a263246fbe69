// Opens a product's editor in a desktop window, the way a host shows it, for a look and for screenshots.
//   editor_viewer [product] [width] [display scale] [popup] [picture.png] [seconds] [setting=value ...]
// product: kelvor (the default), qlx or ostrel. popup: none, menu, about, preferences, gate, tuner,
// cab, cabfiles (with TONEDIAL_VIEWER_IR naming an impulse response), cabmessage (cabfiles with a
// message in front), message, back (Kelvor). Settings, in the parameters' own units: power=0|1,
// gain=0..10, pedal=0|1 (Kelvor's and QLX's pedal, Ostrel's channel), mode=1..4 (QLX), eleven=0|1,
// reverb=0..100, tone=Hz (a plucked string's partials played into the input, for the tuner to hear).
// With a picture name the window's contents are written to it (at device pixels) once the skin's
// resampling has settled.
#include "core/parameters/ParameterIds.h"
#include "variants/first/TonedialEditor.h"
#include "variants/second/TonedialEditor.h"
#include "variants/third/TonedialEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <thread>

namespace
{
void openPopup(TonedialEditorBase& e, const juce::String& popup)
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
    else if (popup == "cabfiles" || popup == "cabmessage")
    {
        e.openCabMenu();
        if (auto* list = e.getCabMenu().irComboBox.getListWindow())
            if (auto* folder = dynamic_cast<juce::Button*>(list->getFolderEntry()))
                folder->triggerClick();
        // A refused file's message over the open list.
        if (popup == "cabmessage")
            e.showMessage("Unable to load external IR: Greyhall 4x12 Closed Dyn57 pos1 000.wav");
    }
    else if (popup == "message")
        e.showMessage("Unable to load external IR: a rather long impulse response name.wav");
    else if (popup == "back")
        if (auto* kelvor = dynamic_cast<first::TonedialEditor*>(&e))
            kelvor->showBackPanel(true);
}

std::unique_ptr<TonedialProcessorBase> makeProcessor(const juce::String& name)
{
    if (name == "qlx")
        return std::make_unique<second::TonedialProcessor>();
    if (name == "ostrel")
        return std::make_unique<third::TonedialProcessor>();
    return std::make_unique<first::TonedialProcessor>();
}

juce::ValueTree* additionalStateOf(TonedialProcessorBase& p)
{
    return &p.getAdditionalState();
}

// Settings before the editor opens, as a restored project would bring them.
void applySetting(TonedialProcessorBase& p, const juce::String& key, float value)
{
    auto& state = p.getParameterState();
    const std::pair<const char*, const juce::ParameterID*> ids[] = {{"power", &tonedial::ids::power},
                                                                    {"gain", &tonedial::ids::ampGain},
                                                                    {"pedal", &tonedial::ids::channel},
                                                                    {"reverb", &tonedial::ids::reverbLevel},
                                                                    {"mode", &tonedial::ids::mode}};
    for (auto [name, id] : ids)
        if (key == name)
            if (auto* parameter = state.getParameter(id->getParamID()))
            {
                const float plain = key == "mode" ? value - 1.0f : value;
                parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
            }
    if (key == "eleven")
        if (auto* tree = additionalStateOf(p))
            tree->setProperty("goToElevenButtonState", value > 0.5f, nullptr);
}

// Plays a steady tone with a few partials into the processor at about the pace of a 48 kHz device.
class TonePlayer
{
public:
    TonePlayer(juce::AudioProcessor& p, double hz) : processor(p), frequency(hz), thread([this] { run(); }) {}
    ~TonePlayer()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        constexpr int block = 256;
        constexpr double rate = 48000.0;
        juce::AudioBuffer<float> buffer(2, block);
        juce::MidiBuffer midi;
        double phase = 0.0;
        while (running)
        {
            for (int i = 0; i < block; ++i, phase += frequency / rate)
            {
                const double w = juce::MathConstants<double>::twoPi * phase;
                const auto sample =
                    static_cast<float>(0.3 * std::sin(w) + 0.15 * std::sin(2 * w) + 0.08 * std::sin(3 * w));
                buffer.setSample(0, i, sample);
                buffer.setSample(1, i, sample);
            }
            processor.processBlock(buffer, midi);
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(1.0e6 * block / rate)));
        }
    }

    juce::AudioProcessor& processor;
    double frequency;
    std::atomic<bool> running{true};
    std::thread thread;
};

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
        auto args = juce::StringArray::fromTokens(commandLine, true);
        juce::String productName = "kelvor";
        if (args.size() > 0 && juce::StringArray{"kelvor", "qlx", "ostrel"}.contains(args[0]))
            productName = args[0], args.remove(0);
        juce::StringArray settings;
        for (int i = args.size(); --i >= 0;)
            if (args[i].containsChar('='))
                settings.insert(0, args[i]), args.remove(i);
        const int width = args.size() > 0 ? args[0].getIntValue() : 891;
        const float scale = args.size() > 1 ? args[1].getFloatValue() : 1.0f;
        const auto popup = args.size() > 2 ? args[2] : juce::String("none");
        const auto picture = args.size() > 3 ? args[3] : juce::String();
        const int seconds = args.size() > 4 ? args[4].getIntValue() : 3;
        juce::Desktop::getInstance().setGlobalScaleFactor(scale);

        processor = makeProcessor(productName);
        processor->setUiWidth(width);
        processor->prepareToPlay(48000.0, 256);
        // A custom impulse response for the cab menu's pictures: TONEDIAL_VIEWER_IR names its file.
        if (const auto* ir = std::getenv("TONEDIAL_VIEWER_IR"))
            processor->setCustomIRPath(juce::String(juce::CharPointer_UTF8(ir)));
        for (const auto& s : settings)
        {
            const auto key = s.upToFirstOccurrenceOf("=", false, false);
            const float value = s.fromFirstOccurrenceOf("=", false, false).getFloatValue();
            if (key == "tone")
                tone = std::make_unique<TonePlayer>(*processor, value);
            else
                applySetting(*processor, key, value);
        }
        window = std::make_unique<juce::DocumentWindow>(processor->getName(), juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(false);
        window->setTitleBarHeight(0);
        auto* editor = dynamic_cast<TonedialEditorBase*>(processor->createEditor());
        window->setContentOwned(editor, true);
        std::fprintf(stderr, "%s editor %d x %d\n", productName.toRawUTF8(), editor->getWidth(), editor->getHeight());
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);
        // The pointer away from the face, so that no hover picture or tip shows in a screenshot.
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            juce::Desktop::setMousePosition(display->totalArea.getBottomRight() - juce::Point<int>(1, 1));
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
        tone.reset();
        window.reset();
        processor.reset();
    }

private:
    std::unique_ptr<TonedialProcessorBase> processor;
    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<TonePlayer> tone;
};
} // namespace

START_JUCE_APPLICATION(Viewer)
