/*
 * Asks the processor through cpuid, and the operating system through XCR0, which vector sets can
 * run here, and answers the queries from that one result. The first query that needs it runs
 * detect(), and support() then hands out the same constant record. Supported sets are stored
 * narrowest first, so the last entry is the widest. The one value that can change later is the
 * atomic cap, which bestInstructionSet() applies and the isSupported() overloads ignore.
 */
#include "kit/neural/instruction_set.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cpuid.h>
#include <cstdint>

namespace kit::neural
{
namespace
{

constexpr unsigned leafFeatures = 1;
constexpr unsigned leafCaches = 4; // Intel's deterministic cache parameters
constexpr unsigned leafExtendedFeatures = 7;
constexpr unsigned leafAmdFirstLevelCaches = 0x80000005;

// Leaf 1, ECX.
constexpr unsigned bitFma = 1u << 12;
constexpr unsigned bitF16c = 1u << 29;
constexpr unsigned bitOsXsave = 1u << 27;
constexpr unsigned bitAvx = 1u << 28;
// Leaf 7 subleaf 0, EBX.
constexpr unsigned bitAvx2 = 1u << 5;
constexpr unsigned bitAvx512f = 1u << 16;

// XCR0: which register files the operating system saves on a context switch.
constexpr std::uint64_t xcr0SseAndAvx = 0x6; // XMM, upper YMM
constexpr std::uint64_t xcr0Avx512 = 0xe6;   // plus opmask, upper ZMM, ZMM16-31

// The xgetbv instruction faults unless the OSXSAVE bit is set, so callers test that bit first.
std::uint64_t readXcr0()
{
    std::uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (std::uint64_t{high} << 32) | low;
}

struct Support
{
    std::array<InstructionSet, 3> sets{};
    std::size_t count = 0;
    bool f16c = false;
    int firstLevelDataCacheBytes = 32 * 1024;
};

// Leaf 4 lists Intel's caches one subleaf each; AMD leaves it empty and gives the size in KB in
// bits 24-31 of ECX of leaf 0x80000005. 0 where neither says.
int detectFirstLevelDataCacheBytes()
{
    constexpr unsigned typeData = 1, typeUnified = 3;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // The bound ends the search even if no empty subleaf turns up; a call that returns 0 means the
    // leaf does not exist.
    for (unsigned subleaf = 0; subleaf < 16 && __get_cpuid_count(leafCaches, subleaf, &eax, &ebx, &ecx, &edx) != 0;
         ++subleaf)
    {
        const unsigned type = eax & 0x1f, level = (eax >> 5) & 0x7;
        if (type == 0)
            break;
        if (level == 1 && (type == typeData || type == typeUnified))
        {
            // cpuid reports each of these counts minus one, and ecx holds the number of sets minus
            // one. With 8 ways, 1 partition, 64-byte lines and 64 sets this gives 8 * 1 * 64 * 64
            // = 32768 bytes.
            const unsigned ways = (ebx >> 22) + 1, partitions = ((ebx >> 12) & 0x3ff) + 1,
                           lineBytes = (ebx & 0xfff) + 1;
            return static_cast<int>(ways * partitions * lineBytes * (ecx + 1));
        }
    }
    if (__get_cpuid(leafAmdFirstLevelCaches, &eax, &ebx, &ecx, &edx) != 0)
        return static_cast<int>(ecx >> 24) * 1024;
    return 0;
}

Support detect()
{
    Support support;
    support.sets[support.count++] = InstructionSet::sse2; // part of x86-64 itself
    if (const int cacheBytes = detectFirstLevelDataCacheBytes(); cacheBytes > 0)
        support.firstLevelDataCacheBytes = cacheBytes;

    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(leafFeatures, &eax, &ebx, &ecx, &edx) == 0)
        return support;
    const bool osSavesYmm = (ecx & bitOsXsave) != 0 && (readXcr0() & xcr0SseAndAvx) == xcr0SseAndAvx;
    // The avx2 entry also promises FMA, so a processor without it stays at sse2.
    if (!osSavesYmm || (ecx & bitAvx) == 0 || (ecx & bitFma) == 0)
        return support;
    // All the mask's bits must be set: an XCR0 of 0x7 passes the AVX test but gives 0x6 here,
    // which rules out AVX-512.
    const bool osSavesZmm = (readXcr0() & xcr0Avx512) == xcr0Avx512;
    // Must be read before the next cpuid call overwrites ecx.
    support.f16c = (ecx & bitF16c) != 0;

    if (__get_cpuid_count(leafExtendedFeatures, 0, &eax, &ebx, &ecx, &edx) == 0 || (ebx & bitAvx2) == 0)
        return support;
    support.sets[support.count++] = InstructionSet::avx2;
    // Added only after avx2, which keeps the list ordered and without gaps.
    if (osSavesZmm && (ebx & bitAvx512f) != 0)
        support.sets[support.count++] = InstructionSet::avx512;
    return support;
}

const Support& support() noexcept
{
    // The language runs this initialiser once, even when several threads arrive together.
    static const Support detected = detect();
    return detected;
}

std::atomic<InstructionSet> widestAllowed{InstructionSet::avx512};
} // namespace

InstructionSet bestInstructionSet() noexcept
{
    // The minimum relies on the enumerators being declared narrowest first. A cap of avx2 on an
    // AVX-512 machine gives avx2; a cap of avx512 on an SSE2 machine still gives sse2. Relaxed
    // order is enough because no other data depends on the cap.
    return std::min(support().sets[support().count - 1], widestAllowed.load(std::memory_order_relaxed));
}

void limitBestInstructionSet(InstructionSet widest) noexcept
{
    widestAllowed.store(widest, std::memory_order_relaxed);
}

bool isSupported(InstructionSet set) noexcept
{
    for (InstructionSet supported : supportedInstructionSets())
        if (supported == set)
            return true;
    return false;
}

bool isSupported(InstructionSet set, WeightPrecision precision) noexcept
{
    if (!isSupported(set))
        return false;
    if (precision == WeightPrecision::single)
        return true;
    // AVX-512F brings its own half-precision conversion, so the F16C bit matters for avx2 alone.
    return set == InstructionSet::avx512 || (set == InstructionSet::avx2 && support().f16c);
}

int firstLevelDataCacheBytes() noexcept
{
    return support().firstLevelDataCacheBytes;
}

std::span<const InstructionSet> supportedInstructionSets() noexcept
{
    // The span views static storage, so it stays valid after the call.
    return {support().sets.data(), support().count};
}

std::string_view instructionSetName(InstructionSet set) noexcept
{
    switch (set)
    {
    case InstructionSet::sse2:
        return "SSE2";
    case InstructionSet::avx2:
        return "AVX2+FMA";
    case InstructionSet::avx512:
        return "AVX-512";
    }
    return "unknown";
}

} // namespace kit::neural
