#pragma once
// The ramp stream the impairment tests send (L16, 48 kHz stereo, 256-frame
// packets) and the checks that read it back frame by frame: where the ramp is
// intact, and where the receiver concealed a lost packet.
//
// Threads: free functions on caller-owned buffers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zt {

constexpr int kRampRate = 48000;
constexpr int kRampChannels = 2;
constexpr int kRampBlock = 256;   // L16 stereo frames per packet

// A rising ramp on the left, a falling one on the right, as 16-bit values.
int32_t RampSample(int64_t frame, int channel);
void RampSource(int32_t* block, int frames, int channels, int64_t position);
// The offset d with got[m] = ramp(m - d) near frame `at` (the ramp repeats every
// 8192 frames; within a run that is enough to compare frame by frame).
int64_t RampOffset(const std::vector<int32_t>& got, size_t at);
bool MatchesRamp(const std::vector<int32_t>& got, size_t m, int64_t offset);

struct ConcealmentWalk {
    bool started = false;   // the ramp was found after the first sound
    int concealed = 0;   // blocks played backwards, then the next one faded in
    int unexplained = 0;   // other places where the ramp jumps
};
// Walks the received ramp from its first sound: each lost packet must show as the
// previous block backwards followed by a cross-fade into the fresh ramp.
ConcealmentWalk WalkConcealment(const std::vector<int32_t>& got);

}   // namespace zt
