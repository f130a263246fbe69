#pragma once

// Instruction sets the LSTM kernels are built for, and which of them this CPU runs.
//
//   bestInstructionSet()       the widest set the CPU and the operating system support; found from
//                              cpuid once per process, then a plain read (any thread, no lock).
//   isSupported(set)           whether a model may be built for `set` on this machine.
//   supportedInstructionSets() every supported set, narrowest first: tests and benchmarks build one
//                              model per entry to exercise each kernel.
//   instructionSetName(set)    "SSE2", "AVX2+FMA" or "AVX-512", for logs and test names.
//   limitBestInstructionSet(widest)  bestInstructionSet() gives no set wider than `widest` from then
//                              on: benchmarks time a whole product as a processor without the wider
//                              sets would run it. Models built before keep their kernels; any thread.
//
// The LSTM kernels of AVX2 and AVX-512 can hold their recurrent weights in half precision, widened
// to single precision as they are read: a step then reads half the bytes, which matters where the
// single-precision weights would not stay in the first-level cache, and costs a conversion for each
// row read, which is dearer than the bytes where they would.
//   isSupported(set, precision)   half precision needs AVX-512, or AVX2 on a CPU with F16C.
//   firstLevelDataCacheBytes()    one core's first-level data cache, from cpuid; 32 KB, the common
//                                 size, where the CPU does not say.

#include <span>
#include <string_view>

namespace kit::neural
{

enum class InstructionSet
{
    sse2,
    avx2,
    avx512,
};

enum class WeightPrecision
{
    single,
    half,
};

InstructionSet bestInstructionSet() noexcept;
bool isSupported(InstructionSet set) noexcept;
bool isSupported(InstructionSet set, WeightPrecision precision) noexcept;
int firstLevelDataCacheBytes() noexcept;
std::span<const InstructionSet> supportedInstructionSets() noexcept;
std::string_view instructionSetName(InstructionSet set) noexcept;
void limitBestInstructionSet(InstructionSet widest) noexcept;

} // namespace kit::neural
