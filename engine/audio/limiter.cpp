/*
 * Mixes or scales 32-bit samples as 24-bit values in 64-bit arithmetic, then passes them through a
 * limiter whose gain comes from an envelope and a table. The envelope belongs to the caller and
 * must persist from block to block, since it carries the release. The microphone path first adopts
 * settings published by another thread, then runs DC removal, lo-cut bands, gain and the same
 * limiter on each channel. Publishing and adopting meet only in a sequence counter and the pending
 * copy, so neither side waits for the other.
 */
#include "audio/limiter.h"

#include <cstddef>
#include <cmath>
#include <cstring>

#include "audio/sample_ops.h"

namespace {

// The struct lets a constexpr function return the whole array by value.
struct Table {
    uint32_t entry[kLimiterTableSize];
};

// With n = envelope >> 18, the divisor 124 + 4k equals 4n, so the gain Apply makes of an entry is
// 30 / n. The limited peak therefore stays just under the threshold of 31 * 2^18.
constexpr Table BuildTable() {
    Table t{};
    for (int k = 0; k < kLimiterTableSize; ++k)
        t.entry[k] = static_cast<uint32_t>(3932160 / (124 + 4 * k)) * 65536u;
    return t;
}

// Built by the compiler: the limiter never runs against an unbuilt table.
constexpr Table kTable = BuildTable();
const uint32_t* const gTable = kTable.entry;

// Past this the table's last entry applies; the law brings such values below the
// threshold anyway, and clamping here keeps |v| and the envelope inside 32 bits.
constexpr int64_t kLimitInputMax = int64_t{1} << 30;

inline int64_t ClampLimitInput(int64_t v) {
    if (v > kLimitInputMax) return kLimitInputMax;
    if (v < -kLimitInputMax) return -kLimitInputMax;
    return v;
}

// Attack is immediate, so a loud sample is limited by its own magnitude. Release takes off 1/8192
// per call and stops below 8192, where the shift gives 0, far under the threshold.
inline void Follow(int32_t* envelope, int32_t a) {
    if (a > *envelope) *envelope = a;
    else *envelope -= *envelope >> 13;
}

// Call only with an envelope above the threshold: 31 * 2^18 gives index 0, and anything lower
// would give a negative index. An envelope of 2^30 gives 4065.
inline uint32_t Entry(int32_t e) {
    int index = (e >> 18) - 31;
    if (index > kLimiterTableSize - 1) index = kLimiterTableSize - 1;
    return gTable[index];
}

// The entry is the gain times 2^31, hence the doubling after the shift. For v = 2^23 at an equal
// envelope, index 1 holds 30720 * 65536 and the result is 7864320, or 30 * 2^18.
inline int32_t Apply(int64_t v, uint32_t entry) { return static_cast<int32_t>(((v * entry) >> 32) * 2); }

}   // namespace

void LimiterBuildTable() {}

const uint32_t* LimiterTable() { return gTable; }

int32_t LimitSample(int64_t v, int32_t* envelope) {
    v = ClampLimitInput(v);
    Follow(envelope, static_cast<int32_t>(v < 0 ? -v : v));
    int32_t out = static_cast<int32_t>(v);
    if (*envelope > kLimiterThreshold) out = Apply(v, Entry(*envelope));
    // The shift is done unsigned because shifting a negative signed value left is undefined before
    // C++20.
    return static_cast<int32_t>(static_cast<uint32_t>(out) << 8);
}

void LimitPair(int64_t vl, int64_t vr, int32_t* envelope, int32_t* outL, int32_t* outR) {
    vl = ClampLimitInput(vl);
    vr = ClampLimitInput(vr);
    const int64_t al = vl < 0 ? -vl : vl;
    const int64_t ar = vr < 0 ? -vr : vr;
    Follow(envelope, static_cast<int32_t>(al > ar ? al : ar));
    int32_t l = static_cast<int32_t>(vl);
    int32_t r = static_cast<int32_t>(vr);
    if (*envelope > kLimiterThreshold) {
        // One entry for both sides keeps the stereo balance while limiting.
        const uint32_t entry = Entry(*envelope);
        l = Apply(vl, entry);
        r = Apply(vr, entry);
    }
    *outL = static_cast<int32_t>(static_cast<uint32_t>(l) << 8);
    *outR = static_cast<int32_t>(static_cast<uint32_t>(r) << 8);
}

