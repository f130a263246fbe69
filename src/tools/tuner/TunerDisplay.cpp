/*
 * Shows a tuner: a note picture, 21 diodes that act as the needle, a mute button and a slider for
 * the reference pitch. setPitch turns a frequency into note, needle and fraction, which the
 * painting then reads; calls without a pitch are counted, and the display clears after enough of
 * them in a row. Changes made by the user on the slider, its arrows or the typed number are
 * reported through onReferencePitchChanged, while setReferencePitch changes the value silently.
 * resized turns fractions of the component's size into the rectangles of background and diodes.
 */
#include "tools/tuner/TunerDisplay.h"

#include "ui/style/AssetLoaders.h"
#include "ui/style/TWComponentNames.h"
#include "ui/style/TWFonts.h"

namespace
{
constexpr int diodeFrames = 4;
constexpr float inTuneTolerance = 0.15f; // in diodes: 0.75 cent

// Diode placement as fractions of the inner face: left, top, width, height.
constexpr float diodeTable[21][4] = {
    {0.093f, 0.614f, 0.043f, 0.114f}, {0.129f, 0.58f, 0.046f, 0.107f},  {0.168f, 0.55f, 0.047f, 0.105f},
    {0.207f, 0.526f, 0.047f, 0.101f}, {0.246f, 0.507f, 0.046f, 0.098f}, {0.285f, 0.489f, 0.046f, 0.097f},
    {0.324f, 0.477f, 0.046f, 0.094f}, {0.364f, 0.468f, 0.044f, 0.091f}, {0.403f, 0.462f, 0.045f, 0.088f},
    {0.442f, 0.459f, 0.045f, 0.086f}, {0.481f, 0.459f, 0.044f, 0.083f}, {0.52f, 0.459f, 0.045f, 0.086f},
    {0.559f, 0.462f, 0.044f, 0.088f}, {0.598f, 0.468f, 0.045f, 0.091f}, {0.637f, 0.477f, 0.045f, 0.094f},
    {0.675f, 0.489f, 0.046f, 0.097f}, {0.714f, 0.507f, 0.046f, 0.098f}, {0.753f, 0.526f, 0.045f, 0.101f},
    {0.791f, 0.55f, 0.046f, 0.105f},  {0.83f, 0.58f, 0.046f, 0.107f},   {0.87f, 0.611f, 0.043f, 0.114f}};

// noteIndex selects from this table and from tuner::noteNames alike, so both have to keep the same
// order.
constexpr const char* noteAssets[12] = {"E_png",      "F_png", "Fsharp_png", "G_png",      "Gsharp_png", "A_png",
                                        "Asharp_png", "B_png", "C_png",      "Csharp_png", "D_png",      "Dsharp_png"};

// The diode strips carry their frame size in their names ("Led_n3_104x61px_png"): found by prefix.
juce::Image diodeStrip(const tonedial::ProductInfo& product, int offset)
{
    // Offset -3 searches for "Led_n3_" and 0 for "Led_0_". The closing underscore keeps offset 1
    // from matching the strip of offset 10.
    const juce::String prefix = "Led_" + (offset < 0 ? "n" + juce::String(-offset) : juce::String(offset)) + "_";
    const auto& catalogue = product.assets;
    for (int i = 0; i < catalogue.namedResourceListSize; ++i)
        if (juce::String(catalogue.namedResourceList[i]).startsWith(prefix))
            return getAssetImage(product, catalogue.namedResourceList[i]);
    return {};
}

juce::Image half(const juce::Image& strip, int which)
{
    if (!strip.isValid())
        return {};
    // The off picture is the upper half and the on picture the lower. An odd last row is left out:
    // 77 rows give two halves of 38.
    const int h = strip.getHeight() / 2;
    return strip.getClippedImage({0, which * h, strip.getWidth(), h});
}

// The value, its editor's text and its editor's highlighted text share one colour.
const juce::Colour tunerText(178, 166, 145);

const ComponentTexts muteTexts{"Mute", "Mutes audio", "Mutes the audio while tuning the instrument"};
const ComponentTexts pitchTexts{"Tuner Pitch", "Tuner Pitch value", "Set referefence pitch for the tuner."};
} // namespace

