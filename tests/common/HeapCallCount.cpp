/*
 * Routes the program's heap calls through note() on their way to the allocator, or has the
 * sanitizer's hooks report them there. note() adds to one process-wide total, but only when the
 * calling thread's own flag is up. The constructor raises that flag and the destructor lowers it,
 * so work on other threads goes uncounted. A malloc followed by its free counts as 2.
 */
#include "HeapCallCount.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

namespace
{
// Thread-local storage of the program itself: reading it never allocates.
thread_local bool counting = false;
std::atomic<int> heapCalls{0};

void note() noexcept
{
    if (counting)
        heapCalls.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizers' run-time interface (GCC ships the run-times but not this header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                                         void (*onRelease)(const volatile void*));

namespace
{
void onAllocation(const volatile void*, std::size_t)
{
    note();
}
// Releasing null does no heap work, so it is left out, as in free() below.
void onRelease(const volatile void* p)
{
    if (p != nullptr)
        note();
}
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease);
} // namespace

#else

// glibc's own entry points, which its documentation names for a program that replaces the allocator.
extern "C"
{
    void* __libc_malloc(std::size_t size) noexcept;
    void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
    void* __libc_realloc(void* p, std::size_t size) noexcept;
    void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
    void __libc_free(void* p) noexcept;

    void* malloc(std::size_t size) noexcept
    {
        note();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        note();
        return __libc_calloc(count, size);
    }
    // Counts as one call even when the block has to move, because the copy and release happen
    // inside glibc.
    void* realloc(void* p, std::size_t size) noexcept
    {
        note();
        return __libc_realloc(p, size);
    }
    void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        note();
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        note();
        return __libc_memalign(alignment, size);
    }
    // Reports failure through the return value and leaves *result untouched; the attempt has been
    // counted by then.
    int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
    {
        note();
        void* p = __libc_memalign(alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }
    void free(void* p) noexcept
    {
        if (p != nullptr)
            note();
        __libc_free(p);
    }
}

#endif

namespace stress
{
HeapCallCount::HeapCallCount() noexcept
{
    // The total is zeroed before the flag goes up, so a count starts from 0 whatever an earlier
    // one left.
    heapCalls = 0;
    counting = true;
}

HeapCallCount::~HeapCallCount()
{
    counting = false;
}

int HeapCallCount::calls() const noexcept
{
    return heapCalls.load();
}
} // namespace stress
