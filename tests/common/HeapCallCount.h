#pragma once
// Counts the heap calls that the current thread makes while a count lives on it: every malloc, calloc,
// realloc, aligned allocation and free, and so every operator new and delete, whoever makes them (our
// code, JUCE or the standard library). In a plain build the test program stands in for glibc's
// allocator and forwards to it; under AddressSanitizer or ThreadSanitizer, whose run-times own the heap,
// it counts through their allocation hooks. One count at a time.
namespace stress
{
class HeapCallCount
{
public:
    HeapCallCount() noexcept;
    ~HeapCallCount();
    int calls() const noexcept;

    HeapCallCount(const HeapCallCount&) = delete;
    HeapCallCount& operator=(const HeapCallCount&) = delete;
};
} // namespace stress
