/*
 * Stacks the notice strip over the processor's editor and lets the window take its size from the
 * two. A timer polls the holder; when the notice appears or goes, the strip calls its parent's
 * resized(), which works out the band again and resizes the content, and the window follows. The
 * editor's size leads: a resize of the editor reaches the content through a component listener,
 * and the content only moves the editor.
 */
#include "standalone/StandaloneMainWindow.h"

namespace
{
constexpr int emptyAmpWidth = 1000, emptyAmpHeight = 716; // the amp face's proportions
constexpr int noticeCheckMs = 500;
constexpr juce::uint32 stripColour = 0xFF8A2A22, stripText = 0xFFF2F2F2, emptyAmpColour = 0xFF1B1B1D;
} // namespace

StandaloneNoticeStrip::StandaloneNoticeStrip(TonedialPluginHolder& pluginHolder) : holder(pluginHolder)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Sets text and visibility before the first tick; there is no parent to lay out yet.
    timerCallback();
    startTimer(noticeCheckMs);
}

juce::String StandaloneNoticeStrip::noticeFor(TonedialPluginHolder& holder)
{
    // A device problem comes before the mute, as only one notice fits.
    const auto problem = holder.getDeviceProblem();
    if (problem.isNotEmpty())
        return problem + "  Click here to open the audio settings.";
    if (holder.isInputMuted())
        return "The input is muted to protect against feedback. Click here to check the audio settings and unmute.";
    return {};
}

void StandaloneNoticeStrip::timerCallback()
{
    const auto now = noticeFor(holder);
    if (now == text)
        return;
    text = now;
    const bool show = text.isNotEmpty();
    if (show != isVisible())
    {
        setVisible(show);
        // The parent's own size has not changed, so JUCE would not lay it out by itself.
        if (auto* parent = getParentComponent())
            parent->resized();
    }
    repaint();
}

void StandaloneNoticeStrip::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(stripColour));
    g.setColour(juce::Colour(stripText));
    g.setFont((float)getHeight() * 0.5f);
    g.drawFittedText(text, getLocalBounds().reduced(10, 0), juce::Justification::centredLeft, 1);
}

// ---------------------------------------------------------------------------------------------------

class StandaloneMainWindow::Content : public juce::Component, private juce::ComponentListener
{
public:
    explicit Content(TonedialPluginHolder& pluginHolder) : holder(pluginHolder), strip(pluginHolder)
    {
        addChildComponent(strip);
        // Settled before fitToAmp(), so that the first size includes the band.
        strip.setVisible(StandaloneNoticeStrip::noticeFor(holder).isNotEmpty());
        strip.onClick = [this] { showSettings(); };

        auto* processor = holder.getProcessor();
        editor.reset(processor != nullptr ? processor->createEditorIfNeeded() : nullptr);
        if (editor != nullptr)
        {
            addAndMakeVisible(*editor);
            editor->addComponentListener(this);
        }
        fitToAmp();
    }

    ~Content() override
    {
        // The editor tells the processor itself that it goes.
        if (editor != nullptr)
            editor->removeComponentListener(this);
    }

    // The editor sets the holder's callback on its first timer tick.
    void showSettings()
    {
        if (holder.onSettingsRequested)
            holder.onSettingsRequested();
    }

    void paint(juce::Graphics& g) override
    {
        if (editor == nullptr)
            g.fillAll(juce::Colour(emptyAmpColour));
    }

    void resized() override
    {
        const int top = stripTop();
        strip.setBounds(0, 0, getWidth(), top);
        if (editor != nullptr)
            editor->setTopLeftPosition(0, top);
        fitToAmp();
    }

private:
    // The strip's band above the amp: the share of the amp's height that the editor itself keeps clear
    // while the input is muted, so that both agree where the amp sits.
    int stripTop() const
    {
        // Measured from the editor's height, not this component's, which already includes the band
        // and would grow with each pass.
        if (!strip.isVisible())
            return 0;
        return StandalonePluginHolder::mutedNoticeHeight(editor != nullptr ? editor->getHeight() : emptyAmpHeight);
    }

    void componentMovedOrResized(juce::Component&, bool, bool wasResized) override
    {
        // Moves are ignored: resized() itself moves the editor when the band comes or goes.
        if (wasResized)
            fitToAmp();
    }

    void fitToAmp()
    {
        // Without an editor or a notice this gives 1000 x 716; a visible strip adds its band to
        // the height. setSize() leads back here through resized(), where the sizes agree and the
        // recursion ends.
        const int top = stripTop();
        const int width = editor != nullptr ? editor->getWidth() : emptyAmpWidth;
        const int height = (editor != nullptr ? editor->getHeight() : emptyAmpHeight) + top;
        if (getWidth() != width || getHeight() != height)
            setSize(width, height);
    }

    TonedialPluginHolder& holder;
    StandaloneNoticeStrip strip;
    // Declared last, so destroyed before the strip.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The base class is initialised before the holder member, so the title is read while the parameter
// still owns the holder.
StandaloneMainWindow::StandaloneMainWindow(std::unique_ptr<TonedialPluginHolder> pluginHolder)
    : juce::DocumentWindow(pluginHolder->getProductName(), juce::Colours::black,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      holder(std::move(pluginHolder))
{
    setUsingNativeTitleBar(true);
    // True makes the window follow later size changes of the content too.
    setContentOwned(new Content(*holder), true);
    centreWithSize(getWidth(), getHeight());
}

StandaloneMainWindow::~StandaloneMainWindow()
{
    // The editor must go while its processor lives; the base class would delete the content only
    // after the holder member is gone.
    clearContentComponent();
}

void StandaloneMainWindow::closeButtonPressed()
{
    // Only asks the message loop to end; the application's shutdown() destroys the window.
    juce::JUCEApplicationBase::quit();
}
