/*
 * Draws the recorder's blinking dot and flashing folder button, and lays out the popups that name
 * a take or confirm its deletion. The two blinking widgets work alike: a timer tick flips a flag
 * and asks for a repaint, and painting reads the flag. The popups decide nothing themselves; their
 * buttons call std::function members that the owner can replace at any time, since these are
 * looked up at the moment of the click.
 */
#include "tools/recorder/RecorderWidgets.h"

#include <ctime>

RecRedCircleIndicator::RecRedCircleIndicator(const tonedial::ProductInfo& product, const juce::String& name,
                                             const char* assetName)
    : SVGImage(product, name, assetName)
{
    // The dot lies over the record and stop buttons, so clicks must pass through it to reach them.
    setInterceptsMouseClicks(false, false);
}

void RecRedCircleIndicator::setDotVisible(bool visible)
{
    dotVisible = visible;
    repaint();
}

void RecRedCircleIndicator::startBlinking(int hz)
{
    // Starts dark, so the first visible change is immediate. At 2 Hz the dot then flips every 500
    // ms, and one dark and lit cycle takes a second.
    setDotVisible(false);
    startTimerHz(hz);
}

void RecRedCircleIndicator::stopBlinking()
{
    stopTimer();
    setDotVisible(true);
}

void RecRedCircleIndicator::timerCallback()
{
    setDotVisible(!dotVisible);
}

