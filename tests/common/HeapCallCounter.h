#pragma once
// Counts calls of the global allocation functions made on the current thread while a counter lives,
// for tests that the audio thread never allocates or frees. Linking this library replaces the
// global operator new and delete of the test program.
class HeapCallCounter
{
public:
    HeapCallCounter();
    ~HeapCallCounter();
    int calls() const noexcept;

    HeapCallCounter(const HeapCallCounter&) = delete;
    HeapCallCounter& operator=(const HeapCallCounter&) = delete;
};
