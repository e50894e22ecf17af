#include "audio/resampler.h"

#include <cstddef>
#include <cmath>
#include <cstring>
#include <mutex>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kFilterLength = kResamplerTaps - 1;   // entry 7680 is always 0
constexpr int kFilterCentre = 3840;
constexpr double kFilterScale = 27658.56;   // peak 27658, sum 14447736
constexpr double kSincPeriod = 7680.0 / 14.7;
constexpr int32_t kOutputClamp = (1 << 26) - 1;

int32_t gPrototype[kResamplerTaps];
int32_t gShared[kResamplerTaps];
std::once_flag gTablesBuilt;

// From 48 kHz output up the taps are 480 apart (see Stride below) and the first one
// lies at 1..480: each first index has 16 taps, the last of index 480 being the 0 at
// 7680. The same shared-table entries (h x 4096, which is also the per-instance
// table above 32 kHz) are kept here contiguously per first index for vector loads.
constexpr int kWideStride = 480;
constexpr int kWideTaps = 16;
alignas(32) int32_t gWideBank[kWideStride + 1][kWideTaps];

// At 44.1 kHz output the taps are 441 apart: 17 or 18 per first index 1..441, the
// rows zero-filled to 18 and laid out 20 wide so that each row starts aligned.
constexpr int kCdStride = 441;
constexpr int kCdTaps = 18;
constexpr int kCdRow = 20;
alignas(32) int32_t gCdBank[kCdStride + 1][kCdRow];

void BuildTablesOnce() {
    for (int i = 0; i < kResamplerTaps; ++i) {
        const double x = i - kFilterCentre;
        const double u = x / kSincPeriod;
        const double sinc = x == 0 ? 1.0 : std::sin(M_PI * u) / (M_PI * u);
        const double window = 0.5 + 0.5 * std::cos(2.0 * M_PI * x / kResamplerTaps);
        int32_t h = static_cast<int32_t>(kFilterScale * sinc * window);
        // The window leaves only rounding dust at the very ends.
        if (i < 102 || i > 7578) h = 0;
        gPrototype[i] = h;
        gShared[i] = h * 4096;
    }
    gPrototype[kFilterLength] = 0;
    gShared[kFilterLength] = 0;
    for (int first = 1; first <= kWideStride; ++first)
        for (int k = 0; k < kWideTaps; ++k) gWideBank[first][k] = gShared[first + k * kWideStride];
    for (int first = 1; first <= kCdStride; ++first)
        for (int k = 0; k < kCdRow; ++k) {
            const int index = first + k * kCdStride;
            gCdBank[first][k] = k < kCdTaps && index < kFilterLength ? gShared[index] : 0;
        }
}

int Step(const ResamplerState* s) { return s->outputRate / 100; }
int Inc(const ResamplerState* s) { return s->inputRate / 100; }

// Taps are `step` indices apart, so the filter's gain is 441 / step and its corner
// sits near 0.46 of the output rate. Above 48 kHz output that would cost 6.7 dB at
// 96 kHz and 12.8 dB at 192 kHz, and the corner would climb past the input's own
// band, letting the images through. Above 48 kHz the taps therefore stay 480
// indices apart and the phase is scaled to that spacing: every output rate from
// 48 kHz up keeps the 48 kHz gain (441 / 480) and a corner below the input band.
constexpr int kWidestStride = kWideStride;
int Stride(int step) { return step > kWidestStride ? kWidestStride : step; }
int FirstIndex(int step, int phase) {
    return step > kWidestStride ? kWidestStride - phase * kWidestStride / step : step - phase;
}

inline int32_t Finish(int64_t sum) {
    if (sum > kOutputClamp) sum = kOutputClamp;
    if (sum < -kOutputClamp) sum = -kOutputClamp;
    return static_cast<int32_t>(sum) * 32;
}

// Input frames beyond the current position that one output can touch, for any phase.
int LookAhead(int step) {
    const int stride = Stride(step);
    return (kFilterLength - 1 + stride - 1) / stride + 1;
}