TunerMuteButton::TunerMuteButton(const juce::Image& strip) : offImage(half(strip, 0)), onImage(half(strip, 1))
{
    // The button flips its own state before onClick runs, so the handler set in TunerComponent
    // reads the new state.
    setClickingTogglesState(true);
}

void TunerMuteButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto& image = getToggleState() ? onImage : offImage;
    if (image.isValid())
        g.drawImage(image, getFloatBounds(), juce::RectanglePlacement::stretchToFit);
}

TunerComponent::TunerComponent(const tonedial::ProductInfo& product)
    : FloatPrecisionComponent("TunerComponent"),
      muteButton(getAssetImage(product, "Mute_button_198x77px_png")),
      referenceSlider(makeEmbeddedFont(product, "tuner_digital_font_ttf"))
{
    setLookAndFeel(&look);
    backgroundImage = getAssetImage(product, "tuner_bg_jpg");
    inTuneImage = getAssetImage(product, "Arrow_red_56x64_png");
    for (size_t i = 0; i < noteImages.size(); ++i)
        noteImages[i] = getAssetImage(product, noteAssets[i]);
    // Strips run from the lowest offset to the highest; the middle diode, offset 0, has index
    // tuner::needleRange.
    for (int i = 0; i < 21; ++i)
        diodeStrips[(size_t)i] = diodeStrip(product, i - tuner::needleRange);

    auto& up = referenceSlider.upButton;
    auto& down = referenceSlider.downButton;
    up.normalImage = getAssetImage(product, "finetune_up_normal_png");
    up.hoverImage = getAssetImage(product, "finetune_up_hover_png");
    up.pressedImage = getAssetImage(product, "finetune_up_down_png");
    down.normalImage = getAssetImage(product, "finetune_down_normal_png");
    down.hoverImage = getAssetImage(product, "finetune_down_hover_png");
    down.pressedImage = getAssetImage(product, "finetune_down_down_png");
    // The synchronous notification sends an arrow click through onValueChange, just like a drag.
    // The slider's range stops the value at either end.
    up.onClick = [this] { referenceSlider.setValue(referenceSlider.getValue() + 1.0, juce::sendNotificationSync); };
    down.onClick = [this] { referenceSlider.setValue(referenceSlider.getValue() - 1.0, juce::sendNotificationSync); };

    muteTexts.applyTo(muteButton);
    pitchTexts.applyTo(referenceSlider);
    addAndMakeVisible(muteButton);
    addAndMakeVisible(referenceSlider);
    referenceSlider.setSliderSnapsToMousePosition(false);
    // The range comes before the value: a new slider covers 0 to 10 and would clamp the reference
    // pitch to that.
    referenceSlider.setRange(lowestReference, highestReference, 1.0);
    referenceSlider.setValue(referencePitch, juce::dontSendNotification);
    auto& label = referenceSlider.valueLabel;
    label.setColour(juce::Label::textColourId, tunerText);
    // The number is part of the slider: a drag on it moves the pitch, a double-click on it reaches the
    // slider, which opens the number's editor below. The editor itself, a child of the label, still
    // takes its clicks.
    label.setEditable(false, false);
    label.setInterceptsMouseClicks(false, true);
    label.addListener(this);
    referenceSlider.onDoubleClick = [this] { editReferencePitch(); };
    referenceSlider.onValueChange = [this]
    {
        showValueText();
        // The member is updated before the callback, so code that reads it from there gets the new
        // pitch.
        referencePitch = static_cast<float>(referenceSlider.getValue());
        onReferencePitchChanged(referencePitch);
    };
    muteButton.onClick = [this] { onMuteChanged(muteButton.getToggleState()); };
    // The value was set above without a notification, so the first text has to be written here.
    showValueText();
}

