// What QLX and Ostrel show a host of their own: their parameters in host order with names, defaults
// and version hints, the latency they report at each rate, their module defaults and the reverb
// switch. (How they wire the reverb and pick a voice: WiringTest and VoiceChoiceTest.)
#include "ProcessorFixture.h"

#include "core/parameters/ParameterIds.h"
#include "dsp/gainer/GainerProcessor.h"
#include "dsp/reverb/VTorReverb.h"
#include "variants/second/QlxProduct.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/OstrelProduct.h"
#include "variants/third/TonedialProcessor.h"

namespace
{
// One parameter as the host should see it. The default is a plain value, such as 33 for the reverb
// amount, not its 0 to 1 form.
struct Expected
{
    const char* id;
    const char* name;
    float defaultValue;
};

// The base's six, then the product's own.
const char* const baseIds[] = {"Input-Volume",   "Output-Volume", "Gate-Enable",
                               "Gate-Threshold", "Bypass",        "DSP-Quality"};

void expectHostList(juce::AudioProcessor& p, std::initializer_list<Expected> own)
{
    const auto& list = p.getParameters();
    // The count must match exactly, so an extra parameter fails too. A mismatch leaves this helper
    // before the loops below can index past the end of the list.
    ASSERT_EQ(list.size(), static_cast<int>(std::size(baseIds) + own.size()));
    for (int i = 0; i < (int)std::size(baseIds); ++i)
        EXPECT_EQ(dynamic_cast<juce::RangedAudioParameter*>(list[i])->getParameterID(), baseIds[i]);
    int index = (int)std::size(baseIds);
    for (const auto& e : own)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(list[index++]);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->getParameterID(), e.id);
        EXPECT_EQ(parameter->getName(64), e.name) << e.id;
        // JUCE orders Audio Unit parameters by version hint, so a changed hint could move a
        // parameter in a host's list.
        EXPECT_EQ(parameter->getVersionHint(), 1) << e.id;
        // The stored default is normalised and has to be converted before it can be compared with
        // the plain one.
        EXPECT_NEAR(parameter->convertFrom0to1(parameter->getDefaultValue()), e.defaultValue, 1e-5f) << e.id;
    }
}

juce::AudioProcessor* moduleOf(TonedialProcessorBase& p, int nodeId)
{
    return p.getGraph()
        .graph.getNodeForId(juce::AudioProcessorGraph::NodeID{static_cast<juce::uint32>(nodeId)})
        ->getProcessor();
}
// Both products use the same ids for these two nodes, so one test body serves both.
constexpr int reverbNodeId = 6, gainerNodeId = 8;

void setPlain(TonedialProcessorBase& p, const juce::ParameterID& id, float plain)
{
    auto* parameter = p.getParameterState().getParameter(id.getParamID());
    // Listeners are called within this call, which lets the tests read the effect on a module
    // straight afterwards.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}
} // namespace

TEST(ReverbSectionProducts, HostListsTheirParametersInOrder)
{
    second::TonedialProcessor qlx;
    expectHostList(qlx, {{"Amp-Gain", "Amp Gain", 4.0f},
                         {"Channel", "Pedal On", 1.0f},
                         {"mode", "Mode", 2.0f},
                         {"reverbOn", "Reverb On", 1.0f},
                         {"reverb", "Reverb Amount", 0.0f}});
    // The plain value of the mode counts from 0 and its text from 1, so the default of 2 reads as
    // "3".
    EXPECT_EQ(qlx.modeParam->getCurrentValueAsText(), "3");
    auto* qlxGain = qlx.getParameterState().getParameter(tonedial::ids::ampGain.getParamID());
    // A linear knob from 0 to 10 would give 0.25 here; 0.225 shows that QLX's gain follows an
    // uneven scale.
    EXPECT_NEAR(qlxGain->convertTo0to1(2.5f), 0.225f, 1e-5f);

    third::TonedialProcessor ostrel;
    expectHostList(ostrel, {{"Amp-Gain", "Amp Gain", 4.0f},
                            {"Channel", "Channel", 0.0f},
                            {"reverbOn", "Reverb On", 1.0f},
                            {"reverb", "Reverb Amount", 33.0f}});
    // The channel's default of 0 in the list above is therefore the choice shown as "1".
    EXPECT_EQ(dynamic_cast<juce::AudioParameterChoice*>(
                  ostrel.getParameterState().getParameter(tonedial::ids::channel.getParamID()))
                  ->choices,
              juce::StringArray({"1", "2"}));
}

