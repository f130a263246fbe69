// Sound files of the forms users load, their headers and bytes mutated (see Mutations.h), through the
// impulse-response file's fuzz target.
#include "FuzzRig.h"
#include "MutationRun.h"
#include "Mutations.h"

namespace
{
constexpr int defaultIterations = 400;
constexpr int firstAiffSeed = 4; // the seeds' order: four WAV files, then AIFF ones
} // namespace

int main(int argc, char** argv)
{
    const auto budget = fuzz::budgetFrom(argc, argv, defaultIterations);
    fuzz::startJuce();
    fuzz::Random random(budget.seed);
    const auto seeds = fuzz::soundFileSeeds();

    return fuzz::runMutations("mutated_sound_files", budget,
                              [&](int)
                              {
                                  const auto pick = (int)(random() % seeds.size());
                                  auto file = seeds[(size_t)pick];
                                  fuzz::mutateSoundFile(file, random);
                                  // The file's own extension mostly, now and then another reader's.
                                  char extension = pick >= firstAiffSeed ? 1 : 0;
                                  if (random() % 8 == 0)
                                      extension = (char)(random() % 4);
                                  juce::MemoryBlock input(&extension, 1);
                                  input.append(file.getData(), file.getSize());
                                  return input;
                              });
}
