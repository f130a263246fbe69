#pragma once
// Ostrel's editor: the later amp face with Ostrel's skin. The power lamp is the glow on the panel,
// fading in after the power comes on and out after it goes; the silver channel switch picks the
// second channel and lights the channel lamp beside the knob while the power is on; the reverb knob
// and the hidden 11 are the parts it shares with QLX. Message thread only.
#include "variants/common/ReverbSectionEditor.h"
#include "variants/third/TonedialProcessor.h"

namespace third
{
class TonedialEditor : public ReverbSectionEditor
{
public:
    explicit TonedialEditor(TonedialProcessor& processor);
    ~TonedialEditor() override;

    static Config makeConfig();

    SkinImage& getPowerGlow() noexcept { return powerGlow; }

protected:
    void layoutControls() override;
    float layoutRatioY() const override { return 0.964f * static_cast<float>(getHeight()); }
    float layoutRatioX1() const override { return 0.055f * static_cast<float>(getWidth()); }
    float layoutRatioX2() const override { return 0.305f * static_cast<float>(getWidth()); }
    float getToolbarY() const override { return 0.959f * static_cast<float>(getHeight()); }
    // The light is the glow alone: the power switch's pictures carry none.
    void setBackgroundAlpha(float alpha) override;

private:
    SkinImage powerGlow;
};
} // namespace third
