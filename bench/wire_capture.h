#pragma once
// The wire between two engines in a benchmark: the sender's output callback (sender
// thread) keeps each packet, the benchmark's thread takes them under the lock and
// feeds the receiving engine.

#include <cstdint>
#include <mutex>
#include <vector>

namespace zb {

inline std::mutex gLock;
inline std::vector<std::vector<uint8_t>> gWire;

inline void ToWire(const uint8_t* p, int n) {
    std::lock_guard<std::mutex> lock(gLock);
    gWire.emplace_back(p, p + n);
}

}   // namespace zb
