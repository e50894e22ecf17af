#pragma once
// Positions of a single-producer, single-consumer sample ring. The storage belongs
// to the caller; the writer owns `write`, the reader owns `read`, and each side only
// reads the other's index. Frame totals on both sides let the reader tell a writer
// that lapped it (overrun) from one that is merely ahead, and both kinds of slip are
// counted so they never pass unnoticed. Positions always equal the frame totals
// modulo the ring.

#include <atomic>
#include <cstdint>

struct RingSpan {
    const int32_t* first;   // frames from the read position to the end of the storage
    int firstFrames;
    const int32_t* second;  // the rest, from the start of the storage
    int secondFrames;
};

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
    int WritePosition() const { return write_.load(std::memory_order_acquire); }
    int ReadPosition() const { return read_.load(std::memory_order_acquire); }

    // Writer. The first write after a reset starts `target` frames ahead of the reader.
    void Write(const int32_t* frames, int count, int channels);

    // Reader. Applies the distance rules for a block of `count` frames. `farAheadRule`
    // resets a reader more than half the ring behind to one block behind the writer
    // (the monitor ring). On Ready, `span` describes the frames to take; call
    // Consume(count) once they are copied. `distance` receives the distance beyond
    // the block that the rules judged, for traces.
    Read Begin(int count, int channels, bool farAheadRule, RingSpan* span, int* distance,
               bool* movedFar, bool* resetAhead);
    void Consume(int count);

    uint32_t Overruns() const { return overruns_.load(std::memory_order_relaxed); }
    uint32_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }
    uint32_t Catchups() const { return catchups_.load(std::memory_order_relaxed); }

private:
    int32_t* storage_ = nullptr;
    std::atomic<int> write_{-1};
    std::atomic<int> read_{0};
    std::atomic<int> target_{0};
    std::atomic<uint64_t> written_{0};   // frames ever written (writer)
    std::atomic<uint64_t> taken_{0};     // frames the reader has passed (reader)
    std::atomic<uint32_t> overruns_{0};
    std::atomic<uint32_t> underruns_{0};
    std::atomic<uint32_t> catchups_{0};
};
