// The gain knob's pointer stands on the printed number at every whole gain value. The knob maps are
// not linear: each whole value sits at its own travel (0 to 10) of the knob's sweep, and the skin
// draws frame floor(travel / 10 x 126) exactly on that value's mark.
#include "LaterEditorFixture.h"

#include "core/parameters/ParameterIds.h"

namespace
{
constexpr int lastFrame = 126;
// The travel at which each printed value 0 to 10 stands, as the skins print them.
constexpr float fullScale[] = {0, 0.8f, 1.8f, 2.7f, 3.8f, 4.8f, 5.8f, 6.7f, 7.8f, 8.9f, 10};
constexpr float ostrelScale[] = {0, 0.9f, 1.8f, 2.8f, 3.8f, 4.8f, 5.8f, 6.85f, 7.9f, 8.95f, 10};

void expectPointerOnEveryNumber(juce::AudioProcessor& processor, const float (&travels)[11], const char* name)
{
    std::unique_ptr<juce::AudioProcessorEditor> view(processor.createEditor());
    auto& knob = dynamic_cast<TonedialEditorBase&>(*view).getMainKnob();
    auto* gain = dynamic_cast<TonedialProcessorBase&>(processor).getParameterState().getParameter(
        tonedial::ids::ampGain.getParamID());
    for (int value = 0; value <= 10; ++value)
    {
        gain->setValueNotifyingHost(gain->convertTo0to1(static_cast<float>(value)));
        const int markFrame = static_cast<int>(static_cast<double>(travels[value]) / 10.0 * lastFrame + 1e-9);
        EXPECT_EQ(knob.currentFrame(), markFrame) << name << " at " << value;
    }
}
} // namespace

TEST(GainPointer, StandsOnThePrintedNumberAtEveryWholeValue)
{
    first::TonedialProcessor kelvor;
    second::TonedialProcessor qlx;
    third::TonedialProcessor ostrel;
    expectPointerOnEveryNumber(kelvor, fullScale, "Kelvor");
    expectPointerOnEveryNumber(qlx, fullScale, "QLX");
    expectPointerOnEveryNumber(ostrel, ostrelScale, "Ostrel");
}