void TunerComponent::editReferencePitch()
{
    auto& label = referenceSlider.valueLabel;
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    if (editor == nullptr)
        return;
    editor->setName("pitchValueEditor");
    // Only three digits are accepted, which is why the " Hz" is cut from the text below: "440 Hz"
    // is edited as "440".
    editor->setInputRestrictions(3, "0123456789");
    editor->setColour(juce::TextEditor::highlightColourId, tunerText.withAlpha(0.1f));
    editor->setColour(juce::TextEditor::textColourId, tunerText);
    editor->setColour(juce::TextEditor::highlightedTextColourId, tunerText);
    editor->repaint();
    // Without a change message: the label would take one, arriving while the editor has no focus yet,
    // as the end of the edit, and the editor's own echo of it could undo the first keys typed.
    editor->setText(label.getText().upToFirstOccurrenceOf(" ", false, false), false);
    // With everything selected, the first key typed replaces the old number.
    editor->selectAll();
}

TunerComponent::~TunerComponent()
{
    referenceSlider.valueLabel.removeListener(this);
    // The component must let go of look before that object is destroyed.
    setLookAndFeel(nullptr);
}

void TunerComponent::showValueText()
{
    // No notification is sent, because it would come back through labelTextChanged and set the
    // slider again.
    referenceSlider.valueLabel.setText(juce::String(juce::roundToInt(referenceSlider.getValue())) + " Hz",
                                       juce::dontSendNotification);
}

void TunerComponent::labelTextChanged(juce::Label* label)
{
    // Text without digits reads as 0 and is then limited to the range like any other number.
    const int typed = label->getText().upToFirstOccurrenceOf(" ", false, false).getIntValue();
    const int clamped = juce::jlimit(static_cast<int>(lowestReference), static_cast<int>(highestReference), typed);
    referenceSlider.setValue(clamped, juce::sendNotificationSync);
    // Needed when the slider already holds this value: it then reports no change, and the label
    // would keep the bare "440" without its unit.
    showValueText();
}

void TunerComponent::setReferencePitch(float hz)
{
    referenceSlider.setValue(juce::jlimit(lowestReference, highestReference, hz), juce::dontSendNotification);
    // The value is read back because the slider rounds to whole hertz: 440.4 is kept as 440.
    referencePitch = static_cast<float>(referenceSlider.getValue());
    showValueText();
}

void TunerComponent::setPitch(float frequency)
{
    // PitchDetector::noPitch is -1 and so ends up here.
    if (frequency <= 0.0f)
    {
        countSilentTick();
        return;
    }
    noPitchShown = false;
    noPitchTicks = 0;
    const auto reading = tuner::readPitch(frequency, referencePitch);
    semitoneFraction = reading.semitoneFraction;
    // A frequency without a note leaves the previous note and needle in place and asks for no
    // repaint, though it has already ended the run of silent ticks.
    if (reading.noteIndex < 0)
        return;
    noteIndex = reading.noteIndex;
    currentNote = tuner::noteNames[(size_t)noteIndex];
    needle = reading.needle;
    repaint();
}

void TunerComponent::countSilentTick()
{
    if (noPitchShown)
        return;
    // The last reading is held through short gaps: the display clears on the tick that brings the
    // count to silentTicksToClear, and a pitch before that starts the count again.
    if (++noPitchTicks < silentTicksToClear)
        return;
    noPitchTicks = 0;
    noPitchShown = true;
    currentNote = "-";
    repaint();
}

bool TunerComponent::isInTune() const
{
    // The needle alone is too coarse, since it moves in whole diodes; the fraction narrows it
    // down. By the tolerance above, 0.5 cent off still lights the arrow and 1 cent does not.
    return !noPitchShown && needle == 0 && currentNote != "-" &&
           std::abs(semitoneFraction * tuner::diodesPerSemitone) <= inTuneTolerance;
}

