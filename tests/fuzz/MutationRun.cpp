/*
 * Drives a fuzz target with generated inputs, one after another in this process. budgetFrom
 * settles how many and from which seed; runMutations then makes each input, saves it to disk, arms
 * a watchdog and calls the target. A finding ends the process inside that call, so reaching the
 * summary means that every input returned.
 */
#include "MutationRun.h"

#include "FuzzRig.h"
#include "Watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz
{
namespace
{
constexpr auto inputLimit = std::chrono::seconds(10);

long long fromEnvironment(const char* name, long long fallback)
{
    // An empty variable counts as unset; text that is no number reads as 0.
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::atoll(text) : fallback;
}
} // namespace

Budget budgetFrom(int argc, char** argv, int defaultIterations)
{
    Budget budget{(int)fromEnvironment("TONEDIAL_FUZZ_ITERATIONS", defaultIterations),
                  (std::uint64_t)fromEnvironment("TONEDIAL_FUZZ_SEED", 1)};
    // The command line overrides the environment. Arguments are read in pairs: an unknown option
    // is skipped with its value, and a last option without a value is ignored.
    for (int a = 1; a + 1 < argc; a += 2)
    {
        const std::string option = argv[a];
        if (option == "--iterations")
            budget.iterations = std::atoi(argv[a + 1]);
        else if (option == "--seed")
            budget.seed = (std::uint64_t)std::atoll(argv[a + 1]);
    }
    return budget;
}

int runMutations(const char* name, const Budget& budget,
                 const std::function<juce::MemoryBlock(int iteration)>& makeInput)
{
    const auto kept = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile(juce::String("tonedial-") + name + "-input.bin");
    std::printf("%s: %d inputs from seed %llu; the input being run is kept in %s\n", name, budget.iterations,
                (unsigned long long)budget.seed, kept.getFullPathName().toRawUTF8());
    // Flushed now because an abort can lose buffered output, and with it the file's name.
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < budget.iterations; ++i)
    {
        const auto input = makeInput(i);
        // Closed before the target runs, so the file is complete if that call ends the process.
        // JUCE opens an existing file at its end; without the rewind and truncate, old bytes would
        // remain.
        if (juce::FileOutputStream out(kept); out.openedOk())
        {
            out.setPosition(0);
            out.truncate();
            out.write(input.getData(), input.getSize());
        }
        // Made after the input, so the limit covers the target's work and not makeInput's.
        const Watchdog watchdog(inputLimit, std::string(name) + " input " + std::to_string(i) + " of seed " +
                                                std::to_string(budget.seed) + " (kept in " +
                                                kept.getFullPathName().toStdString() + ")");
        LLVMFuzzerTestOneInput(static_cast<const uint8_t*>(input.getData()), input.getSize());
    }
    kept.deleteFile();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("%s: %d inputs in %.1f s, none hung or failed\n", name, budget.iterations, took.count());
    return 0;
}
} // namespace fuzz

#if defined(__SANITIZE_ADDRESS__)
#define TONEDIAL_FUZZ_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONEDIAL_FUZZ_UNDER_ASAN 1
#endif
#endif

#ifdef TONEDIAL_FUZZ_UNDER_ASAN
// No damaged input may make the products ask for more than this in one allocation: the sanitizer's
// allocator then reports the request and stops the program.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=256";
}
#endif