// The corner above sits near 0.46 of the input rate x stride / 480, so from an input
// rate well above the output rate (above about 52 kHz into 48 kHz) it lies beyond
// the output's Nyquist frequency and everything above it folds back. There the filter
// is stretched in time by input / output: the taps lie stride x step / inc indices
// apart (rounded to whole indices), the phase is scaled to that spacing, and the
// coefficients are scaled by spacing / stride to keep the gain. The output then has
// the corner the same filter has at equal rates, at inc / step times the taps and
// look-ahead.
bool Stretched(int step, int inc) {
    return static_cast<int64_t>(inc) * Stride(step) * 147 > static_cast<int64_t>(step) * 76800;
}

int StretchedSpacing(int step, int inc) {
    const int spacing = static_cast<int>((static_cast<int64_t>(Stride(step)) * step + inc / 2) / inc);
    return spacing > 0 ? spacing : 1;
}

int StretchedLookAhead(int step, int inc) {
    const int spacing = StretchedSpacing(step, inc);
    return (kFilterLength - 1 + spacing - 1) / spacing + 1;
}

// The spacing is at most 441 (stride x step / inc where Stretched holds). The bank
// has a row for each first index 0 to spacing, ceil(7680 / spacing) + 5 entries long
// (a frame reads up to three beyond its taps) and rounded up to 32 bytes, so that
// every row starts aligned: at most 15376 entries, at a spacing of 1.
int StretchedRow(int spacing) { return ((kFilterLength + spacing - 1) / spacing + 5 + 3) / 4 * 4; }

// One output frame of the stretched filter: the taps of first index i lie in row i
// of the bank. The scaled phase falls between two entries, by the same fraction for
// every tap, so each coefficient is read between its two neighbours (the next row):
// taken from the nearer entry instead, each output's time would be off by up to half
// an entry, and at 96 kHz into 44.1 kHz a 1 kHz tone's SINAD would be 80 dB instead
// of 90. Each product rounds down, half a unit on average, which over this many taps
// would leave a DC above the converter's noise: the sum gets it back.
struct StretchedTaps {
    const int64_t* row;
    const int64_t* next;
    int64_t fraction;   // 16 bits
    int taps;
    int64_t At(int k) const { return row[k] + (((next[k] - row[k]) * fraction) >> 16); }
};

// Where the taps of successive outputs start: (step - phase) x spacing / step as
// first + rest / step, carried from output to output without a division. The
// fraction is rest x floor(2^32 / step) >> 16, within a unit of rest x 2^16 / step.
struct StretchedWalk {
    const int64_t* bank;
    int step, spacing, length, whole, part, taps, longer;
    int64_t reciprocal;
    int first, rest;
    StretchedWalk(const int64_t* b, int s, int inc, int phase)
        : bank(b), step(s), spacing(StretchedSpacing(s, inc)), length(StretchedRow(spacing)) {
        const int64_t move = static_cast<int64_t>(inc) * spacing;
        whole = static_cast<int>(move / step);
        part = static_cast<int>(move % step);
        taps = kFilterLength / spacing;
        longer = kFilterLength % spacing;
        reciprocal = (int64_t{1} << 32) / step;
        const int64_t at = static_cast<int64_t>(step - phase) * spacing;
        first = static_cast<int>(at / step);
        rest = static_cast<int>(at % step);
    }
    // First runs from 0 to spacing; at spacing (phase 0) the fraction is 0 and row
    // spacing is row 0 from its second entry.
    StretchedTaps Taps() const {
        StretchedTaps t;
        t.row = bank + first * length;
        t.next = first < spacing ? t.row + length : t.row;
        t.fraction = (rest * reciprocal) >> 16;
        t.taps = first < spacing ? taps + (first < longer ? 1 : 0) : taps + (longer > 0 ? 1 : 0) - 1;
        return t;
    }
    // The phase advanced by inc and then wrapped `wraps` times.
    void Advance(int wraps) {
        first -= whole;
        rest -= part;
        if (rest < 0) {
            rest += step;
            --first;
        }
        first += wraps * spacing;
    }
};

template <int C>
inline void StretchedFrame(const StretchedTaps& t, const int32_t* in, int32_t* out, int channels) {
    const int n = C > 0 ? C : channels;
    int64_t sum[8] = {};
    for (int k = 0; k < t.taps; ++k, in += n) {
        const int64_t c = t.At(k);
        for (int ch = 0; ch < n; ++ch) sum[ch] += (c * in[ch]) >> 32;
    }
    for (int ch = 0; ch < n; ++ch) out[ch] = Finish(sum[ch] + t.taps / 2);
}

