#pragma once
// Owned buffers and files. Sample and scratch buffers come from calloc: the pages
// of a large block ring stay untouched, and cost no memory, until a block is first
// written. Records are made with new and deleted by their owner; the arrays in the
// records that cross the flat interface (a playlist item's parts and levels) stay
// malloc'd because their holders free them with std::free.
//
// Threads: plain values; whoever owns the record owns its buffers.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Buffer = std::unique_ptr<T[], FreeDeleter>;

// n zeroed elements; empty when n is 0 or memory is short.
template <typename T>
Buffer<T> ZeroedBuffer(size_t n) {
    static_assert(std::is_trivially_copyable<T>::value, "calloc'd elements need no constructor");
    return Buffer<T>(static_cast<T*>(n ? std::calloc(n, sizeof(T)) : nullptr));
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;