TEST(ReverbSectionProducts, ReportTheAmplifiersLatencyAtEachRate)
{
    second::TonedialProcessor qlx;
    third::TonedialProcessor ostrel;
    // Each processor is prepared again for every rate in turn, so the latency has to be set anew
    // each time. It does not simply grow with the rate, and the last step, from 192000 to 22050,
    // must bring it from 13 back to 0: a value left over from the rate before would show.
    for (auto* p : std::initializer_list<TonedialProcessorBase*>{&qlx, &ostrel})
        for (auto [rate, latency] :
             {std::pair{44100.0, 3}, std::pair{48000.0, 3}, std::pair{88200.0, 0}, std::pair{96000.0, 0},
              std::pair{176400.0, 13}, std::pair{192000.0, 13}, std::pair{22050.0, 0}})
        {
            p->setBusesLayout(fixture::layout(2, 2));
            p->setRateAndBufferSizeDetails(rate, 256);
            p->prepareToPlay(rate, 256);
            EXPECT_EQ(p->getLatencySamples(), latency) << p->getName() << " " << rate;
            // Ends this preparation before the next rate is set, as a host does between two runs.
            p->releaseResources();
        }
}

TEST(ReverbSectionProducts, StartWithTheirOwnModuleDefaults)
{
    second::TonedialProcessor qlx;
    third::TonedialProcessor ostrel;
    struct Case
    {
        // A pointer to the shared base lets one loop handle two product types; the other fields
        // hold the values in which the products differ.
        TonedialProcessorBase* processor;
        double clipperIn, ampOut;
        float amount;
    };
    for (auto c : {Case{&qlx, -2.0, 2.5, 0.0f}, Case{&ostrel, -1.0, 1.0, 33.0f}})
    {
        const auto tree = c.processor->getGuiState();
        EXPECT_DOUBLE_EQ((double)tree["ampClipperIn"], c.clipperIn);
        EXPECT_DOUBLE_EQ((double)tree["ampClipperOut"], 1.0);
        EXPECT_DOUBLE_EQ((double)tree["ampDspOut"], c.ampOut);
        EXPECT_DOUBLE_EQ((double)tree["keltroDrive"], 22.0);
        // The expected value is a float widened to double, about 0.31999999. The double 0.32 is
        // too far from it for this comparison, so the cast must stay.
        EXPECT_DOUBLE_EQ((double)tree["keltroAmount"], (double)0.32f);
        EXPECT_DOUBLE_EQ((double)tree["keltroOutBoost"], 3.0);
        auto* gainer = dynamic_cast<tw::GainerProcessor*>(moduleOf(*c.processor, gainerNodeId));
        ASSERT_NE(gainer, nullptr);
        EXPECT_NEAR(gainer->getGainParameter().get(), -3.0f, 1e-4f) << c.processor->getName();
        // The name is checked before the cast below, which also needs the exact template argument:
        // another instantiation would give null.
        EXPECT_EQ(moduleOf(*c.processor, reverbNodeId)->getName(), "Reverb");
        // The reverb's defaults set its own size; their mix entry leaves the host's amount alone.
        auto* reverb = dynamic_cast<tw::VTorReverb<1>*>(moduleOf(*c.processor, reverbNodeId));
        ASSERT_NE(reverb, nullptr);
        EXPECT_NEAR(reverb->getSizeParameter().get(), 28.9f, 1e-4f) << c.processor->getName();
        // The raw value is the plain one, so Ostrel's amount compares as 33 and not as 0.33.
        EXPECT_EQ(c.processor->getParameterState().getRawParameterValue("reverb")->load(), c.amount)
            << c.processor->getName();
    }
}