void BuildStretchBank(ResamplerState* s, int spacing) {
    const int length = StretchedRow(spacing);
    for (int r = 0; r <= spacing; ++r)
        for (int k = 0; k < length; ++k) {
            const int index = r + k * spacing;
            s->stretchBank[r * length + k] = index < kFilterLength ? s->coefficients[index] : 0;
        }
}

// One output frame of C channels at input position `in`; the sum is kept in 64 bits
// so an input that alternates at full scale cannot wrap it before the clamp.
template <int C>
inline void OneFrame(const int32_t* coefficients, const int32_t* in, int32_t* out, int step, int phase,
                     int channels) {
    const int n = C > 0 ? C : channels;
    const int stride = Stride(step);
    int64_t sum[8] = {};
    const int32_t* frame = in;
    for (int index = FirstIndex(step, phase); index < kFilterLength; index += stride, frame += n) {
        const int64_t c = coefficients[index];
        for (int ch = 0; ch < n; ++ch) sum[ch] += (c * frame[ch]) >> 32;
    }
    for (int ch = 0; ch < n; ++ch) out[ch] = Finish(sum[ch]);
}

// phase * 480 / step without a division per output: a reciprocal that is exact while
// phase * 480 * step stays below 2^32, i.e. for output rates below 299 kHz.
struct WideIndex {
    int step;
    uint64_t reciprocal;
    bool exact;
    explicit WideIndex(int s)
        : step(s),
          reciprocal((uint64_t{1} << 32) / static_cast<uint64_t>(s) + 1),
          exact(static_cast<uint64_t>(s) * static_cast<uint64_t>(s) * kWidestStride < (uint64_t{1} << 32)) {}
    int First(int phase) const {
        if (step == kWidestStride) return kWidestStride - phase;
        const uint64_t n = static_cast<uint64_t>(phase) * kWidestStride;
        const int q = exact ? static_cast<int>((n * reciprocal) >> 32) : static_cast<int>(n / step);
        return kWidestStride - q;
    }
};

// The bank row of a frame's taps, from 48 kHz output up and at 44.1 kHz. Above 32 kHz
// the per-instance table is h x 4096 like the shared one, so a bank serves both kinds.
struct WideBank {
    static constexpr int kTaps = kWideTaps;
    WideIndex index;
    explicit WideBank(int step) : index(step) {}
    const int32_t* Row(int phase) const { return gWideBank[index.First(phase)]; }
};
struct CdBank {
    static constexpr int kTaps = kCdTaps;
    explicit CdBank(int) {}
    const int32_t* Row(int phase) const { return gCdBank[kCdStride - phase]; }
};

// One output frame from a bank row, the sum in 64 bits.
template <int C, int Taps>
inline void BankFrame(const int32_t* taps, const int32_t* in, int32_t* out) {
    int64_t sum[C] = {};
    for (int k = 0; k < Taps; ++k) {
        const int64_t c = taps[k];
        for (int ch = 0; ch < C; ++ch) sum[ch] += (c * in[k * C + ch]) >> 32;
    }
    for (int ch = 0; ch < C; ++ch) out[ch] = Finish(sum[ch]);
}

#if defined(__x86_64__)
// The same sums four taps at a time. Each tap is 16 bits of filter times 4096, so each
// product shifted by 32 is at most 27658 x 2048 + 1 in magnitude and one output's 18
// of them add up to less than 2^31: a 32-bit sum of the high halves is exact, as the
// 64-bit one.
__attribute__((target("avx2"))) inline int32_t EvenLanes(__m128i v) {
    return _mm_cvtsi128_si32(v) + _mm_extract_epi32(v, 2);
}
__attribute__((target("avx2"))) inline int32_t HighSum(__m256i acc) {
    return EvenLanes(_mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1)));
}

