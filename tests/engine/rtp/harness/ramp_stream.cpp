/*
 * Generates a ramp whose value tells its frame number modulo 8192, and uses that to check a
 * received recording. The walk derives the stream's offset shortly after the first sound, then
 * sorts whatever is neither ramp nor silence into concealed losses and unexplained jumps. After a
 * jump it derives the offset anew.
 */
#include "ramp_stream.h"

#include "rtp_harness.h"

namespace zt {

int32_t RampSample(int64_t frame, int channel) {
    // Frame 0 gives -32768, frame 8191 gives 32760 and frame 8192 starts again. The mirror -1 - v
    // keeps -32768 within 16 bits, as 32767.
    const int32_t v = static_cast<int32_t>((frame * 8) & 0xFFFF) - 32768;
    return (channel == 0 ? v : -1 - v) * 65536;
}

void RampSource(int32_t* block, int frames, int channels, int64_t position) {
    for (int i = 0; i < frames; ++i)
        for (int k = 0; k < channels; ++k) block[i * channels + k] = RampSample(position + i, k);
}

int64_t RampOffset(const std::vector<int32_t>& got, size_t at) {
    const int32_t v = got[at * kRampChannels];
    // Undoes RampSample for the left channel: -32760 becomes 8, then frame 1.
    const int64_t phase = ((static_cast<int64_t>(v / 65536) + 32768) / 8) & 0x1FFF;
    return static_cast<int64_t>(at) - phase;
}

bool MatchesRamp(const std::vector<int32_t>& got, size_t m, int64_t offset) {
    for (int k = 0; k < kRampChannels; ++k)
        if (got[m * kRampChannels + k] != RampSample(static_cast<int64_t>(m) - offset, k)) return false;
    return true;
}

ConcealmentWalk WalkConcealment(const std::vector<int32_t>& got) {
    constexpr int C = kRampChannels, B = kRampBlock;
    ConcealmentWalk walk;
    const size_t frames = got.size() / C;
    size_t m = FirstSound(got, C, 1 << 20);
    if (m + kRampRate >= frames) return walk;
    int64_t offset = RampOffset(got, m + 10);
    if (!MatchesRamp(got, m + 10, offset)) return walk;
    walk.started = true;
    while (m + 2 * B < frames) {
        // Silence on both channels is never ramp, since a left value of 0 pairs with -1 on the
        // right.
        if (MatchesRamp(got, m, offset) || (got[m * C] == 0 && got[m * C + 1] == 0)) {
            ++m;
            continue;
        }
        // A concealed block: the previous block backwards ...
        bool backwards = m >= static_cast<size_t>(B);
        for (int i = 0; backwards && i < B; ++i)
            for (int k = 0; k < C; ++k)
                backwards = backwards && got[(m + i) * C + k] == got[(m - 1 - i) * C + k];
        // ... then the next block faded in from the block before the loss.
        bool faded = backwards;
        for (int i = 0; faded && i < B; ++i)
            for (int k = 0; k < C; ++k) {
                const size_t at = m + B + i;
                const int64_t fresh = RampSample(static_cast<int64_t>(at) - offset, k);
                const int64_t last = got[(m - B + i) * C + k];
                // At i = 64 this is one quarter fresh and three quarters last.
                const int32_t want = static_cast<int32_t>((i * fresh + (B - i) * last) / B);
                faded = faded && got[at * C + k] == want;
            }
        if (backwards && faded) {
            ++walk.concealed;
            m += 2 * B;
        } else {
            ++walk.unexplained;
            offset = RampOffset(got, m);
            ++m;
        }
    }
    return walk;
}

}   // namespace zt
