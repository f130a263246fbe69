/*
 * Opens the editors that the modules in Kelvor's graph create for themselves and checks that each
 * has a width, that moving a control changes its module, and that every slider row's double-click
 * value equals the module's starting state. Modules are fetched by node id and controls by type
 * and position, so the tests depend on both the graph's ids and the order in which an editor adds
 * its children.
 */
#include "ProcessorFixture.h"

#include "dsp/amp/AmpProcessor.h"
#include "dsp/cab/CabProcessor.h"
#include "dsp/cab_drive/Keltro1Processor.h"
#include "dsp/editor_base/SliderColumnEditor.h"

namespace
{
juce::AudioProcessor& moduleOf(TonedialProcessorBase& p, juce::uint32 id)
{
    // The id must belong to a node in the graph: getNodeForId gives null for an unknown one, and
    // nothing here checks for it.
    return *p.getGraph().graph.getNodeForId(juce::AudioProcessorGraph::NodeID{id})->getProcessor();
}

template <typename Control>
std::vector<Control*> controlsIn(juce::Component& editor)
{
    // Looks at direct children only, in the order they were added; the tests below rely on that
    // order when they pick a control by index.
    std::vector<Control*> found;
    for (auto* child : editor.getChildren())
        if (auto* control = dynamic_cast<Control*>(child))
            found.push_back(control);
    return found;
}
} // namespace

TEST(DeveloperEditors, EveryModuleOfKelvorOpensOne)
{
    first::TonedialProcessor kelvor;
    for (auto* node : kelvor.getGraph().graph.getNodes())
    {
        // A node without this property reads as 0 and is skipped like the input and output.
        const int factoryId = node->properties["factoryId"];
        if (factoryId <= 1)
            continue; // the graph's own input and output
        auto* module = node->getProcessor();
        EXPECT_TRUE(module->hasEditor()) << module->getName();
        // The caller owns the editor. It dies at the end of each pass, before the processor whose
        // graph holds the module.
        std::unique_ptr<juce::AudioProcessorEditor> editor(module->createEditor());
        ASSERT_NE(editor, nullptr) << module->getName();
        EXPECT_GT(editor->getWidth(), 0);
    }
}

TEST(DeveloperEditors, TheirControlsReachTheSound)
{
    first::TonedialProcessor kelvor;
    auto& amp = dynamic_cast<AmpProcessor&>(moduleOf(kelvor, 5));
    std::unique_ptr<juce::AudioProcessorEditor> ampEditor(amp.createEditor());
    auto ampSliders = controlsIn<juce::Slider>(*ampEditor);
    ASSERT_EQ(ampSliders.size(), 3u);
    ampSliders[0]->setValue(-6.0); // "Clipper Input"
    // One slider must set both chains, so each is read back.
    EXPECT_FLOAT_EQ(amp.getChain(0).getClipperInputDb(), -6.0f);
    EXPECT_FLOAT_EQ(amp.getChain(1).getClipperInputDb(), -6.0f);

    auto& drive = dynamic_cast<Keltro1Processor&>(moduleOf(kelvor, 4));
    std::unique_ptr<juce::AudioProcessorEditor> driveEditor(drive.createEditor());
    auto driveSliders = controlsIn<juce::Slider>(*driveEditor);
    ASSERT_EQ(driveSliders.size(), 3u);
    driveSliders[0]->setValue(10.0); // "Drive"
    // 10 dB as a linear factor is 10^(10/20) = 10^0.5, about 3.162.
    EXPECT_NEAR(drive.getInputGain(), std::pow(10.0f, 0.5f), 1e-4f);

    auto& equaliser = moduleOf(kelvor, 10);
    std::unique_ptr<juce::AudioProcessorEditor> eqEditor(equaliser.createEditor());
    auto toggles = controlsIn<juce::ToggleButton>(*eqEditor);
    ASSERT_EQ(toggles.size(), 7u);
    auto& eqState = dynamic_cast<TarnwellProcessorModuleBase&>(equaliser).getState();
    ASSERT_TRUE((bool)eqState["lowShelfOn"]);
    // The synchronous notification runs the listeners before the call returns, so the state can be
    // read on the next line.
    toggles[1]->setToggleState(false, juce::sendNotificationSync);
    EXPECT_FALSE((bool)eqState["lowShelfOn"]);
    eqEditor->setSize(800, 600);
    EXPECT_EQ(controlsIn<juce::Slider>(*eqEditor)[3]->getWidth(), 90); // the low shelf's gain knob
}

TEST(DeveloperEditors, ADoubleClickReturnsEachSliderToItsModulesOwnDefault)
{
    const auto check = [](TarnwellProcessorModuleBase& module, std::span<const SliderColumnEditor::Row> rows)
    {
        for (const auto& row : rows)
            EXPECT_NEAR(row.doubleClickValue, (double)module.getState()[row.property], 1e-6)
                << module.getName() << " " << row.label;
    };
    // These modules are built outside any product, so their state holds their own defaults and not
    // the tuning that a product's constructor writes.
    AmpProcessor amp({});
    check(amp, developerRows::amp);
    CabProcessor cab(nullptr, 0, 0.0, nullptr, 0, 0.0, nullptr, 0, 0.0, false, false);
    check(cab, developerRows::cab);
    Keltro1Processor drive;
    check(drive, developerRows::cabDrive);
}
