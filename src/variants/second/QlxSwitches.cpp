/*
 * Draws QLX's two amp switches from pictures decoded once at construction and limits their clicks
 * to the button's face. In both, pictureIndex() derives the picture from the current state at each
 * paint, so a parameter change needs no more than a repaint. ModeSwitch handles the mouse itself
 * and writes its parameter through stepMode(), while PedalSwitch leaves clicks to its base class
 * and reads the toggle state.
 */
#include "variants/second/QlxSwitches.h"

namespace second
{
namespace
{
// The button faces within the sprites, as shares of the switch's rectangle (x, y, width, height).
constexpr float modeFace[] = {0.09f, 0.1f, 0.69f, 0.65f};
constexpr float pedalFace[] = {0.12f, 0.155f, 0.668f, 0.567f};

// Scales with the switch: for a 200 by 100 rectangle at the origin, modeFace gives x 18, y 10,
// width 138 and height 65.
juce::Rectangle<float> faceOf(juce::Rectangle<float> b, const float (&share)[4])
{
    return {b.getX() + share[0] * b.getWidth(), b.getY() + share[1] * b.getHeight(), share[2] * b.getWidth(),
            share[3] * b.getHeight()};
}
} // namespace

ModeSwitch::ModeSwitch(const tonedial::ProductInfo& product, tonedial::ToggleParameter& powerParameter,
                       juce::AudioParameterChoice& modeParameter)
    : ImageToggleButton("Mode", {}, {}),
      power(powerParameter),
      mode(modeParameter),
      modeListener(
          &modeParameter, [this](float) { repaint(); }, true),
      powerListener(
          &powerParameter, [this](float) { repaint(); }, true)
{
    // The choice lives in the mode parameter, so a click must not flip the button's own on/off
    // state as well.
    setClickingTogglesState(false);
    for (int k = 0; k <= 4; ++k)
    {
        const auto out = "Button_Mode_out_" + juce::String(k) + "_png";
        const auto in = "Button_Mode_in_" + juce::String(k) + "_png";
        // Picture k goes to slot 2k when out and 2k + 1 when in, the layout that pictureIndex()
        // computes.
        pictures[(size_t)(2 * k)].setImage(*this, skin::decodeAsset(product, out.toRawUTF8()));
        pictures[(size_t)(2 * k + 1)].setImage(*this, skin::decodeAsset(product, in.toRawUTF8()));
    }
}

int ModeSwitch::pictureIndex() const
{
    // Mode index 2 with the power on gives k = 3, so slot 6, or 7 while pressed. With the power
    // off the slot is 0 or 1, whatever the mode.
    const int k = power.get() ? mode.getIndex() + 1 : 0;
    return 2 * k + (pressed ? 1 : 0);
}

juce::Rectangle<float> ModeSwitch::clickArea() const
{
    return faceOf(getFloatBounds(), modeFace);
}

void ModeSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    pictures[(size_t)pictureIndex()].draw(g, getFloatBounds());
}

bool ModeSwitch::hitTest(int x, int y)
{
    return clickArea().contains(static_cast<float>(x), static_cast<float>(y));
}

// Steps on the press, not on the release. The base's handler is not called, so a mouse click does
// not also arrive at clicked() and step a second time.
void ModeSwitch::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
        return;
    pressed = true;
    stepMode();
    repaint();
}

void ModeSwitch::mouseUp(const juce::MouseEvent&)
{
    // A release whose press was not taken, such as one with Ctrl held, has no pressed picture to
    // end.
    if (!pressed)
        return;
    // A switch closed within the delay is gone when the call comes: the safe pointer is then null.
    juce::Timer::callAfterDelay(releaseDelayMs,
                                [safe = juce::Component::SafePointer<ModeSwitch>(this)]
                                {
                                    if (safe != nullptr)
                                    {
                                        safe->pressed = false;
                                        safe->repaint();
                                    }
                                });
}

void ModeSwitch::clicked()
{
    stepMode();
    repaint();
}

void ModeSwitch::stepMode()
{
    // With the power off the button still moves in and out, but the mode stays as it is.
    if (!power.get())
        return;
    // The last choice wraps to the first: index 3 gives 4 % 4 = 0.
    const int next = (mode.getIndex() + 1) % mode.choices.size();
    // A host that records automation by touch needs the gesture around the change.
    mode.beginChangeGesture();
    // The host's scale is 0 to 1, so index 2 of the four choices is sent as 2/3.
    mode.setValueNotifyingHost(mode.convertTo0to1(static_cast<float>(next)));
    mode.endChangeGesture();
}

PedalSwitch::PedalSwitch(const tonedial::ProductInfo& product, tonedial::ToggleParameter& powerParameter)
    : ImageToggleButton("Pedal", {}, {}),
      power(powerParameter),
      powerListener(
          &powerParameter, [this](float) { repaint(); }, true)
{
    // pictureIndex() returns positions in this list, so the order of the names matters.
    const char* names[] = {"Button_Pedal_off_png", "Button_Pedal_on_png", "Button_Pedal_on_power_off_png"};
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i].setImage(*this, skin::decodeAsset(product, names[i]));
}

int PedalSwitch::pictureIndex() const
{
    // The pedal's off state has a single picture, so the power matters only once it is engaged.
    if (!getToggleState())
        return 0;
    return power.get() ? 1 : 2;
}

juce::Rectangle<float> PedalSwitch::clickArea() const
{
    return faceOf(getFloatBounds(), pedalFace);
}

void PedalSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    pictures[(size_t)pictureIndex()].draw(g, getFloatBounds());
}

bool PedalSwitch::hitTest(int x, int y)
{
    return clickArea().contains(static_cast<float>(x), static_cast<float>(y));
}
} // namespace second
