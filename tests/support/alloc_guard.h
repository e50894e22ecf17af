#pragma once

// Counts heap allocations made by one thread while an AllocCounter lives on it.
// A program that links zenu_test_alloc_guard gets the counting hook: under the
// sanitizers the allocator's malloc hook (it sees malloc, calloc, realloc and
// operator new); otherwise a replaced global operator new (malloc not seen).
// The hook lives in one object, so a program links the library once and
// defines no operator new of its own. Also the peak of the bytes held. Single thread: the counter counts only
// the thread that made it.

namespace zt {

// True when the hook sees malloc as well as operator new.
bool AllocHookSeesMalloc();

class AllocCounter {
public:
    AllocCounter();   // zeroes this thread's count and starts counting
    ~AllocCounter();   // stops counting
    AllocCounter(const AllocCounter&) = delete;
    AllocCounter& operator=(const AllocCounter&) = delete;
    void Stop();
    int count() const;
    // The most bytes this thread held at once since the counter started, net of
    // what it freed (sizes as the allocator reports them).
    long long peakBytes() const;
};

}   // namespace zt
