/*
 * Feeds heap traffic of one thread into thread-local totals that AllocCounter resets, switches on
 * and reads. Under AddressSanitizer the allocator's hooks call Count and Uncount; in other builds
 * the replaced global operators new and delete do. The totals belong to the thread and not to a
 * counter object, so two counters alive on one thread share them, and constructing the second
 * restarts the first.
 */
#include "alloc_guard.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZT_SANITIZER_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#else
#include <malloc.h>
#endif

namespace {

// Thread-local so allocations of the engine's other threads, and of gtest
// itself on them, do not count.
thread_local bool tCounting = false;
thread_local int tAllocations = 0;
thread_local long long tBytes = 0;
thread_local long long tPeakBytes = 0;

void Count(size_t bytes) {
    if (!tCounting) return;
    ++tAllocations;
    tBytes += (long long)bytes;
    // The peak only rises: blocks of 100 and then 50 bytes with no free between them leave it at
    // 150, whatever is freed later.
    if (tBytes > tPeakBytes) tPeakBytes = tBytes;
}

void Uncount(size_t bytes) {
    if (tCounting) tBytes -= (long long)bytes;
}

#if defined(ZT_SANITIZER_HOOKS)
void MallocHook(const volatile void*, size_t size) { Count(size); }
void FreeHook(const volatile void* p) {
    // The size comes from the allocator because the hook receives only the pointer.
    if (p && tCounting) Uncount(__sanitizer_get_allocated_size(p));
}
// Installed before main, when this object is linked in.
const bool gHooked = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
#endif

}   // namespace

#if !defined(ZT_SANITIZER_HOOKS)
// The sanitizers own operator new; replacing it there would hide their checks.
void* operator new(size_t size) {
    Count(size);
    // malloc(0) may return null, which would look like exhaustion here, while operator new must
    // give a non-null pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards without calling Count itself, so an array allocation counts once.
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept {
    // The size has to be read before the free, while the block is still valid.
    if (p) Uncount(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
#endif

namespace zt {

bool AllocHookSeesMalloc() {
#if defined(ZT_SANITIZER_HOOKS)
    return gHooked;
#else
    return false;
#endif
}

AllocCounter::AllocCounter() {
    tAllocations = 0;
    tBytes = 0;
    tPeakBytes = 0;
    tCounting = true;
}
AllocCounter::~AllocCounter() { Stop(); }
// Leaves the totals in place, so count() and peakBytes() can still be read after it.
void AllocCounter::Stop() { tCounting = false; }
int AllocCounter::count() const { return tAllocations; }
long long AllocCounter::peakBytes() const { return tPeakBytes; }

}   // namespace zt
