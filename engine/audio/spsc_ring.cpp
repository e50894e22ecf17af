#include "audio/spsc_ring.h"

#include <cstddef>
#include <cstring>

void SpscRing::Reset(int target) {
    SetTarget(target);
    index_.Reset(0);
    started_.store(false, std::memory_order_relaxed);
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
    uint32_t total = 0;
    index_.WriteIndex(&total);   // the writer never waits; the reader judges the fill
    const bool started = started_.load(std::memory_order_relaxed);
    if (!started) {
        // Start `target` ahead of where the reader stands now (it does not move
        // before the first write).
        total = index_.Taken() + static_cast<uint32_t>(Target());
    }
    const int w = static_cast<int>(total & kMask);
    const int first = count < kFrames - w ? count : kFrames - w;
    std::memcpy(storage_ + static_cast<size_t>(w) * channels, frames,
                sizeof(int32_t) * static_cast<size_t>(first) * channels);
    if (count > first)
        std::memcpy(storage_, frames + static_cast<size_t>(first) * channels,
                    sizeof(int32_t) * static_cast<size_t>(count - first) * channels);
    index_.WriteUpdate(total + static_cast<uint32_t>(count));
    if (!started) started_.store(true, std::memory_order_release);
}

SpscRing::Read SpscRing::Begin(int count, int channels, bool farAheadRule, RingSpan* span, int* distance,
                               bool* movedFar, bool* resetAhead) {
    if (movedFar) *movedFar = false;
    if (resetAhead) *resetAhead = false;
    if (distance) *distance = 0;
    if (!started_.load(std::memory_order_acquire) || !storage_) return Read::Unset;
    // One load of the write index gives both the write position and the fill level,
    // consistent while the writer moves on.
    uint32_t taken = 0;
    const int32_t lead = index_.ReadIndex(&taken);
    const uint32_t written = taken + static_cast<uint32_t>(lead);
    const int w = static_cast<int>(written & kMask);
    int r = static_cast<int>(taken & kMask);
    const int target = Target();

    // A writer that lapped the reader has overwritten what it would read: the
    // positions modulo the ring no longer say anything, so restart one target behind.
    if (lead > kFrames - count || lead < 0) {
        overruns_.fetch_add(1, std::memory_order_relaxed);
        const int back = target + count < kFrames ? target + count : kFrames - 1;
        r = (w - back) & kMask;
        taken = written - static_cast<uint32_t>(back);
    }

    int d = ((w - r) & kMask) - count;
    if (farAheadRule && d > kFrames / 2) {
        if (resetAhead) *resetAhead = true;
        r = (w - count) & kMask;
        taken = written - static_cast<uint32_t>(count);
        d = count;
    }
    if (d > target + target / 2) {
        if (movedFar) *movedFar = true;
        catchups_.fetch_add(1, std::memory_order_relaxed);
        r = (r + target / 2) & kMask;
        taken += static_cast<uint32_t>(target / 2);
    }
    index_.ReadUpdate(taken);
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
    uint32_t taken = 0;
    index_.ReadIndex(&taken);
    index_.ReadUpdate(taken + static_cast<uint32_t>(count));
}
