#pragma once
#include <chrono>
#include <cstdint>

// Monotonic milliseconds: never jumps with the wall clock and never wraps.
inline int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
