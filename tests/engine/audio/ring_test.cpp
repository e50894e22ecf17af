#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "audio/spsc_ring.h"

namespace {

struct Ring {
    std::vector<int32_t> storage = std::vector<int32_t>(SpscRing::kFrames);
    SpscRing ring;
    explicit Ring(int target) {
        ring.Attach(storage.data());
        ring.Reset(target);
    }
    void Write(int frames, int32_t first = 0) {
        std::vector<int32_t> x(frames);
        for (int i = 0; i < frames; ++i) x[i] = first + i;
        ring.Write(x.data(), frames, 1);
    }
};

// The fill level both sides see, from a start index (near the 32-bit wrap in some
// cases) after the writer and the reader moved their indices by some items.
TEST(SpscIndex, FillLevelAcrossUnderrunOverrunAndWrap) {
    constexpr int32_t kSize = 16;
    struct Case {
        const char* name;
        uint32_t start;
        uint32_t written, taken;
        int32_t fill;
        bool underrun, overrun;
    };
    const Case cases[] = {
        {"empty", 0, 0, 0, 0, false, false},
        {"some", 0, 5, 2, 3, false, false},
        {"full", 0, kSize, 0, kSize, false, false},
        {"lapped by one", 0, kSize + 1, 0, kSize + 1, false, true},
        {"reader one ahead", 0, 3, 4, -1, true, false},
        {"reader far ahead", 0, 0, 1000, -1000, true, false},
        {"full across the wrap", 0xFFFFFFF8u, kSize, 0, kSize, false, false},
        {"some across the wrap", 0xFFFFFFFEu, 7, 1, 6, false, false},
        {"lapped across the wrap", 0xFFFFFFF0u, 40, 3, 37, false, true},
        {"reader ahead across the wrap", 0xFFFFFFFFu, 1, 3, -2, true, false},
        {"both wrapped", 0xFFFFFFFFu, 100, 90, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpscIndex index;
        index.Reset(c.start);
        uint32_t w = 0, r = 0;
        index.WriteIndex(&w);
        index.WriteUpdate(w + c.written);
        index.ReadIndex(&r);
        index.ReadUpdate(r + c.taken);
        const int32_t writerFill = index.WriteIndex(&w);
        const int32_t readerFill = index.ReadIndex(&r);
        EXPECT_EQ(writerFill, c.fill);
        EXPECT_EQ(readerFill, c.fill);
        EXPECT_EQ(w, c.start + c.written);
        EXPECT_EQ(r, c.start + c.taken);
        EXPECT_EQ(readerFill < 0, c.underrun);
        EXPECT_EQ(readerFill > kSize, c.overrun);
        // Slots map by masking, so the wrap of the index lands on the next slot.
        EXPECT_EQ((w & (kSize - 1)), ((c.start & (kSize - 1)) + c.written) & (kSize - 1));
    }
}

// Each case: target, frames written before the read, block size; then what the
// read rules do with the read position.
TEST(SpscRing, DistanceRules) {
    struct Case {
        const char* what;
        int target, written, block;
        bool farRule;
        SpscRing::Read result;
        int readAfter;   // read position after Begin (before Consume)
        bool movedFar, resetAhead;
    } cases[] = {
        {"unset", 2400, 0, 480, true, SpscRing::Read::Unset, 0, false, false},
        {"at target", 2400, 480, 480, true, SpscRing::Read::Ready, 0, false, false},
        // Target 2400 and 3700 frames beyond the block: forward by 1200, and played.
        {"too far", 2400, 3700 + 480 - 2400, 480, true, SpscRing::Read::Ready, 1200, true, false},
        {"too close", 400, 1, 480, true, SpscRing::Read::TooClose, 0, false, false},
        {"target 0 reads right behind", 0, 480, 480, true, SpscRing::Read::Ready, 0, false, false},
        // More than 8192 beyond the block: one block behind the writer.
        {"far ahead", 400, 9000, 480, true, SpscRing::Read::Ready, 9400 - 480, false, true},
        {"far ahead, receive ring", 400, 9000, 480, false, SpscRing::Read::Ready, 200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ring r(c.target);
        if (c.written) r.Write(c.written);
        RingSpan span{};
        int distance = 0;
        bool far = false, ahead = false;
        EXPECT_EQ(r.ring.Begin(c.block, 1, c.farRule, &span, &distance, &far, &ahead), c.result);
        EXPECT_EQ(r.ring.ReadPosition(), c.readAfter);
        EXPECT_EQ(far, c.movedFar);
        EXPECT_EQ(ahead, c.resetAhead);
    }
}

TEST(SpscRing, TargetsAreCappedAtHalfTheRing) {
    Ring r(0);
    for (int target : {-5, 0, 4800, 8192, 19200}) {
        r.ring.SetTarget(target);
        EXPECT_EQ(r.ring.Target(), target < 0 ? 0 : std::min(target, SpscRing::kFrames / 2));
    }
}

TEST(SpscRing, WritesStartTargetAheadAndReadsWrapAround) {
    Ring r(100);
    r.Write(16000);   // starts at 100, ends at 16100 mod 16384
    EXPECT_EQ(r.ring.WritePosition(), 16100);
    // Walk the reader close behind the writer by consuming, then read across the end.
    RingSpan span{};
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(r.ring.Begin(400, 1, false, &span, nullptr, nullptr, nullptr), SpscRing::Read::Ready);
        r.ring.Consume(400);
        r.Write(400, 16000 + i * 400);
    }
    ASSERT_EQ(r.ring.Begin(400, 1, false, &span, nullptr, nullptr, nullptr), SpscRing::Read::Ready);
    EXPECT_EQ(span.firstFrames + span.secondFrames, 400);
}

TEST(SpscRing, UnderrunAndOverrunAreDetectedAndCounted) {
    Ring r(480);
    RingSpan span{};
    r.Write(480);
    ASSERT_EQ(r.ring.Begin(480, 1, false, &span, nullptr, nullptr, nullptr), SpscRing::Read::Ready);
    r.ring.Consume(480);
    // Nothing new written: the reader is too close, it outputs silence and stays.
    const int read = r.ring.ReadPosition();
    EXPECT_EQ(r.ring.Begin(480, 1, false, &span, nullptr, nullptr, nullptr), SpscRing::Read::TooClose);
    EXPECT_EQ(r.ring.ReadPosition(), read);
    EXPECT_EQ(r.ring.Underruns(), 1u);
    EXPECT_EQ(r.ring.Overruns(), 0u);

    // The writer laps the reader: without the frame totals the positions modulo the
    // ring would look like a small lead and stale audio would be played.
    r.Write(SpscRing::kFrames + 100, 1000000);
    ASSERT_EQ(r.ring.Begin(480, 1, false, &span, nullptr, nullptr, nullptr), SpscRing::Read::Ready);
    EXPECT_EQ(r.ring.Overruns(), 1u);
    // It restarts one target plus a block behind the writer, on fresh samples.
    const int32_t expectFirst = 1000000 + SpscRing::kFrames + 100 - 480 - 480;
    EXPECT_EQ(span.first[0], expectFirst);
}

// A writer and a reader thread: every frame the reader takes is in order, never
// torn, and every slip the rules absorb is counted.
TEST(SpscRing, ConcurrentWriterAndReaderKeepOrder) {
    // Like two device threads: the writer keeps about 20 ms ahead of the reader.
    Ring r(960);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::vector<int32_t> x(240);
        int32_t next = 1;
        for (int block = 0; block < 2000; ++block) {
            while (((r.ring.WritePosition() - r.ring.ReadPosition()) & SpscRing::kMask) > 4000 &&
                   r.ring.WritePosition() >= 0)
                std::this_thread::yield();
            for (int32_t& v : x) v = next++;
            r.ring.Write(x.data(), 240, 1);
        }
        done = true;
    });
    int64_t last = -1;
    int reads = 0;
    bool ordered = true;
    while (true) {
        RingSpan span{};
        const uint32_t catchups = r.ring.Catchups();
        if (r.ring.Begin(240, 1, false, &span, nullptr, nullptr, nullptr) == SpscRing::Read::Ready) {
            // A reader that fell behind skips ahead, and says so.
            const bool skipped = r.ring.Catchups() != catchups;
            for (int i = 0; i < 240; ++i) {
                const int32_t v = i < span.firstFrames ? span.first[i] : span.second[i - span.firstFrames];
                // The target's worth of silence comes first; then every frame in order.
                if (v == 0 && last <= 0) continue;
                if (last > 0 && !(v == last + 1 || (i == 0 && skipped && v > last))) ordered = false;
                last = v;
            }
            r.ring.Consume(240);
            ++reads;
        } else if (done.load()) {
            break;
        }
        std::this_thread::yield();
    }
    writer.join();
    EXPECT_TRUE(ordered);
    EXPECT_GT(reads, 100);
    EXPECT_EQ(r.ring.Overruns(), 0u);
}

}   // namespace