void TunerComponent::resized()
{
    const auto b = getFloatBounds();
    const float W = b.getWidth(), H = b.getHeight();
    const float dw = 0.9776728f * W;
    // The height follows from the picture's own width and not from H, which keeps its proportions:
    // W = 1000 gives about 978 by 266.
    backgroundBounds = {b.getX() + 0.5f * W - 0.5f * dw, b.getY() + 0.083f * H, dw, 0.27228808f * dw};
    // The inset is the same on opposite sides, hence 0.011 and 0.022 of W, 0.037 and 0.074 of H.
    // The diodes are placed within this face, so it must be worked out before them.
    innerBounds = {backgroundBounds.getX() + 0.011f * W, backgroundBounds.getY() + 0.037f * H,
                   backgroundBounds.getWidth() - 0.022f * W, backgroundBounds.getHeight() - 0.074f * H};
    for (size_t i = 0; i < diodeBounds.size(); ++i)
    {
        const auto* d = diodeTable[i];
        diodeBounds[i] = {innerBounds.getX() + innerBounds.getWidth() * d[0],
                          innerBounds.getY() + innerBounds.getHeight() * d[1], innerBounds.getWidth() * d[2],
                          innerBounds.getHeight() * d[3]};
    }
    const float muteH = 0.11f * H, muteW = 2.57f * muteH;
    // The subtraction of muteW fixes the button's right edge, at 0.12475 of W from the component's
    // right.
    muteButton.setBoundsFloat(b.getX() + W - 0.12475f * W - muteW, b.getY() + 0.789f * H, muteW, muteH);
    const float sliderH = 0.078f * H;
    referenceSlider.setBoundsFloat(b.getX() + 0.13f * W, b.getY() + 0.805f * H, 3.8f * sliderH, sliderH);
}

void TunerComponent::paint(juce::Graphics& g)
{
    if (!backgroundImage.isValid())
        return;
    // Drawn far below its size, the picture's scale and flat and sharp signs would alias into noise.
    constexpr float shrinkWorthResampling = 1.5f;
    // Sizes are compared in physical pixels, so a dense screen counts with its real resolution.
    const float pixels = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt(backgroundBounds.getWidth() * pixels);
    const int height = juce::roundToInt(backgroundBounds.getHeight() * pixels);
    // A picture 1200 pixels wide is drawn directly at 900, as 1200 is below 1350, and resampled at
    // 700, where the limit is 1050. Without a resampling function it is drawn directly at any
    // size.
    if (!resampleForDrawing || (float)backgroundImage.getWidth() < shrinkWorthResampling * (float)width)
    {
        g.drawImage(backgroundImage, backgroundBounds, juce::RectanglePlacement::stretchToFit);
        return;
    }
    // The shrunk copy is kept between paints and made again when its size in pixels changes,
    // through a resize or another screen scale.
    if (shrunkBackground.getWidth() != width || shrunkBackground.getHeight() != height)
        shrunkBackground = resampleForDrawing(backgroundImage, width, height);
    g.drawImage(shrunkBackground, backgroundBounds, juce::RectanglePlacement::stretchToFit);
}

void TunerComponent::drawDiode(juce::Graphics& g, int index, float intensity) const
{
    const auto& strip = diodeStrips[(size_t)index];
    if (!strip.isValid())
        return;
    const int frameH = strip.getHeight() / diodeFrames;
    // Brightness reaches the last frame at half intensity already. An intensity of 0.25 gives v =
    // 1.5, so frames 1 and 2 are drawn at half opacity each.
    const float v = std::min(static_cast<float>(diodeFrames - 1), 6.0f * intensity);
    const int k = static_cast<int>(std::floor(v));
    const float t = v - static_cast<float>(k);
    auto frame = [&](int f, float opacity)
    {
        // The saved state restores the opacity, which would otherwise carry over to whatever is
        // drawn next.
        juce::Graphics::ScopedSaveState save(g);
        g.setOpacity(opacity);
        g.drawImage(strip.getClippedImage({0, f * frameH, strip.getWidth(), frameH}), diodeBounds[(size_t)index],
                    juce::RectanglePlacement::stretchToFit);
    };
    frame(k, 1.0f - t);
    // On the last frame t is 0 and there is no further frame to blend in.
    if (k + 1 < diodeFrames)
        frame(k + 1, t);
}

