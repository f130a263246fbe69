// Ostrel's face: the glow that fades in after the power comes on and out after it goes, the channel
// switch and its lamp, and the hidden 11 over the knob's corner.
#include "LaterEditorFixture.h"

#include "core/parameters/ParameterIds.h"

namespace ids = tonedial::ids;

namespace
{
constexpr int delayTicks = 5, fadeInTicks = 52, fadeOutTicks = 75; // Ostrel's figures

void tick(TonedialEditorBase& e, int count)
{
    for (int i = 0; i < count; ++i)
        e.timerCallback();
}
} // namespace

// The figures of Ostrel's edge cases: one counter, up over 52 ticks after 5 of delay, down over 75.
TEST_F(OstrelEditorFixture, TheGlowFadesOnOneCounter)
{
    auto& e = editor();
    auto& glow = e.getPowerGlow();
    ASSERT_EQ(glow.getOpacity(), 1.0f) << "opened with the power on";

    // Opened with the power on, the counter starts at 75: 74/75 on the first tick, 0 on the 75th.
    setPlain(ids::power, 0.0f);
    e.onPowerChanged();
    tick(e, 1);
    EXPECT_FLOAT_EQ(glow.getOpacity(), 74.0f / fadeOutTicks) << "no delay before the fade-out";
    tick(e, 73);
    EXPECT_FLOAT_EQ(glow.getOpacity(), 1.0f / fadeOutTicks);
    tick(e, 1);
    EXPECT_EQ(glow.getOpacity(), 0.0f);

    // From dark: 5 ticks of delay, then 1/52 a tick, full on the 52nd.
    setPlain(ids::power, 1.0f);
    e.onPowerChanged();
    tick(e, delayTicks);
    EXPECT_EQ(glow.getOpacity(), 0.0f);
    tick(e, 1);
    EXPECT_FLOAT_EQ(glow.getOpacity(), 1.0f / fadeInTicks);
    tick(e, fadeInTicks - 1);
    EXPECT_EQ(glow.getOpacity(), 1.0f);

    // After a completed fade-in the counter stands at 52: 51/75 on the first tick, 0 on the 52nd.
    setPlain(ids::power, 0.0f);
    e.onPowerChanged();
    tick(e, 1);
    EXPECT_FLOAT_EQ(glow.getOpacity(), 51.0f / fadeOutTicks);
    tick(e, 51);
    EXPECT_EQ(glow.getOpacity(), 0.0f) << "power off: nothing glows";
    EXPECT_EQ(e.getPowerSwitch().getFadeAlpha(), 1.0f) << "the switch's pictures carry no light of their own";
}

TEST_F(OstrelEditorFixture, TheChannelSwitchPicksTheSecondChannelAndItsLampShowsItWhateverThePower)
{
    auto& e = editor();
    auto& lamp = *e.getChannelLamp();
    setPlain(ids::channel, 0.0f);
    EXPECT_FALSE(lamp.isLit());
    EditorFixture::clickCentre(*e.getChannelSwitch());
    EXPECT_EQ(plain(ids::channel), 1.0f) << "the second of the two channels";
    EXPECT_TRUE(lamp.isLit());
    setPlain(ids::power, 0.0f);
    EditorFixture::pumpMessages(400);
    EXPECT_TRUE(lamp.isLit()) << "lit exactly while the switch is on, whatever the power";
    EXPECT_EQ(plain(ids::channel), 1.0f);
    setPlain(ids::power, 1.0f);
    EditorFixture::pumpMessages(400);
    EXPECT_TRUE(lamp.isLit());
    EditorFixture::clickCentre(*e.getChannelSwitch());
    EXPECT_EQ(plain(ids::channel), 0.0f);
    EXPECT_FALSE(lamp.isLit());
}

TEST_F(OstrelEditorFixture, TheLampKeepsItsPictureProportionsInItsTallerRectangle)
{
    auto& e = editor();
    auto& lamp = *e.getChannelLamp();
    // A 448 x 661 picture in a 448 x 757 rectangle: its full width, at its own proportions, centred.
    const auto area = lamp.pictureArea(), b = lamp.getFloatBounds();
    EXPECT_NEAR(area.getWidth(), b.getWidth(), 0.01f);
    EXPECT_NEAR(area.getHeight(), b.getWidth() * 661.0f / 448.0f, 0.01f);
    EXPECT_NEAR(area.getCentreY(), b.getCentreY(), 0.01f);
}

TEST_F(OstrelEditorFixture, TheHiddenElevenLiesOverTheKnobsCornerAndTheGlowTakesNoClick)
{
    auto& e = editor();
    auto& eleven = e.getGoToElevenLamp();
    ASSERT_TRUE(eleven.getBounds().intersects(e.getMainKnob().getBounds()));
    const auto overlap = eleven.getBounds().getIntersection(e.getMainKnob().getBounds()).getCentre();
    EXPECT_EQ(componentAt(overlap.toFloat()), &eleven);
    const bool before = eleven.isLit();
    EditorFixture::click(eleven, (overlap - eleven.getPosition()).toFloat());
    EXPECT_NE(eleven.isLit(), before);
    EXPECT_EQ(componentAt(pointIn(e.getPowerGlow(), 0.5f, 0.5f)), &e);
}

TEST_F(OstrelEditorFixture, AutomationMovesEveryControl)
{
    auto& e = editor();
    setPlain(ids::channel, 1.0f);
    EXPECT_TRUE(e.getChannelSwitch()->getToggleState());
    EXPECT_TRUE(e.getChannelLamp()->isLit());
    setPlain(ids::reverbLevel, 100.0f);
    EXPECT_EQ(e.getReverb().knob.getValue(), 100.0);
    setPlain(ids::power, 0.0f);
    EditorFixture::pumpMessages(400);
    EXPECT_FALSE(e.getPowerSwitch().getToggleState());
}

TEST_F(OstrelEditorFixture, TheHostFindsTheParameterUnderTheMouse)
{
    auto& e = editor();
    EXPECT_EQ(e.getControlParameterIndex(*e.getChannelSwitch()), parameter(ids::channel).getParameterIndex());
    EXPECT_EQ(e.getControlParameterIndex(e.getReverb().knob), parameter(ids::reverbLevel).getParameterIndex());
    EXPECT_EQ(e.getControlParameterIndex(*e.getChannelLamp()), -1);
    EXPECT_EQ(e.getControlParameterIndex(e.getReverb().label), -1);
}
