#pragma once
// A clock the test advances exactly. Components read it through the engine's TimeSource:
//   zt::TestClock clock;  TimeSource source{&zt::TestClock::Read, &clock};
// Read may be called from any thread; Advance and Set from the test's thread.
#include <atomic>
#include <cstdint>

namespace zt {

class TestClock {
public:
    // Far from zero, so code that subtracts a lead or a latency never goes negative.
    explicit TestClock(int64_t startMs = 1000000) : now_(startMs) {}

    int64_t Now() const { return now_.load(std::memory_order_acquire); }
    void Advance(int64_t ms) { now_.fetch_add(ms, std::memory_order_acq_rel); }
    void Set(int64_t ms) { now_.store(ms, std::memory_order_release); }

    static int64_t Read(void* self) { return static_cast<TestClock*>(self)->Now(); }

private:
    std::atomic<int64_t> now_;
};

}   // namespace zt
