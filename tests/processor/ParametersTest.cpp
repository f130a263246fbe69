/*
 * Checks how some of Kelvor's host parameters convert between the host's 0 to 1 range and plain
 * values, and which texts they show. Each test builds a new processor and finds its parameters by
 * id, so the defaults it reads are those of an untouched instance.
 */
#include "ProcessorFixture.h"

#include "core/parameters/ParameterIds.h"
#include "variants/common/KnobMapping.h"

namespace
{
juce::RangedAudioParameter* parameter(first::TonedialProcessor& p, const juce::ParameterID& id)
{
    return p.getParameterState().getParameter(id.getParamID());
}
} // namespace

// The host's list of parameters and their order are checked through the built bundle.
TEST(Parameters, GateThresholdPowerAndQuality)
{
    first::TonedialProcessor processor;
    auto* gate = parameter(processor, tonedial::ids::gateThreshold);
    // The range is skewed: a linear one from -127 to 20 would give -53.5 at the middle.
    EXPECT_NEAR(gate->convertFrom0to1(0.5f), -60.0f, 0.25f);
    EXPECT_FLOAT_EQ(gate->convertFrom0to1(0.0f), -127.0f);
    EXPECT_FLOAT_EQ(gate->convertFrom0to1(1.0f), 20.0f);
    EXPECT_FLOAT_EQ(gate->getNormalisableRange().snapToLegalValue(-60.2f), -60.0f);

    auto* power = parameter(processor, tonedial::ids::power);
    EXPECT_EQ(power->getText(1.0f, 16), "On");
    EXPECT_EQ(power->getText(0.0f, 16), "Off");
    EXPECT_EQ(power->getLabel(), "Power");

    EXPECT_TRUE(processor.isHighQuality());
    EXPECT_EQ(parameter(processor, tonedial::ids::dspQuality)->getCurrentValueAsText(), "High");
}

TEST(Parameters, TheGainKnobFollowsItsPrintedNumbers)
{
    first::TonedialProcessor processor;
    auto* gain = parameter(processor, tonedial::ids::ampGain);
    struct Case
    {
        float normalised, value;
    };
    // A linear knob would give 3.8 at 0.38 and 5 at 0.5. The case at 0.95 falls between printed
    // numbers: 9 + 0.6/1.1 is about 9.545, as on a straight line from 9 at 0.89 to 10 at 1.
    for (const auto& c : {Case{0.0f, 0.0f}, Case{0.38f, 4.0f}, Case{0.5f, 5.2f}, Case{0.95f, 9.0f + 0.6f / 1.1f},
                          Case{1.0f, 10.0f}, Case{0.08f, 1.0f}})
    {
        EXPECT_NEAR(gain->convertFrom0to1(c.normalised), c.value, 0.005f) << c.normalised;
        EXPECT_NEAR(gain->convertTo0to1(c.value), c.normalised, 0.001f) << c.value;
    }
    EXPECT_NEAR(gain->convertFrom0to1(gain->getDefaultValue()), 4.0f, 1e-4f);
    EXPECT_EQ(gain->getText(gain->getDefaultValue(), 16), "4.00") << "hosts show its step of 0.01";
}