template <int C, int Taps>
__attribute__((target("avx2"))) inline void BankFrameAvx2(const int32_t* taps, const int32_t* in,
                                                          int32_t* out) {
    static_assert(Taps % 4 == 0 || Taps % 4 == 2, "four taps at a time, then two");
    __m256i acc[C];
    for (int ch = 0; ch < C; ++ch) acc[ch] = _mm256_setzero_si256();
    int k = 0;
    for (; k + 4 <= Taps; k += 4) {
        const __m256i c = _mm256_cvtepu32_epi64(_mm_load_si128(reinterpret_cast<const __m128i*>(taps + k)));
        if constexpr (C == 1) {
            const __m256i x =
                _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)));
            acc[0] = _mm256_add_epi32(acc[0], _mm256_srli_epi64(_mm256_mul_epi32(c, x), 32));
        } else {
            // Four frames: left samples in the low halves of the 64-bit lanes, right in the high.
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * k));
            acc[0] = _mm256_add_epi32(acc[0], _mm256_srli_epi64(_mm256_mul_epi32(c, x), 32));
            acc[1] = _mm256_add_epi32(acc[1],
                                      _mm256_srli_epi64(_mm256_mul_epi32(c, _mm256_srli_epi64(x, 32)), 32));
        }
    }
    int32_t tail[C] = {};
    if constexpr (Taps % 4 == 2) {
        // The last two taps; the frames beyond them are not read.
        const __m128i c = _mm_cvtepu32_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(taps + k)));
        if constexpr (C == 1) {
            const __m128i x = _mm_cvtepu32_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + k)));
            tail[0] = EvenLanes(_mm_srli_epi64(_mm_mul_epi32(c, x), 32));
        } else {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * k));
            tail[0] = EvenLanes(_mm_srli_epi64(_mm_mul_epi32(c, x), 32));
            tail[1] = EvenLanes(_mm_srli_epi64(_mm_mul_epi32(c, _mm_srli_epi64(x, 32)), 32));
        }
    }
    for (int ch = 0; ch < C; ++ch) out[ch] = Finish(HighSum(acc[ch]) + tail[ch]);
}

// The stretched frame four taps at a time, as BankFrameAvx2. Each coefficient between
// its two entries takes the low 32 bits of (difference x fraction) >> 16, which are
// the same for a logical as for an arithmetic shift; at a fraction of 0 it is the
// entry itself. The last one to three taps load their frames under a mask, so no frame
// beyond them is read; the rows run on far enough for the coefficients.
// In stereo one accumulator takes both channels: the left products' high halves
// shifted into the even lanes, the right ones' already in the odd lanes.
template <int C, bool Between>
__attribute__((target("avx2"))) inline __m256i FourStretchedTaps(const StretchedTaps& t, int k, __m256i x,
                                                                 __m256i fraction, __m256i acc) {
    __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(t.row + k));
    if constexpr (Between) {
        const __m256i d =
            _mm256_sub_epi64(_mm256_load_si256(reinterpret_cast<const __m256i*>(t.next + k)), c);
        c = _mm256_add_epi32(c, _mm256_srli_epi64(_mm256_mul_epi32(d, fraction), 16));
    }
    const __m256i left = _mm256_srli_epi64(_mm256_mul_epi32(c, x), 32);
    if constexpr (C == 1) return _mm256_add_epi32(acc, left);
    const __m256i right = _mm256_mul_epi32(c, _mm256_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 1, 1)));
    return _mm256_add_epi32(acc, _mm256_blend_epi32(left, right, 0xAA));
}

template <int C, bool Between>
__attribute__((target("avx2"))) inline void StretchedFrameAvx2(const StretchedTaps& t, const int32_t* in,
                                                               int32_t* out) {
    const __m256i fraction = _mm256_set1_epi64x(t.fraction);
    __m256i acc = _mm256_setzero_si256();
    int k = 0;
    for (; k + 4 <= t.taps; k += 4) {
        const __m256i x =
            C == 1 ? _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)))
                   : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * k));
        acc = FourStretchedTaps<C, Between>(t, k, x, fraction, acc);
    }
    if (const int left = t.taps - k) {
        const __m256i x =
            C == 1 ? _mm256_cvtepu32_epi64(_mm_maskload_epi32(
                         in + k, _mm_cmpgt_epi32(_mm_set1_epi32(left), _mm_setr_epi32(0, 1, 2, 3))))
                   : _mm256_maskload_epi32(in + 2 * k,
                                           _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * left),
                                                              _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        acc = FourStretchedTaps<C, Between>(t, k, x, fraction, acc);
    }
    const int bias = t.taps / 2;
    if constexpr (C == 1) {
        out[0] = Finish(int64_t{HighSum(acc)} + bias);
    } else {
        __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        sum = _mm_add_epi32(sum, _mm_unpackhi_epi64(sum, sum));
        out[0] = Finish(int64_t{_mm_cvtsi128_si32(sum)} + bias);
        out[1] = Finish(int64_t{_mm_extract_epi32(sum, 1)} + bias);
    }
}

