// Real projects of each product, mutated (see Mutations.h), through the plug-in state's fuzz target.
#include "FuzzRig.h"
#include "MutationRun.h"
#include "Mutations.h"

#include <vector>

namespace
{
constexpr int defaultIterations = 150; // each restores twice, building the saved modules anew

// A project as a user leaves it: every parameter moved, a custom impulse response chosen.
juce::MemoryBlock workedProject(TonedialProcessorBase& processor, fuzz::Random& random)
{
    // Saved first and restored at the end because the instance is shared for the whole run. The
    // state's fuzz target records the product's defaults on its first call, and would otherwise
    // record the moved parameters.
    juce::MemoryBlock defaults;
    processor.getStateInformation(defaults);
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost(std::uniform_real_distribution<float>(0.0f, 1.0f)(random));

    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tonedial-fuzz-ir.wav");
    const auto seeds = fuzz::soundFileSeeds();
    file.replaceWithData(seeds.front().getData(), seeds.front().getSize());
    processor.setCustomIRPath(file.getFullPathName());
    // Deleted before the state is saved, so the saved project cannot lean on the file.
    file.deleteFile();

    juce::MemoryBlock worked;
    processor.getStateInformation(worked);
    processor.setStateInformation(defaults.getData(), (int)defaults.getSize());
    return worked;
}
} // namespace

int main(int argc, char** argv)
{
    const auto budget = fuzz::budgetFrom(argc, argv, defaultIterations);
    fuzz::startJuce();
    fuzz::Random random(budget.seed);

    struct Project
    {
        int product;
        std::unique_ptr<juce::XmlElement> document;
    };
    std::vector<Project> projects;
    for (int product = 0; product < fuzz::productCount; ++product)
    {
        // Each product gives two starting projects, its defaults and a worked one, kept as XML so
        // that mutations can work on the structure.
        auto& processor = fuzz::instance((fuzz::ProductIndex)product);
        juce::MemoryBlock defaults;
        processor.getStateInformation(defaults);
        for (const auto& state : {defaults, workedProject(processor, random)})
            projects.push_back(
                {product, juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize())});
    }

    return fuzz::runMutations("mutated_projects", budget,
                              [&](int)
                              {
                                  // The iteration number goes unused: input 40 depends on the
                                  // draws made for the 40 before it, so repeating it takes the
                                  // same seed from the start.
                                  const auto& project = projects[random() % projects.size()];
                                  // A copy, so damage does not pile up from one input to the next.
                                  juce::XmlElement document(*project.document);
                                  fuzz::mutateProject(document, random);
                                  juce::MemoryBlock state;
                                  juce::AudioProcessor::copyXmlToBinary(document, state);
                                  // About one input in ten is also damaged after encoding, which
                                  // can reach JUCE's binary header around the XML.
                                  if (random() % 10 == 0)
                                      fuzz::mutateBytes(state, random);
                                  juce::MemoryBlock input;
                                  // The target takes this byte modulo productCount, so the state
                                  // goes to the product it came from: 2 picks the third.
                                  const auto productByte = (char)project.product;
                                  input.append(&productByte, 1);
                                  input.append(state.getData(), state.getSize());
                                  return input;
                              });
}
