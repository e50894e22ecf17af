#include "alloc_guard.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZT_SANITIZER_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

// Thread-local so allocations of the engine's other threads, and of gtest
// itself on them, do not count.
thread_local bool tCounting = false;
thread_local int tAllocations = 0;

void Count() {
    if (tCounting) ++tAllocations;
}

#if defined(ZT_SANITIZER_HOOKS)
void MallocHook(const volatile void*, size_t) { Count(); }
void FreeHook(const volatile void*) {}
// Installed before main, when this object is linked in.
const bool gHooked = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
#endif

}   // namespace

#if !defined(ZT_SANITIZER_HOOKS)
// The sanitizers own operator new; replacing it there would hide their checks.
void* operator new(size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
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
    tCounting = true;
}
AllocCounter::~AllocCounter() { Stop(); }
void AllocCounter::Stop() { tCounting = false; }
int AllocCounter::count() const { return tAllocations; }

}   // namespace zt