// Before this is set (another file's static start-up) the portable kernel runs.
const bool gHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The frame kernel for one call: a bank at 44.1 kHz and from 48 kHz up, the general
// loop elsewhere (where the tap count varies with the phase).
template <int C>
inline void Frame(const int32_t* coefficients, const int32_t* in, int32_t* out, int step, int phase,
                  int channels, const WideBank& wide) {
    if constexpr (C == 1 || C == 2) {
        if (step >= kWidestStride) {
            BankFrame<C, WideBank::kTaps>(wide.Row(phase), in, out);
            return;
        }
        if (step == kCdStride) {
            BankFrame<C, CdBank::kTaps>(CdBank(step).Row(phase), in, out);
            return;
        }
    }
    OneFrame<C>(coefficients, in, out, step, phase, channels);
}

#if defined(__x86_64__)
// The two loops below with the vector kernel over a bank, mono and stereo.
template <int C, typename Bank>
__attribute__((target("avx2"))) int BankOutputDrivenAvx2(const int32_t* in, int32_t* out, int outFrames,
                                                         int step, int inc, int* phaseInOut) {
    const Bank bank(step);
    int phase = *phaseInOut;
    int consumed = 0;
    for (int j = 0; j < outFrames; ++j) {
        BankFrameAvx2<C, Bank::kTaps>(bank.Row(phase), in + static_cast<size_t>(consumed) * C,
                                      out + static_cast<size_t>(j) * C);
        phase += inc;
        while (phase >= step) {
            phase -= step;
            ++consumed;
        }
    }
    *phaseInOut = phase;
    return consumed;
}

template <int C, typename Bank>
__attribute__((target("avx2"))) int BankInputDrivenAvx2(const int32_t* in, int32_t* out, int inFrames,
                                                        int margin, int step, int inc, int* phaseInOut,
                                                        int* made) {
    const Bank bank(step);
    int phase = *phaseInOut;
    int consumed = 0;
    int frames = 0;
    while (consumed + margin <= inFrames) {
        BankFrameAvx2<C, Bank::kTaps>(bank.Row(phase), in + static_cast<size_t>(consumed) * C,
                                      out + static_cast<size_t>(frames) * C);
        ++frames;
        phase += inc;
        while (phase >= step) {
            phase -= step;
            ++consumed;
        }
    }
    *phaseInOut = phase;
    *made = frames;
    return consumed;
}
#endif

// The stretched kinds, output-driven (`outFrames` outputs) or input-driven (while
// `margin` frames lie beyond the position, outFrames < 0). Returns the frames consumed.
#if defined(__x86_64__)
template <int C>
__attribute__((target("avx2"))) int StretchedLoopAvx2(const int32_t* in, int32_t* out, int inFrames,
                                                      int margin, int outFrames, int* made,
                                                      ResamplerState* s) {
    const int step = Step(s), inc = Inc(s);
    StretchedWalk walk(s->stretchBank, step, inc, s->phase);
    const int whole = inc / step, part = inc % step;
    int phase = s->phase, consumed = 0, j = 0;
    for (; outFrames < 0 ? consumed + margin <= inFrames : j < outFrames; ++j) {
        const StretchedTaps t = walk.Taps();
        if (t.fraction)
            StretchedFrameAvx2<C, true>(t, in + static_cast<size_t>(consumed) * C,
                                        out + static_cast<size_t>(j) * C);
        else
            StretchedFrameAvx2<C, false>(t, in + static_cast<size_t>(consumed) * C,
                                         out + static_cast<size_t>(j) * C);
        int wraps = whole;
        phase += part;
        if (phase >= step) {
            phase -= step;
            ++wraps;
        }
        consumed += wraps;
        walk.Advance(wraps);
    }
    s->phase = phase;
    *made = j;
    return consumed;
}
#endif