void MixBlock(int32_t* dst, const int32_t* p, const int32_t* q, int frames, int channels, int32_t aL,
              int32_t aR, int32_t bL, int32_t bR, int32_t* envelope) {
    if (frames <= 0 || channels <= 0) return;
    if (channels == 2) {
        for (int i = 0; i < frames; ++i) {
            // A gain of 2^24 turns the product's high half into the sample >> 8. Each product is
            // at most 2^62 in magnitude, so with gains that are not negative the sum of two fits
            // 64 bits. Both sides are computed before either output is written, which is what
            // allows mixing in place.
            const int64_t l = ((p ? int64_t{aL} * p[2 * i] : 0) + (q ? int64_t{bL} * q[2 * i] : 0)) >> 32;
            const int64_t r =
                ((p ? int64_t{aR} * p[2 * i + 1] : 0) + (q ? int64_t{bR} * q[2 * i + 1] : 0)) >> 32;
            LimitPair(l, r, envelope, &dst[2 * i], &dst[2 * i + 1]);
        }
        return;
    }
    const int samples = frames * channels;
    // All channels share one envelope that steps once per sample, so with four channels it
    // releases four times per frame.
    for (int i = 0; i < samples; ++i) {
        const int64_t v = ((p ? int64_t{aL} * p[i] : 0) + (q ? int64_t{bL} * q[i] : 0)) >> 32;
        dst[i] = LimitSample(v, envelope);
    }
}

void RecordLimitBlock(int32_t* dst, const int32_t* src, int frames, int channels, int32_t gain,
                      int32_t* envelope) {
    MixBlock(dst, src, nullptr, frames, channels, gain, gain, 0, 0, envelope);
}

int32_t GainFactor24(double db) {
    // Written as a negated comparison so that NaN also gives silence.
    if (!(db >= -99.0)) return 0;
    // 0 dB gives 16777216 and 20 dB ten times that. The cap at 4e9 keeps the conversion to 64 bits
    // defined even when the power is infinite.
    return SaturateToInt32(static_cast<int64_t>(std::fmin(std::pow(10.0, db / 20.0) * 16777216.0, 4e9)));
}

int32_t SendGainFactor(double db) {
    if (!(db > -60.0)) return 0;
    return SaturateToInt32(static_cast<int64_t>(std::fmin(std::pow(10.0, db / 20.0) * 1024.0, 4e9)));
}

void LoCutCoefficients(const MicFilter& filter, int band, int inputRate, int32_t* f, int32_t* d) {
    *f = *d = 0;
    if (filter.type[band] != kMicFilterLoCut || inputRate <= 0) return;
    // The cutoff in radians per sample: 100 Hz at 48000 gives about 0.0131.
    float fc = static_cast<float>(filter.frequency[band] * 6.283 / inputRate);
    if (fc > 7.99f) fc = 7.99f;   // keeps the 28-fraction-bit coefficient in range
    const float damping = 1.4f;
    *f = static_cast<int32_t>(fc * 268435456.0f);
    *d = static_cast<int32_t>(damping * 268435456.0f);
}

void SendStagePublish(SendStage* stage) {
    const uint32_t s = stage->sequence.load(std::memory_order_relaxed);
    // An odd count tells the reader that a copy is in progress, and the fence orders it ahead of
    // the copied bytes. The plain load and add of the count rely on there being one publishing
    // thread.
    stage->sequence.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    std::memcpy(static_cast<void*>(&stage->pending), &stage->gui, sizeof stage->gui);
    stage->sequence.store(s + 2, std::memory_order_release);
}

