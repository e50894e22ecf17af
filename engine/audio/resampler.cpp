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

// Input frames beyond the current position that one output can touch, for any phase.
int LookAhead(int step) {
    const int stride = Stride(step);
    return (kFilterLength - 1 + stride - 1) / stride + 1;
}

inline int32_t Finish(int64_t sum) {
    if (sum > kOutputClamp) sum = kOutputClamp;
    if (sum < -kOutputClamp) sum = -kOutputClamp;
    return static_cast<int32_t>(sum) * 32;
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

template <int C>
int ConvertOutputDriven(const int32_t* in, int32_t* out, int outFrames, int channels, ResamplerState* s) {
    const int step = Step(s);
    const int inc = Inc(s);
    if (step <= 0 || inc <= 0 || outFrames <= 0) return 0;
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
        int margin = LookAhead(step);
        if (margin < 31) margin = 31;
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

int ResamplerLookAhead(int outputRate) {
    const int step = outputRate / 100;
    return step > 0 ? LookAhead(step) : 0;
}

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
}

void ResamplerInitShared(ResamplerState* state, int inputRate, int outputRate) {
    ResamplerBuildTables();
    state->phase = 0;
    state->inputRate = inputRate;
    state->outputRate = outputRate;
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
