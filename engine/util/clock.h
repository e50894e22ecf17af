#pragma once
// Time as the engine reads it. Any thread may call these; a TimeSource is set before the
// component that reads it starts and is not changed while it runs.
#include <chrono>
#include <cstdint>

// Monotonic milliseconds: never jumps with the wall clock and never wraps.
inline int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Where a component reads its time. Tests substitute a clock they advance exactly, so
// jitter-buffer, timer and pacing behaviour does not depend on the scheduler.
using TimeSourceFn = int64_t (*)(void* context);

struct TimeSource {
    TimeSourceFn nowMs = nullptr;   // null: the monotonic clock
    void* context = nullptr;
};

inline int64_t NowMs(const TimeSource& source) {
    return source.nowMs ? source.nowMs(source.context) : MonotonicMs();
}