template <int C>
int StretchedLoop(const int32_t* in, int32_t* out, int inFrames, int margin, int outFrames, int* made,
                  int channels, ResamplerState* s) {
#if defined(__x86_64__)
    if constexpr (C == 1 || C == 2) {
        if (gHasAvx2) return StretchedLoopAvx2<C>(in, out, inFrames, margin, outFrames, made, s);
    }
#endif
    const int n = C > 0 ? C : channels;
    const int step = Step(s), inc = Inc(s);
    StretchedWalk walk(s->stretchBank, step, inc, s->phase);
    const int whole = inc / step, part = inc % step;
    int phase = s->phase, consumed = 0, j = 0;
    for (; outFrames < 0 ? consumed + margin <= inFrames : j < outFrames; ++j) {
        StretchedFrame<C>(walk.Taps(), in + static_cast<size_t>(consumed) * n,
                          out + static_cast<size_t>(j) * n, n);
        int wraps = whole;
        phase += part;
        if (phase >= step) {
            phase -= step;
            ++wraps;
        }
        consumed += wraps;
        walk.Advance(wraps);
    }
    s->phase = phase;
    *made = j;
    return consumed;
}

template <int C>
int ConvertOutputDriven(const int32_t* in, int32_t* out, int outFrames, int channels, ResamplerState* s) {
    const int step = Step(s);
    const int inc = Inc(s);
    if (step <= 0 || inc <= 0 || outFrames <= 0) return 0;
    if (Stretched(step, inc)) {
        int made = 0;
        return StretchedLoop<C>(in, out, 0, 0, outFrames, &made, channels, s);
    }
#if defined(__x86_64__)
    if constexpr (C == 1 || C == 2) {
        if (gHasAvx2 && step >= kWidestStride)
            return BankOutputDrivenAvx2<C, WideBank>(in, out, outFrames, step, inc, &s->phase);
        if (gHasAvx2 && step == kCdStride)
            return BankOutputDrivenAvx2<C, CdBank>(in, out, outFrames, step, inc, &s->phase);
    }
#endif
    const int n = C > 0 ? C : channels;
    int consumed = 0;
    int phase = s->phase;
    const WideBank wide(step);
    for (int j = 0; j < outFrames; ++j) {
        Frame<C>(s->coefficients, in + static_cast<size_t>(consumed) * n, out + static_cast<size_t>(j) * n,
                 step, phase, n, wide);
        phase += inc;
        while (phase >= step) {
            phase -= step;
            ++consumed;
        }
    }
    s->phase = phase;
    return consumed;
}

template <int C>
int ConvertInputDriven(const int32_t* in, int32_t* out, int inFrames, int* outFrames, int channels,
                       ResamplerState* s) {
    int made = 0;
    int consumed = 0;
    const int step = Step(s);
    const int inc = Inc(s);
    if (step > 0 && inc > 0) {
        const int n = C > 0 ? C : channels;
        // At least 31 frames beyond the position, and never fewer than the filter
        // reaches: below 24.8 kHz output it reaches further than 31 frames.
        const bool stretched = Stretched(step, inc);
        int margin = stretched ? StretchedLookAhead(step, inc) : LookAhead(step);
        if (margin < 31) margin = 31;
        if (stretched) {
            consumed = StretchedLoop<C>(in, out, inFrames, margin, -1, &made, channels, s);
            if (outFrames) *outFrames = made;
            return consumed;
        }
#if defined(__x86_64__)
        if constexpr (C == 1 || C == 2) {
            if (gHasAvx2 && (step >= kWidestStride || step == kCdStride)) {
                consumed = step >= kWidestStride
                               ? BankInputDrivenAvx2<C, WideBank>(in, out, inFrames, margin, step, inc,
                                                                  &s->phase, &made)
                               : BankInputDrivenAvx2<C, CdBank>(in, out, inFrames, margin, step, inc,
                                                                &s->phase, &made);
                if (outFrames) *outFrames = made;
                return consumed;
            }
        }
#endif
        int phase = s->phase;
        const WideBank wide(step);
        while (consumed + margin <= inFrames) {
            Frame<C>(gShared, in + static_cast<size_t>(consumed) * n, out + static_cast<size_t>(made) * n,
                     step, phase, n, wide);
            ++made;
            phase += inc;
            while (phase >= step) {
                phase -= step;
                ++consumed;
            }
        }
        s->phase = phase;
    }
    if (outFrames) *outFrames = made;
    return consumed;
}

