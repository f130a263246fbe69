#pragma once
// A fixed, seeded budget of mutated real inputs through a fuzz target, without libFuzzer: CTest runs a
// budget that takes seconds; a longer run on demand takes more, e.g.
//   mutated_projects --iterations 100000 --seed 7
// (TONEDIAL_FUZZ_ITERATIONS and TONEDIAL_FUZZ_SEED do the same for the CTest runs). Each input must
// return within a few seconds, or a watchdog stops the program and names the iteration and seed; the
// input being run is kept in a file named at the start, for a replay through the same target.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace fuzz
{
struct Budget
{
    int iterations = 0;
    std::uint64_t seed = 0;
};

Budget budgetFrom(int argc, char** argv, int defaultIterations);

// Runs `makeInput` `budget.iterations` times; each input goes to LLVMFuzzerTestOneInput.
int runMutations(const char* name, const Budget& budget,
                 const std::function<juce::MemoryBlock(int iteration)>& makeInput);
} // namespace fuzz