// In the dark phase nothing is drawn, but the component itself stays visible. A picture that did
// not load is skipped too.
void RecRedCircleIndicator::paint(juce::Graphics& g)
{
    if (dotVisible && drawable != nullptr)
        drawable->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Lights the picture at once instead of waiting for the first tick. A call during a running flash
// starts the count again from zero.
void RecordingFolderButton::flash()
{
    constexpr int flashHz = 4;
    blinkOn = true;
    blinkCount = 0;
    repaint();
    startTimerHz(flashHz);
}

// Flips the picture on six ticks, then switches it off on the seventh. Lit at the start, it goes
// off on ticks 1, 3 and 5 and on again on 2, 4 and 6, which makes four flashes in about 1.75 s.
// The limit is even, so the last flip leaves it lit and the final branch has to clear it.
void RecordingFolderButton::timerCallback()
{
    if (blinkCount < blinkLimit)
    {
        blinkOn = !blinkOn;
        ++blinkCount;
    }
    else
    {
        blinkOn = false;
        stopTimer();
        blinkCount = 0;
    }
    repaint();
}

void RecordingFolderButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // A flash shows the same picture as hovering or pressing, so while the mouse is over the
    // button the flash cannot be seen.
    auto* picture = (blinkOn || highlighted || down) ? hoverDrawable.get() : normalDrawable.get();
    if (picture != nullptr)
        picture->drawWithin(g, getFloatBounds(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

// ---------------------------------------------------------------------------------------------------

RecordingPopupWindow::RecordingPopupWindow(const tonedial::ProductInfo& productInfo)
    : TWPopupWindow(productInfo),
      saveButton(productInfo, "Save", TWPopupButton::Style::primary),
      dontSaveButton(productInfo, "Don't save", TWPopupButton::Style::neutral)
{
    componentNames->fileName.applyTo(fileNameEditor);
    componentNames->saveRecording.applyTo(saveButton);
    componentNames->dontSaveRecording.applyTo(dontSaveButton);
    addComponents();
    getQuitButton().setVisible(false);
    // Added last so that it covers the other controls, and hidden until the delete question is
    // shown.
    addChildComponent(getPanelVeil());
}

RecordingPopupWindow::~RecordingPopupWindow()
{
    // The editor only refers to the look-and-feel, which is a member of this popup, so the link is
    // cut before the members are destroyed.
    fileNameEditor.setLookAndFeel(nullptr);
}

void RecordingPopupWindow::addComponents()
{
    titleLabel.setColour(juce::Label::textColourId, popupColours->title);
    addAndMakeVisible(titleLabel);
    errorLabel.setColour(juce::Label::textColourId, popupColours->close);
    addChildComponent(errorLabel);

    saveButton.onClick = [this] { onSave(fileNameEditor.getText()); };
    dontSaveButton.onClick = [this] { onDontSave(); };

    constexpr juce::uint32 placeholderGrey = 0xFF787878;
    fileNameEditor.setLookAndFeel(&textEditorLookAndFeel);
    fileNameEditor.setTextToShowWhenEmpty("File Name", juce::Colour(placeholderGrey));
    // Save is available only while there is a name, including when the text is set by
    // setDefaultFileName.
    fileNameEditor.onTextChange = [this] { saveButton.setEnabled(fileNameEditor.getText().isNotEmpty()); };
    fileNameEditor.onReturnKey = [this] { saveIfNamed(); };

    addAndMakeVisible(saveButton);
    addAndMakeVisible(dontSaveButton);
    addAndMakeVisible(fileNameEditor);
}

// The Return key does not pass through the Save button, so its disabled state cannot stop an empty
// name; the test is repeated here.
void RecordingPopupWindow::saveIfNamed()
{
    if (fileNameEditor.getText().isNotEmpty())
        onSave(fileNameEditor.getText());
}

// Uses the 12-hour clock: in the C locale 14:07 ends as "02-07PM_" and 00:07 as "12-07AM_".
// Seconds are left out, so two takes within the same minute are offered the same name.
juce::String RecordingPopupWindow::defaultFileName(const juce::Time& time)
{
    const std::time_t seconds = (std::time_t)(time.toMilliseconds() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40] = {};
    std::strftime(text, sizeof(text), "%Y_%m_%d_%I-%M%p", &local);
    return "riff_" + juce::String(text) + "_";
}

void RecordingPopupWindow::setDefaultFileName()
{
    setError({});
    // Passing true sends the change message, which lets onTextChange enable Save.
    fileNameEditor.setText(defaultFileName(juce::Time::getCurrentTime()), true);
}

void RecordingPopupWindow::setError(const juce::String& text)
{
    errorLabel.setText(text, juce::dontSendNotification);
    errorLabel.setVisible(text.isNotEmpty());
}

void RecordingPopupWindow::placeComponents()
{
    const auto b = getFloatBounds();
    const float x0 = b.getX(), y0 = b.getY(), W = b.getWidth(), H = b.getHeight(), cx = x0 + W / 2;
    // Buttons are five units wide with a gap of 0.06 of that width, and the name field spans both.
    // With a unit of 20, the field runs from cx - 103 to cx + 103, Save ends at cx - 3 and "Don't
    // save" begins at cx + 3.
    const float bh = getUnit(), bw = 5 * bh;
    titleLabel.setCentredWithFont(cx, y0 + 0.37f * H, 0.8f * W, 0.055f * H, popupFonts->medium);
    fileNameEditor.setBoundsFloat(cx - 1.03f * bw, y0 + 0.55f * H - bh / 2, 2.06f * bw, bh);
    fileNameEditor.applyFontToAllText(popupFonts->medium.withHeight(0.55f * bh));
    saveButton.setBoundsFloat(cx - 1.03f * bw, y0 + 0.675f * H - bh / 2, bw, bh);
    dontSaveButton.setBoundsFloat(cx + 0.03f * bw, y0 + 0.675f * H - bh / 2, bw, bh);
    errorLabel.setCentredWithFont(cx, y0 + 0.80f * H, 0.9f * W, 0.04f * H, popupFonts->medium);
}

// ---------------------------------------------------------------------------------------------------

ConfirmDeleteRecordingPopupWindow::ConfirmDeleteRecordingPopupWindow(const tonedial::ProductInfo& productInfo)
    : TWPopupWindow(productInfo),
      cancelButton(productInfo, "CANCEL", TWPopupButton::Style::neutral),
      confirmButton(productInfo, "YES, DELETE", TWPopupButton::Style::destructive)
{
    setSmallLogo(true);
    componentNames->cancelDelete.applyTo(cancelButton);
    componentNames->confirmDelete.applyTo(confirmButton);
    addComponents();
    getQuitButton().setVisible(false);
}

void ConfirmDeleteRecordingPopupWindow::addComponents()
{
    cancelButton.onClick = [this] { onCancel(); };
    confirmButton.onClick = [this] { onConfirm(); };
    titleLabel.setColour(juce::Label::textColourId, popupColours->title);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(confirmButton);
}

void ConfirmDeleteRecordingPopupWindow::placeComponents()
{
    const auto b = getFloatBounds();
    const float x0 = b.getX(), y0 = b.getY(), W = b.getWidth(), H = b.getHeight(), cx = x0 + W / 2;
    const float bh = getUnit(), bw = 5 * bh;
    // The question keeps clear of the logo on both sides and wraps onto a second line where it must.
    const auto logoBounds = getLogoBounds();
    const float clearance = logoBounds.isEmpty() ? 0.0f : logoBounds.getRight() - x0;
    // The clearance is taken off both sides to keep the text centred. With W = 600 and a logo
    // ending 100 from the left edge, the width is the smaller of 480 and 400, so 400.
    const float textWidth = std::min(0.8f * W, W - 2 * clearance), line = 0.065f * H;
    constexpr float twoLinesWithBorder = 2.4f;
    titleLabel.setFont(popupFonts->medium.withHeight(line));
    // The box has room for two lines and is centred at 0.4 of the height, so the question keeps
    // its middle whether it wraps or not.
    titleLabel.setBoundsFloat(cx - textWidth / 2, y0 + 0.4f * H - twoLinesWithBorder * line / 2, textWidth,
                              twoLinesWithBorder * line);
    confirmButton.setBoundsFloat(cx - 1.03f * bw, y0 + 0.65f * H - bh / 2, bw, bh);
    cancelButton.setBoundsFloat(cx + 0.03f * bw, y0 + 0.65f * H - bh / 2, bw, bh);
}