void TunerComponent::paintOverChildren(juce::Graphics& g)
{
    const auto b = getFloatBounds();
    const float W = b.getWidth(), H = b.getHeight();
    if (isInTune() && inTuneImage.isValid())
    {
        const float w = 0.024f * W;
        g.drawImage(inTuneImage, {b.getX() + 0.5f * W - 0.5f * w, b.getY() + 0.5872f * H, w, 1.143f * w},
                    juce::RectanglePlacement::stretchToFit);
    }
    // A cleared note stays cleared: a pitch below the lowest note leaves the last index as it was.
    if (!noPitchShown && currentNote != "-" && noteIndex >= 0 && noteImages[(size_t)noteIndex].isValid())
    {
        const float h = 0.155f * H, w = 1.481f * h;
        // The offset is 0.3 of the width and not half, so the picture sits to the right of the
        // centre line.
        g.drawImage(noteImages[(size_t)noteIndex],
                    {b.getX() + 0.5f * W - 0.3f * w, b.getY() + 0.755f * H - 0.5f * h, w, h},
                    juce::RectanglePlacement::stretchToFit);
    }
    if (noPitchShown)
    {
        // A cleared display shows the whole row at its lowest frame; needle and semitoneFraction
        // still hold old values and are not used.
        for (int i = 0; i < 21; ++i)
            drawDiode(g, i, 0.0f);
        return;
    }
    const int c = needle + tuner::needleRange;
    // The distance from the needle's diode is shared with the neighbour on that side. A reading of
    // 3.3 diodes with needle 3 gives d = 0.3: the diode at 3 gets intensity 0.7 and the one at 4
    // gets 0.3.
    const float d = semitoneFraction * tuner::diodesPerSemitone - static_cast<float>(needle);
    const float a = std::abs(d);
    const int neighbour = d > 0.0f ? c + 1 : c - 1;
    for (int i = 0; i < 21; ++i)
        if (i != c && i != neighbour)
            drawDiode(g, i, 0.0f);
    // At either end of the row the neighbour can fall outside the table: c = 20 with a positive d
    // would ask for diode 21.
    if (neighbour >= 0 && neighbour <= 20)
        drawDiode(g, neighbour, a);
    drawDiode(g, c, 1.0f - a);
}

// The base class receives the component, and tuner is a typed reference to that same object. Bases
// are initialised before members, so getContent can be called here.
TunerPopupWindow::TunerPopupWindow(const tonedial::ProductInfo& info)
    : PopupWrapper(info, std::make_unique<TunerComponent>(info)), tuner(static_cast<TunerComponent&>(getContent()))
{
    setName("TunerPopup");
    setPlacement({contentHeight, quitSize, quitOffsetX, quitOffsetY, false});
}

void TunerPopupWindow::placePopup()
{
    const auto b = getFloatBounds();
    const float side = b.getWidth() * quitSize;
    // The offset would put half of the close button beyond the popup's right edge, where no click
    // reaches it: it keeps its size and height and moves in just far enough to be clickable whole.
    const float x = std::min(b.getRight() + side * quitOffsetX, b.getRight() - side);
    // Offsets count in button sides, not pixels. With a right edge at 400, a side of 20 and an
    // offset of -0.5, x would be 390 and is held at 380.
    getQuitButton().setBoundsFloat(x, b.getY() + side * quitOffsetY, side, side);
}
