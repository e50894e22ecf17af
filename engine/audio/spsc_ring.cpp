#include "audio/spsc_ring.h"

#include <cstddef>
#include <cstring>

void SpscRing::Reset(int target) {
    SetTarget(target);
    write_.store(-1, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
    written_.store(0, std::memory_order_relaxed);
    taken_.store(0, std::memory_order_relaxed);
    overruns_.store(0, std::memory_order_relaxed);
    underruns_.store(0, std::memory_order_relaxed);
    catchups_.store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
}

void SpscRing::Write(const int32_t* frames, int count, int channels) {
    if (!storage_ || count <= 0) return;
    if (count > kFrames) {
        frames += static_cast<size_t>(count - kFrames) * channels;
        count = kFrames;
    }
    int w = write_.load(std::memory_order_relaxed);
    uint64_t total = written_.load(std::memory_order_relaxed);
    if (w < 0) {
        // Start `target` ahead of where the reader stands now.
        const int target = Target();
        w = (read_.load(std::memory_order_acquire) + target) & kMask;
        total = taken_.load(std::memory_order_acquire) + static_cast<uint64_t>(target);
    }
    const int first = count < kFrames - w ? count : kFrames - w;
    std::memcpy(storage_ + static_cast<size_t>(w) * channels, frames,
                sizeof(int32_t) * static_cast<size_t>(first) * channels);
    if (count > first)
        std::memcpy(storage_, frames + static_cast<size_t>(first) * channels,
                    sizeof(int32_t) * static_cast<size_t>(count - first) * channels);
    written_.store(total + static_cast<uint64_t>(count), std::memory_order_release);
    write_.store((w + count) & kMask, std::memory_order_release);
}

SpscRing::Read SpscRing::Begin(int count, int channels, bool farAheadRule, RingSpan* span,
                               int* distance, bool* movedFar, bool* resetAhead) {
    if (movedFar) *movedFar = false;
    if (resetAhead) *resetAhead = false;
    if (distance) *distance = 0;
    if (write_.load(std::memory_order_acquire) < 0 || !storage_) return Read::Unset;
    // The write position is the frame total modulo the ring; taking both from one
    // load keeps them consistent while the writer moves on.
    const uint64_t written = written_.load(std::memory_order_acquire);
    const int w = static_cast<int>(written & kMask);
    int r = read_.load(std::memory_order_relaxed);
    uint64_t taken = taken_.load(std::memory_order_relaxed);
    const int target = Target();

    // A writer that lapped the reader has overwritten what it would read: the
    // positions modulo the ring no longer say anything, so restart one target behind.
    const int64_t lead = static_cast<int64_t>(written - taken);
    if (lead > kFrames - count || lead < 0) {
        overruns_.fetch_add(1, std::memory_order_relaxed);
        const int back = target + count < kFrames ? target + count : kFrames - 1;
        r = (w - back) & kMask;
        taken = written - static_cast<uint64_t>(back);
    }

    int d = ((w - r) & kMask) - count;
    if (farAheadRule && d > kFrames / 2) {
        if (resetAhead) *resetAhead = true;
        r = (w - count) & kMask;
        taken = written - static_cast<uint64_t>(count);
        d = count;
    }
    if (d > target + target / 2) {
        if (movedFar) *movedFar = true;
        catchups_.fetch_add(1, std::memory_order_relaxed);
        r = (r + target / 2) & kMask;
        taken += static_cast<uint64_t>(target / 2);
    }
    read_.store(r, std::memory_order_release);
    taken_.store(taken, std::memory_order_release);
    if (distance) *distance = d;
    if (d < target / 2) {
        underruns_.fetch_add(1, std::memory_order_relaxed);
        return Read::TooClose;
    }
    const int first = count < kFrames - r ? count : kFrames - r;
    span->first = storage_ + static_cast<size_t>(r) * channels;
    span->firstFrames = first;
    span->second = storage_;
    span->secondFrames = count - first;
    return Read::Ready;
}

void SpscRing::Consume(int count) {
    const int r = read_.load(std::memory_order_relaxed);
    taken_.store(taken_.load(std::memory_order_relaxed) + static_cast<uint64_t>(count),
                 std::memory_order_release);
    read_.store((r + count) & kMask, std::memory_order_release);
}