TEST(ReverbSectionProducts, TheReverbSwitchBypassesTheReverbAndItsAmountDoesNot)
{
    second::TonedialProcessor qlx;
    third::TonedialProcessor ostrel;
    for (auto* p : std::initializer_list<TonedialProcessorBase*>{&qlx, &ostrel})
    {
        // The bypass parameter is the inverse of the host's switch: reverbOn at 0 must give 1
        // here, and reverbOn at 1 must give 0.
        auto* bypass = moduleOf(*p, reverbNodeId)->getBypassParameter();
        ASSERT_NE(bypass, nullptr);
        EXPECT_EQ(bypass->getValue(), 0.0f) << "the reverb is on by default";
        setPlain(*p, tonedial::ids::reverbOn, 0.0f);
        EXPECT_EQ(bypass->getValue(), 1.0f) << p->getName();
        setPlain(*p, tonedial::ids::reverbOn, 1.0f);
        // With the switch on again, an amount of 0 must leave the bypass at 0. For Ostrel this is
        // a real change, from 33; QLX starts at 0 already.
        setPlain(*p, tonedial::ids::reverbLevel, 0.0f);
        EXPECT_EQ(bypass->getValue(), 0.0f) << p->getName();
    }
}

TEST(ReverbSectionProducts, EachCatalogueHoldsItsOwnSkinAndDefaults)
{
    struct Case
    {
        const tonedial::ProductInfo& product;
        std::vector<const char*> present, absent;
    };
    // Several names stand as present for one product and absent for the other, such as
    // PowerSwitchOffOn_png, so a catalogue that mixed the two skins would fail. Case matters too:
    // QLX must have PostEQ_xml but not postEQ_xml.
    const Case cases[] = {
        {second::product(),
         {"PostEQ_xml", "Reverb_xml", "Button_Mode_in_0_png", "Button_Pedal_on_power_off_png",
          "PowerButtonReflection_png", "TWM_easterEgg_jpg", "KDT_Vint_IR_v2_wav"},
         {"Delay_xml", "Switch1_Up_jpg", "postEQ_xml", "PowerSwitchOffOn_png"}},
        {third::product(),
         {"PostEQ_xml", "Reverb_xml", "Switch1_Up_png", "PowerSwitchOffOn_png", "background_LED_On_png",
          "TWM_easterEgg_png", "BMoor_Modern_IR_v2_wav"},
         {"Delay_xml", "Button_Mode_in_0_png", "PowerButtonReflection_png", "KDT_Modern_IR_v3_wav"}},
    };
    for (const auto& c : cases)
    {
        for (auto* name : c.present)
            EXPECT_GT(tonedial::getBinaryResource(c.product.assets, name).size, 0) << c.product.name << " " << name;
        for (auto* name : c.absent)
        {
            // An unknown name gives null data and size 0 instead of failing, so both are checked.
            const auto resource = tonedial::getBinaryResource(c.product.assets, name);
            EXPECT_EQ(resource.data, nullptr) << c.product.name << " " << name;
            EXPECT_EQ(resource.size, 0) << c.product.name << " " << name;
        }
        // The alignment overlay is there, empty: nothing to draw over the face.
        const auto reference = tonedial::getBinaryResource(c.product.assets, "ReferenceImage_jpg");
        // Only the pointer tells an empty entry from a missing one, since the size is 0 for both.
        EXPECT_NE(reference.data, nullptr) << c.product.name;
        EXPECT_EQ(reference.size, 0) << c.product.name;
        // With no bytes to decode, the loader must return an invalid image and not a blank one
        // with a size.
        EXPECT_FALSE(juce::ImageFileFormat::loadFrom(reference.data, 0).isValid());
    }
}
