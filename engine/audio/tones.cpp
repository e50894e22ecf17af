/*
 * Generates key and alert tones with pairs of integer oscillators and adds them to blocks of
 * samples, which are halved while a tone sounds. The start functions set coefficients and states
 * and then publish a frame count; the mixers run while that count lasts and write back what is
 * left. The send and local paths have their own states and counters but share the coefficients.
 */
#include "audio/tones.h"

#include <cstddef>
#include <cmath>

#include "audio/sample_ops.h"

namespace {

constexpr int32_t kToneStart = 8000;
constexpr double kRowHz[4] = {697, 770, 852, 941};
constexpr double kColumnHz[3] = {1209, 1336, 1477};

// The oscillator products are 32-bit with an arithmetic shift; the states stay near
// +-11314, so the products cannot overflow.
inline int32_t Mul16(int32_t a, int32_t b) { return (a * b) >> 16; }

}   // namespace

// Phase step per frame in radians, scaled by 65536: 697 Hz at 48000 gives 5979. A rate of zero or
// less gives 0, which leaves an oscillator standing still.
int32_t ToneCoefficient(double hz, int inputRate) {
    if (inputRate <= 0) return 0;
    return static_cast<int32_t>(2.0 * M_PI * hz * 65536.0 / inputRate);
}

void ToneStartDtmf(ToneState* t, int key, int durationMs, int inputRate) {
    // A rejected request returns before the counters are cleared, so a running tone carries on.
    if (key < 1 || key > 12 || durationMs < 0) return;
    // Stop the running tone first, then set coefficients and states, then the counters,
    // so a device thread never runs a counter with an older request's coefficients.
    t->sendRemaining.store(0, std::memory_order_release);
    t->localRemaining.store(0, std::memory_order_release);
    // Keys count row by row from 1: key 5 takes row 1 and column 1, 770 and 1336 Hz.
    const int32_t c1 = ToneCoefficient(kRowHz[(key - 1) / 3], inputRate);
    const int32_t c2 = ToneCoefficient(kColumnHz[(key - 1) % 3], inputRate);
    t->coef1.store(c1, std::memory_order_relaxed);
    t->coef2.store(c2, std::memory_order_relaxed);
    t->send[0] = t->send[1] = t->send[2] = t->send[3] = kToneStart;
    // With a zero coefficient the state never moves, so starting it at 8000 would add a constant
    // offset to the output.
    t->local[0] = c1 ? kToneStart : 0;
    t->local[1] = kToneStart;
    t->local[2] = c2 ? kToneStart : 0;
    t->local[3] = kToneStart;
    // The product needs 64 bits: 50000 ms at 48000 is 2.4 billion before the division.
    const int32_t frames = static_cast<int32_t>(static_cast<int64_t>(durationMs) * inputRate / 1000);
    t->localGap.store(0, std::memory_order_relaxed);
    t->sendRemaining.store(frames, std::memory_order_release);
    t->localRemaining.store(frames, std::memory_order_release);
}

void ToneStartAlert(ToneState* t, int inputRate) {
    t->sendRemaining.store(0, std::memory_order_release);
    t->localRemaining.store(0, std::memory_order_release);
    t->coef1.store(ToneCoefficient(480, inputRate), std::memory_order_relaxed);
    t->coef2.store(0, std::memory_order_relaxed);
    t->send[0] = t->send[1] = t->send[2] = t->send[3] = kToneStart;
    t->local[0] = t->local[1] = kToneStart;
    t->local[2] = 0;
    t->local[3] = kToneStart;
    // The last half of the count is silence: at 48000 the tone sounds for 24000 frames, then
    // pauses for 24000.
    t->localGap.store(500 * inputRate / 1000, std::memory_order_relaxed);
    t->localRemaining.store(1000 * inputRate / 1000, std::memory_order_release);
}

void ToneMixSend(ToneState* t, int32_t* x, int frames, int channels) {
    const int32_t start = t->sendRemaining.load(std::memory_order_acquire);
    int32_t remaining = start;
    if (remaining <= 0) return;
    const int32_t c1 = t->coef1.load(std::memory_order_relaxed);
    const int32_t c2 = t->coef2.load(std::memory_order_relaxed);
    int32_t* s = t->send;
    int i = 0;
    for (; i < frames && remaining > 0; ++i, --remaining) {
        // The second state swings around 8000 rather than 0, so the first starts at its peak and
        // swings about 8000 either way, against about 11314 in ToneMixLocal.
        s[0] += Mul16(kToneStart - s[1], c1);
        s[1] += Mul16(s[0], c1);
        s[2] += Mul16(kToneStart - s[3], c2);
        s[3] += Mul16(s[2], c2);
        // Two peaks of 8000 give 16000 * 65536, just under half of full scale, leaving room for
        // the halved input.
        const int64_t tone = int64_t{s[0] + s[2]} * 65536;
        for (int c = 0; c < channels; ++c) {
            int32_t& v = x[static_cast<size_t>(i) * channels + c];
            v = SaturateToInt32(tone + (v >> 1));
        }
    }
    // A new request may have replaced the counter meanwhile; then it stands.
    int32_t expected = start;
    t->sendRemaining.compare_exchange_strong(expected, remaining);
}

void ToneMixLocal(ToneState* t, int32_t* x, int frames, int channels, int32_t hl, int32_t hr) {
    const int32_t start = t->localRemaining.load(std::memory_order_acquire);
    int32_t remaining = start;
    if (remaining <= 0) return;
    const int32_t gap = t->localGap.load(std::memory_order_relaxed);
    const int32_t c1 = t->coef1.load(std::memory_order_relaxed);
    const int32_t c2 = t->coef2.load(std::memory_order_relaxed);
    // Gain is capped at 65536, the fixed scale of ToneMixSend, reached at hl = 16777216.
    const int64_t gl = hl / 256 > 65536 ? 65536 : hl / 256;
    const int64_t gr = hr / 256 > 65536 ? 65536 : hr / 256;
    int32_t* s = t->local;
    int i = 0;
    for (; i < frames && remaining > 0; ++i, --remaining) {
        // Gap frames still count down, but the oscillators rest and the samples pass at full
        // level.
        if (remaining <= gap) continue;
        // The product is negated before the shift, which rounds it towards -infinity.
        s[0] += Mul16(-s[1], c1);
        s[1] += Mul16(s[0], c1);
        s[2] += Mul16(-s[3], c2);
        s[3] += Mul16(s[2], c2);
        const int64_t tone = s[0] + s[2];
        int32_t* f = x + static_cast<size_t>(i) * channels;
        f[0] = SaturateToInt32(gl * tone + (f[0] >> 1));
        // Channels after the second stay untouched, and mono uses the left gain alone.
        if (channels >= 2) f[1] = SaturateToInt32(gr * tone + (f[1] >> 1));
    }
    int32_t expected = start;
    t->localRemaining.compare_exchange_strong(expected, remaining);
}
