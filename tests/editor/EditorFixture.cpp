/*
 * Gives each test a stereo processor prepared at 48 kHz with its editor open, and drives the
 * editor's components by calling their mouse handlers directly with hand-built events. Both click
 * and drag build their events through makeEvent, but only click moves the mouse source and passes
 * the press on to the editor. Two free functions serve tests that need an impulse response on disk
 * or a check that a picture isn't flat.
 */
#include "EditorFixture.h"

EditorFixture::EditorFixture()
{
    processor.setPlayConfigDetails(2, 2, 48000.0, 256);
    processor.prepareToPlay(48000.0, 256);
    // The caller owns what createEditor returns, so view takes it over.
    view.reset(static_cast<first::TonedialEditor*>(processor.createEditor()));
}

EditorFixture::~EditorFixture()
{
    // The editor goes first, while the processor it refers to is still alive and prepared.
    view.reset();
    processor.releaseResources();
}

void EditorFixture::pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

namespace
{
juce::MouseEvent makeEvent(juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                           juce::ModifierKeys mods, bool dragged)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // Event and press share one time and a click count of 1, so no handler sees a long press or a
    // double click.
    return juce::MouseEvent(source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now, 1, dragged);
}
} // namespace

// Buttons ask the mouse source whether the pointer is still over them; headless there is no pointer,
// so the source is first moved to the point on the screen that the event names.
void EditorFixture::click(juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    source.setScreenPosition(c.localPointToGlobal(local));
    // Adds the left button to the caller's modifiers, so a shift-click keeps its shift.
    const auto down = mods.withFlags(juce::ModifierKeys::leftButtonModifier);
    c.mouseEnter(makeEvent(c, local, local, mods, false));
    const auto press = makeEvent(c, local, local, down, false);
    c.mouseDown(press);
    // The editor hears every press inside it as a mouse listener, as JUCE's dispatch would tell it.
    for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (dynamic_cast<TonedialEditorBase*>(parent) != nullptr)
            static_cast<juce::Component*>(parent)->mouseDown(press);
    c.mouseUp(makeEvent(c, local, local, mods, false));
}

void EditorFixture::drag(juce::Component& c, juce::Point<float> from, juce::Point<float> to)
{
    const auto down = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    c.mouseDown(makeEvent(c, from, from, down, false));
    // Ten equal steps, the last exactly on `to`: from x = 0 to 50 they land on 5, 10 .. 50. The
    // press point stays `from`, so distances from the drag's start grow with each step.
    for (int step = 1; step <= 10; ++step)
        c.mouseDrag(makeEvent(c, from + (to - from) * (static_cast<float>(step) / 10.0f), from, down, true));
    c.mouseUp(makeEvent(c, to, from, {}, true));
}

juce::File writeImpulseResponse(const juce::File& file, double seconds)
{
    // FileOutputStream appends to an existing file, so an old one must go first.
    file.deleteFile();
    const int length = static_cast<int>(seconds * 48000.0);
    juce::AudioBuffer<float> samples(1, length);
    // Falls to 1/e every 200 samples, with odd samples negative at half height: 1, -0.4975, 0.990.
    for (int i = 0; i < length; ++i)
        samples.setSample(0, i, std::exp(-static_cast<float>(i) / 200.0f) * (i % 2 == 0 ? 1.0f : -0.5f));
    juce::WavAudioFormat wav;
    // The writer owns the stream and closes the file when it is destroyed on return, before the
    // caller can read it.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 48000.0, 1, 24, {}, 0));
    writer->writeFromAudioSampleBuffer(samples, 0, length);
    return file;
}

float brightnessSpread(const juce::Image& picture)
{
    // Starts inverted so the first pixel sets both ends; a picture without pixels gives -1.
    float lo = 1.0f, hi = 0.0f;
    for (int y = 0; y < picture.getHeight(); y += 7)
        for (int x = 0; x < picture.getWidth(); x += 7)
        {
            const float b = picture.getPixelAt(x, y).getBrightness();
            lo = std::min(lo, b), hi = std::max(hi, b);
        }
    return hi - lo;
}
