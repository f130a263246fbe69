#pragma once

// Instruction sets the LSTM kernels are built for, and which of them this CPU runs.
//
//   bestInstructionSet()       the widest set the CPU and the operating system support; found from
//                              cpuid once per process, then a plain read (any thread, no lock).
//   isSupported(set)           whether a model may be built for `set` on this machine.
//   supportedInstructionSets() every supported set, narrowest first: tests and benchmarks build one
//                              model per entry to exercise each kernel.
//   instructionSetName(set)    "SSE2", "AVX2+FMA" or "AVX-512", for logs and test names.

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

InstructionSet bestInstructionSet() noexcept;
bool isSupported(InstructionSet set) noexcept;
std::span<const InstructionSet> supportedInstructionSets() noexcept;
std::string_view instructionSetName(InstructionSet set) noexcept;

} // namespace kit::neural
