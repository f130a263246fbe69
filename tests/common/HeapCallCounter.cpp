/*
 * Replaces the global operator new and delete with versions that call note() and then use malloc
 * and free. Calls are added to a shared total only while the current thread's flag is up, between
 * a counter's construction and destruction. A new and its delete make 2.
 */
#include "HeapCallCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
thread_local bool counting = false;
std::atomic<int> heapCalls{0};

void note() noexcept
{
    if (counting)
        heapCalls.fetch_add(1);
}

void* allocate(std::size_t size)
{
    note();
    // malloc(0) may return null, which would look like exhaustion here, so an empty request asks
    // for 1 byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept
{
    if (p != nullptr)
        note();
    std::free(p);
}
} // namespace

HeapCallCounter::HeapCallCounter()
{
    heapCalls = 0;
    counting = true;
}

HeapCallCounter::~HeapCallCounter()
{
    counting = false;
}

int HeapCallCounter::calls() const noexcept
{
    return heapCalls.load();
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Doesn't go through allocate(), whose bad_alloc would end the program in a noexcept function;
    // null reports the failure.
    note();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    note();
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
