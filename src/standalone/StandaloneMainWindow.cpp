#include "standalone/StandaloneMainWindow.h"

#include "processor/TarnwellProcessorBase.h"

namespace
{
constexpr int stripHeight = 28;
constexpr int emptyAmpWidth = 1000, emptyAmpHeight = 716; // the amp face's proportions
constexpr int noticeCheckMs = 500;
constexpr juce::uint32 stripColour = 0xFF8A2A22, stripText = 0xFFF2F2F2, emptyAmpColour = 0xFF1B1B1D;
constexpr float toolbarYRatio = 0.946f;
} // namespace

StandaloneNoticeStrip::StandaloneNoticeStrip(TonedialPluginHolder& pluginHolder) : holder(pluginHolder)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    timerCallback();
    startTimer(noticeCheckMs);
}

juce::String StandaloneNoticeStrip::noticeFor(TonedialPluginHolder& holder)
{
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

StandaloneToolLayer::StandaloneToolLayer(const tonedial::ProductInfo& product, TarnwellProcessorBase& processor,
                                         TonedialPluginHolder& pluginHolder, bool paintsEmpty)
    : holder(pluginHolder),
      paintsEmptyAmp(paintsEmpty),
      recorder(product, &processor.getRecorder()),
      metronome(product, &processor.getMetronome()),
      settingsWindow(product, true, true)
{
    addChildComponent(veil);
    veil.setRounded(false);
    recorder.addTo(*this);
    metronome.addTo(*this);
    addChildComponent(settingsWindow);

    recorder.onSavePopupOpened = [this] { setPopupOpen(saveRecordingBit, true); };
    recorder.onSavePopupClosed = [this] { setPopupOpen(saveRecordingBit, false); };
    metronome.onPopupOpened = [this] { setPopupOpen(metronomeBit, true); };
    metronome.onPopupClosed = [this] { setPopupOpen(metronomeBit, false); };
    settingsWindow.onOpen = [this] { setPopupOpen(settingsBit, true); };
    settingsWindow.onClose = [this] { setPopupOpen(settingsBit, false); };
    // A click beside the popups closes them, but never the recorder's: a take ends in a save or a discard.
    veil.onClick = [this]
    {
        if (settingsWindow.isVisible())
        {
            settingsWindow.setVisible(false);
            settingsWindow.onClose();
        }
        metronome.closePopups();
    };

    auto* processorBase = &processor;
    settingsWindow.rebuildAudioDeviceSelector(holder, processorBase->getTotalNumInputChannels(),
                                              processorBase->getTotalNumOutputChannels());
    setWantsKeyboardFocus(true);
    // Only the layer's own controls take the mouse; the editor below gets every other click.
    setInterceptsMouseClicks(paintsEmptyAmp, true);
}

void StandaloneToolLayer::setPopupOpen(int bit, bool open)
{
    openPopupMask = open ? (openPopupMask | bit) : (openPopupMask & ~bit);
    if (open)
    {
        veil.setBoundsFloat(0, 0, (float)getWidth(), (float)getHeight());
        veil.setVisible(true);
        veil.toFront(false);
        for (juce::Component* popup :
             {static_cast<juce::Component*>(&recorder.recordingPopup),
              static_cast<juce::Component*>(&recorder.confirmDeletePopup),
              static_cast<juce::Component*>(&metronome.popup), static_cast<juce::Component*>(&metronome.trainerPopup),
              static_cast<juce::Component*>(&settingsWindow)})
            if (popup->isVisible())
                popup->toFront(false);
    }
    else if (openPopupMask == 0)
    {
        veil.setVisible(false);
        grabKeyboardFocus();
    }
}

void StandaloneToolLayer::showSettingsWindow()
{
    settingsWindow.setVisible(true);
    settingsWindow.onOpen();
    settingsWindow.toFront(true);
    resized();
}

void StandaloneToolLayer::paint(juce::Graphics& g)
{
    if (paintsEmptyAmp)
        g.fillAll(juce::Colour(emptyAmpColour));
    else
    {
        g.setColour(juce::Colour(emptyAmpColour));
        g.fillRect(getLocalBounds().removeFromBottom(toolRowHeight));
    }
}

void StandaloneToolLayer::resized()
{
    const float W = (float)getWidth(), H = (float)getHeight();
    // Buttons take the sizes they have on an amp face of this width; the row is the face's own or, over
    // an editor, the band below it.
    const float faceHeight = paintsEmptyAmp ? H : W * emptyAmpHeight / (float)emptyAmpWidth;
    const float toolbarY = paintsEmptyAmp ? H * toolbarYRatio : H - toolRowHeight / 2.0f;
    veil.setBoundsFloat(0, 0, W, H);
    recorder.placeButtons(W, faceHeight, toolbarY);
    recorder.placePopups(W, H);
    metronome.placeButton(W, faceHeight, toolbarY);
    metronome.placePopups(W, H);
    settingsWindow.setBoundsFloat(TWTabbedSettingsWindow::boundsInEditor(W, H));
}

// ---------------------------------------------------------------------------------------------------

class StandaloneMainWindow::Content : public juce::Component, private juce::ComponentListener
{
public:
    explicit Content(TonedialPluginHolder& pluginHolder) : holder(pluginHolder), strip(pluginHolder)
    {
        addChildComponent(strip);
        strip.setVisible(StandaloneNoticeStrip::noticeFor(holder).isNotEmpty());
        strip.onClick = [this] { showSettings(); };

        auto* processor = holder.getProcessor();
        editor.reset(processor != nullptr ? processor->createEditorIfNeeded() : nullptr);
        if (editor != nullptr)
        {
            addAndMakeVisible(*editor);
            editor->addComponentListener(this);
        }
        // An editor that places the recorder itself offers all the practice tools.
        const bool editorHasTools =
            editor != nullptr && findNamed(*editor, getSharedTWComponentNames()->startRecording.name) != nullptr;
        if (auto* base = dynamic_cast<TarnwellProcessorBase*>(processor); base != nullptr && !editorHasTools)
        {
            toolLayer = std::make_unique<StandaloneToolLayer>(base->getProduct(), *base, holder, editor == nullptr);
            addAndMakeVisible(*toolLayer);
        }
        fitToAmp();
    }

    ~Content() override
    {
        // The editor tells the processor itself that it goes.
        if (editor != nullptr)
            editor->removeComponentListener(this);
    }

    void showSettings()
    {
        if (holder.onSettingsRequested)
            holder.onSettingsRequested();
        else if (toolLayer != nullptr)
            toolLayer->showSettingsWindow();
    }

    void resized() override
    {
        const int top = strip.isVisible() ? stripHeight : 0;
        strip.setBounds(0, 0, getWidth(), stripHeight);
        if (editor != nullptr)
            editor->setTopLeftPosition(0, top);
        if (toolLayer != nullptr)
            toolLayer->setBounds(0, top, getWidth(), getHeight() - top);
        fitToAmp();
    }

private:
    void componentMovedOrResized(juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            fitToAmp();
    }

    void fitToAmp()
    {
        const int top = strip.isVisible() ? stripHeight : 0;
        const int width = editor != nullptr ? editor->getWidth() : emptyAmpWidth;
        const int toolRow = editor != nullptr && toolLayer != nullptr ? StandaloneToolLayer::toolRowHeight : 0;
        const int height = (editor != nullptr ? editor->getHeight() : emptyAmpHeight) + toolRow + top;
        if (getWidth() != width || getHeight() != height)
            setSize(width, height);
    }

    static juce::Component* findNamed(juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;
            if (auto* found = findNamed(*child, name))
                return found;
        }
        return nullptr;
    }

    TonedialPluginHolder& holder;
    StandaloneNoticeStrip strip;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<StandaloneToolLayer> toolLayer;
};

StandaloneMainWindow::StandaloneMainWindow(std::unique_ptr<TonedialPluginHolder> pluginHolder)
    : juce::DocumentWindow(pluginHolder->getProductName(), juce::Colours::black,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      holder(std::move(pluginHolder))
{
    setUsingNativeTitleBar(true);
    setContentOwned(new Content(*holder), true);
    centreWithSize(getWidth(), getHeight());
}

StandaloneMainWindow::~StandaloneMainWindow()
{
    clearContentComponent();
}

void StandaloneMainWindow::closeButtonPressed()
{
    juce::JUCEApplicationBase::quit();
}
