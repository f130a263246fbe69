#pragma once
// What the fuzz targets share: JUCE started once on the fuzzing thread (which is then the message
// thread), a scratch HOME, one prepared instance of each product kept for the whole run as a host keeps
// a plug-in across restores, and the check that a product still plays a finite, bounded sound.
#include "processor/TonedialProcessorBase.h"

#include <cstddef>
#include <cstdint>

namespace fuzz
{
// Starts JUCE and points HOME at a fresh scratch folder, all ended when the process exits; safe to call
// more than once.
void startJuce();

// Ends JUCE and the instances at exit before the statics made up to now are destroyed (exit handlers run
// in reverse order of registration, statics' destructors among them): call it once after a first use
// that makes statics which JUCE's shutdown still touches.
void endBeforeStaticsMadeSoFar();

enum class ProductIndex
{
    kelvor = 0,
    qlx = 1,
    ostrel = 2
};
inline constexpr int productCount = 3;

// The product's instance, made and prepared (48 kHz, 256-sample blocks, mono in, stereo out) on first use.
TonedialProcessorBase& instance(ProductIndex product);

// Plays a few blocks of a plucked note and stops the program when a sample is not finite or beyond
// what any setting can make of it, naming what was being done.
void expectSoundPlays(TonedialProcessorBase& processor, const char* after);

// Stops the program with a message: a finding the fuzzer keeps.
[[noreturn]] void fail(const char* what);
} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
