#pragma once
// QLX's editor: the later amp face with QLX's skin. The power button's light fades in with its
// reflection on the panel (and goes at once with the power), the mode switch steps through the four
// modes, the pedal switch engages the overdrive in front; the reverb knob and the hidden 11 are the
// parts it shares with Ostrel. Message thread only.
#include "variants/common/ReverbSectionEditor.h"
#include "variants/second/QlxSwitches.h"
#include "variants/second/TonedialProcessor.h"

namespace second
{
class TonedialEditor : public ReverbSectionEditor
{
public:
    explicit TonedialEditor(TonedialProcessor& processor);
    ~TonedialEditor() override;

    static Config makeConfig(TonedialProcessor& processor);

    ModeSwitch& getModeSwitch() noexcept { return static_cast<ModeSwitch&>(*fxSwitch); }
    PedalSwitch& getPedalSwitch() noexcept { return static_cast<PedalSwitch&>(*channelSwitch); }
    SkinImage& getReflection() noexcept { return reflection; }

    int getControlParameterIndex(juce::Component& component) override;

protected:
    void layoutControls() override;
    float layoutRatioY() const override { return 0.959f * static_cast<float>(getHeight()); }
    float layoutRatioX1() const override { return 0.059f * static_cast<float>(getWidth()); }
    float layoutRatioX2() const override { return 0.31f * static_cast<float>(getWidth()); }
    float getToolbarY() const override { return 0.954f * static_cast<float>(getHeight()); }
    void setBackgroundAlpha(float alpha) override;

private:
    SkinImage reflection;
};
} // namespace second
