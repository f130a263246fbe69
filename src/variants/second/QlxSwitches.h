#pragma once
// QLX's two amp switches. ModeSwitch is a push button that steps "mode" through its four choices and
// shows the current one as one lit segment of four (all dark while the power is off). PedalSwitch is
// the push-on push-off pedal ("Channel", tied by the editor's button attachment) with its lamp, which
// is dark while the power is off. Both repaint on any change of their parameters or of the power,
// whoever made it, and take clicks only on their button's face: elsewhere in their rectangle a click
// reaches what lies below. Message thread only; parameter changes from other threads arrive through
// ParameterListener's flags.
#include "core/parameters/ToggleParameter.h"
#include "editor/face/SkinWidgets.h"
#include "ui/widgets/ParameterListener.h"

#include <array>

namespace second
{
class ModeSwitch : public ImageToggleButton
{
public:
    static constexpr int releaseDelayMs = 50; // the pressed picture stays this long after the release

    ModeSwitch(const tonedial::ProductInfo& product, tonedial::ToggleParameter& power,
               juce::AudioParameterChoice& mode);

    // The picture shown: 2 k + pressed, k = 1 to 4 for the lit segment of the current mode, 0 for all dark.
    int pictureIndex() const;
    bool isPressed() const noexcept { return pressed; }
    // The button's face in the switch's coordinates, where it takes clicks.
    juce::Rectangle<float> clickArea() const;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    bool hitTest(int x, int y) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent&) override {}

protected:
    // The keyboard's press (return) steps the mode as a click does.
    void clicked() override;

private:
    // With the power on: the next mode, wrapping from 4 to 1, as one gesture for the host.
    void stepMode();

    std::array<skin::SkinPicture, 10> pictures; // out 0, in 0, out 1, in 1, ... out 4, in 4
    tonedial::ToggleParameter& power;
    juce::AudioParameterChoice& mode;
    ParameterListener modeListener, powerListener;
    bool pressed = false;
};

class PedalSwitch : public ImageToggleButton
{
public:
    PedalSwitch(const tonedial::ProductInfo& product, tonedial::ToggleParameter& power);

    // 0: pedal off; 1: on with its lamp lit; 2: on with the power off, the lamp dark.
    int pictureIndex() const;
    juce::Rectangle<float> clickArea() const;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    bool hitTest(int x, int y) override;

private:
    std::array<skin::SkinPicture, 3> pictures;
    tonedial::ToggleParameter& power;
    ParameterListener powerListener;
};
} // namespace second