namespace {

// Takes newly published settings, if a whole copy can be had; otherwise the block
// runs with the settings it had and the next block tries again.
void Adopt(SendStage* st) {
    const uint32_t before = st->sequence.load(std::memory_order_acquire);
    // Both counts start at 0, so nothing is adopted before the first publish.
    if (before == st->applied || (before & 1)) return;
    SendStageSettings copy;
    std::memcpy(static_cast<void*>(&copy), &st->pending, sizeof copy);
    std::atomic_thread_fence(std::memory_order_acquire);
    // A changed count means the copy may mix two publishes, so it is dropped.
    if (st->sequence.load(std::memory_order_relaxed) != before) return;
    st->applied = before;
    // Compared before active is overwritten. A generation, unlike a flag, still shows a reset when
    // several publishes fall between two blocks.
    const bool reset = copy.resetGeneration != st->active.resetGeneration;
    st->active = copy;
    if (reset) {
        std::memset(st->dc, 0, sizeof st->dc);
        std::memset(st->bp, 0, sizeof st->bp);
        std::memset(st->lp, 0, sizeof st->lp);
        std::memset(st->envelope, 0, sizeof st->envelope);
    }
}

inline int64_t ClampState(int64_t v) {
    // 256 times the largest 24-bit value: room for any stable band, and the products
    // with 32-bit coefficients stay inside 64 bits.
    constexpr int64_t kMax = int64_t{1} << 31;
    return v > kMax ? kMax : (v < -kMax ? -kMax : v);
}

}   // namespace

void SendStageProcess(SendStage* st, int32_t* x, int frames, int C, int inputRate) {
    Adopt(st);
    // The countdowns run in frames and fall even when the block is otherwise left untouched.
    for (auto& c : st->clipCountdown) {
        const int32_t left = c.load(std::memory_order_relaxed) - frames;
        c.store(left > 0 ? left : 0, std::memory_order_relaxed);
    }
    if (C <= 0 || frames <= 0) return;
    if (C > 8) C = 8;
    const SendStageSettings& s = st->active;
    const bool many = C >= 3;
    // One or two channels pass unchanged when both switches are off; three or more always get DC
    // removal, the first gain and the limiter, but no lo-cut.
    if (!many && !s.filter.enabled && !s.filter.processing) return;

    // The lo-cut bands that run, found once per block.
    int bands[3];
    int bandCount = 0;
    if (!many && s.filter.enabled)
        for (int b = 0; b < 3; ++b)
            if (s.filter.type[b] == kMicFilterLoCut) bands[bandCount++] = b;

    // Frame-major, so the channels' recursions run side by side.
    bool clipped[8] = {};
    for (int i = 0; i < frames; ++i) {
        int32_t* frame = x + static_cast<size_t>(i) * C;
        for (int ch = 0; ch < C; ++ch) {
            const int32_t in = frame[ch];
            if (in > kClipThreshold || in < -kClipThreshold) clipped[ch] = true;
            // DC removal: a leaky integrator of 1/1024.
            int64_t y = (in >> 8) - (st->dc[ch] >> 10);
            // For a steady input of 1000 after the shift, the state settles at 1024000, where y
            // becomes 0.
            st->dc[ch] += y;
            for (int n = 0; n < bandCount; ++n) {
                const int b = bands[n];
                int64_t& bp = st->bp[b][ch];
                int64_t& lp = st->lp[b][ch];
                // Shifting by 32 and multiplying by 16 divides by 2^28, the coefficients' scale.
                // The order matters: hp uses the old bp and lp, bp then takes the new hp, and lp
                // the new bp. Each band's hp feeds the next band.
                const int64_t hp = ClampState(y - ((s.bandD[b] * bp) >> 32) * 16 - lp);
                y = hp;
                bp = ClampState(bp + ((s.bandF[b] * hp) >> 32) * 16);
                lp = ClampState(lp + ((s.bandF[b] * bp) >> 32) * 16);
            }
            const int32_t gain = many ? s.gain[0] : s.gain[ch];
            frame[ch] = LimitSample((y * gain) >> 10, &st->envelope[ch]);
        }
    }
    // A clip seen on the raw input restarts the countdown at one second of frames.
    for (int ch = 0; ch < C; ++ch)
        if (clipped[ch]) st->clipCountdown[ch].store(inputRate, std::memory_order_relaxed);
    // Mono is mirrored so that a reader of the second channel sees the same indication.
    if (C == 1)
        st->clipCountdown[1].store(st->clipCountdown[0].load(std::memory_order_relaxed),
                                   std::memory_order_relaxed);
}