int ClampChannels(int channels) {
    if (channels < 1) return 1;
    return channels > 8 ? 8 : channels;
}

}   // namespace

void ResamplerBuildTables() { std::call_once(gTablesBuilt, BuildTablesOnce); }

const int32_t* ResamplerPrototype() {
    ResamplerBuildTables();
    return gPrototype;
}

int ResamplerLookAhead(int inputRate, int outputRate) {
    const int step = outputRate / 100, inc = inputRate / 100;
    if (step <= 0) return 0;
    return inc > 0 && Stretched(step, inc) ? StretchedLookAhead(step, inc) : LookAhead(step);
}

namespace {
// The stretched filter's taps lie closer together: scaled by spacing / stride they keep the gain.
void ScaleForStretch(ResamplerState* state, const int32_t* from) {
    const int step = state->outputRate / 100, inc = state->inputRate / 100;
    if (step <= 0 || inc <= 0 || !Stretched(step, inc)) return;
    const int spacing = StretchedSpacing(step, inc), stride = Stride(step);
    for (int k = 0; k < kResamplerTaps; ++k)
        state->coefficients[k] = static_cast<int32_t>(static_cast<int64_t>(from[k]) * spacing / stride);
    BuildStretchBank(state, spacing);
}
}   // namespace

void ResamplerInit(ResamplerState* state, int inputRate, int outputRate) {
    ResamplerBuildTables();
    state->phase = 0;
    state->inputRate = inputRate;
    state->outputRate = outputRate;
    for (int k = 0; k < kResamplerTaps; ++k) {
        // Up to 32 kHz the taps are sparser than at 44.1 kHz; scaling by the rate
        // brings the gain back to 1.
        const int64_t c = outputRate <= 32000
                              ? (static_cast<int64_t>(outputRate) * gPrototype[k] / 44100) * 4096
                              : static_cast<int64_t>(gPrototype[k]) * 4096;
        state->coefficients[k] = static_cast<int32_t>(c);
    }
    state->coefficients[kFilterLength] = 0;
    ScaleForStretch(state, state->coefficients);
}

void ResamplerInitShared(ResamplerState* state, int inputRate, int outputRate) {
    ResamplerBuildTables();
    state->phase = 0;
    state->inputRate = inputRate;
    state->outputRate = outputRate;
    ScaleForStretch(state, gShared);
}

int ResampleMono(const int32_t* in, int32_t* out, int outFrames, ResamplerState* s) {
    return ConvertOutputDriven<1>(in, out, outFrames, 1, s);
}
int ResampleStereo(const int32_t* in, int32_t* out, int outFrames, ResamplerState* s) {
    return ConvertOutputDriven<2>(in, out, outFrames, 2, s);
}
int ResampleMulti(const int32_t* in, int32_t* out, int outFrames, int channels, ResamplerState* s) {
    return ConvertOutputDriven<0>(in, out, outFrames, ClampChannels(channels), s);
}

int ResampleSharedMono(const int32_t* in, int32_t* out, int inFrames, int* outFrames, ResamplerState* s) {
    return ConvertInputDriven<1>(in, out, inFrames, outFrames, 1, s);
}
int ResampleSharedStereo(const int32_t* in, int32_t* out, int inFrames, int* outFrames, ResamplerState* s) {
    return ConvertInputDriven<2>(in, out, inFrames, outFrames, 2, s);
}
int ResampleSharedMulti(const int32_t* in, int32_t* out, int inFrames, int* outFrames, int channels,
                        ResamplerState* s) {
    return ConvertInputDriven<0>(in, out, inFrames, outFrames, ClampChannels(channels), s);
}
