#pragma once
// Single-producer, single-consumer rings. SpscIndex is the one index pair every ring
// of the engine uses: the writer thread owns the write index, the reader thread owns
// the read index, each only loads the other's (acquire/release), and the storage
// belongs to the caller. SpscRing builds the sample ring between two device threads
// on it; its distance rules are the audio paths' latency policy.
#include <atomic>
#include <cstdint>

// Both indices count items ever written / read and wrap at 2^32; an item's slot is its
// index masked by the (power of two) ring size. The fill level, write - read as a
// signed number, goes negative when the reader got ahead of the writer (underrun)
// and above the ring size when the writer lapped the reader (overrun), so neither
// passes unnoticed: the caller checks it and counts what it drops. No lock, no
// allocation.
class SpscIndex {
public:
    // Writer: the index to write at next; returns the fill level.
    int32_t WriteIndex(uint32_t* index) const {
        *index = write_.load(std::memory_order_relaxed);
        return static_cast<int32_t>(*index - read_.load(std::memory_order_acquire));
    }
    // Writer: publishes every item before `index`.
    void WriteUpdate(uint32_t index) { write_.store(index, std::memory_order_release); }
    // Reader: the index to read at next; returns the fill level.
    int32_t ReadIndex(uint32_t* index) const {
        *index = read_.load(std::memory_order_relaxed);
        return static_cast<int32_t>(write_.load(std::memory_order_acquire) - *index);
    }
    // Reader: hands every slot before `index` back to the writer.
    void ReadUpdate(uint32_t index) { read_.store(index, std::memory_order_release); }
    // Not concurrent with either side.
    void Reset(uint32_t start = 0) {
        read_.store(start, std::memory_order_relaxed);
        write_.store(start, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    // Any thread, for diagnostics and tests.
    uint32_t Written() const { return write_.load(std::memory_order_acquire); }
    uint32_t Taken() const { return read_.load(std::memory_order_acquire); }

private:
    std::atomic<uint32_t> read_{0};
    std::atomic<uint32_t> write_{0};
};

// Frames of a sample ring's storage, as SpscRing hands them to its reader.
struct RingSpan {
    const int32_t* first;   // frames from the read position to the end of the storage
    int firstFrames;
    const int32_t* second;   // the rest, from the start of the storage
    int secondFrames;
};

// Samples from one device thread (the writer) to another (the reader). The writer
// never waits: a writer that laps the reader is an overrun the reader detects from
// the fill level, restarts behind and counts.
class SpscRing {
public:
    static constexpr int kFrames = 16384;
    static constexpr int kMask = kFrames - 1;

    enum class Read { Unset, TooClose, Ready };

    // Not concurrent with the audio threads.
    void Attach(int32_t* storage) { storage_ = storage; }
    void Reset(int target);
    // A target beyond half the ring could never be kept (at 192 kHz a tenth of a
    // second is more than the whole ring), so it is capped there.
    void SetTarget(int target) {
        target_.store(target < 0 ? 0 : (target > kFrames / 2 ? kFrames / 2 : target),
                      std::memory_order_relaxed);
    }
    int Target() const { return target_.load(std::memory_order_relaxed); }
    // -1 until the first write after a reset.
    int WritePosition() const {
        return started_.load(std::memory_order_acquire) ? static_cast<int>(index_.Written() & kMask) : -1;
    }
    int ReadPosition() const { return static_cast<int>(index_.Taken() & kMask); }

    // Writer. The first write after a reset starts `target` frames ahead of the reader.
    void Write(const int32_t* frames, int count, int channels);

    // Reader. Applies the distance rules for a block of `count` frames. `farAheadRule`
    // resets a reader more than half the ring behind to one block behind the writer
    // (the monitor ring). On Ready, `span` describes the frames to take; call
    // Consume(count) once they are copied. `distance` receives the distance beyond
    // the block that the rules judged, for traces.
    Read Begin(int count, int channels, bool farAheadRule, RingSpan* span, int* distance, bool* movedFar,
               bool* resetAhead);
    void Consume(int count);

    uint32_t Overruns() const { return overruns_.load(std::memory_order_relaxed); }
    uint32_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }
    uint32_t Catchups() const { return catchups_.load(std::memory_order_relaxed); }

private:
    int32_t* storage_ = nullptr;
    SpscIndex index_;   // in frames
    std::atomic<bool> started_{false};   // set by the writer's first write
    std::atomic<int> target_{0};
    std::atomic<uint32_t> overruns_{0};
    std::atomic<uint32_t> underruns_{0};
    std::atomic<uint32_t> catchups_{0};
};
