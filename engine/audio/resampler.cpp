#include "audio/resampler.h"

#include <cstddef>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

constexpr int kFilterLength = kResamplerTaps - 1;   // entry 7680 is always 0
constexpr int kFilterCentre = 3840;
constexpr double kFilterScale = 27658.56;   // peak 27658, sum 14447736
constexpr double kSincPeriod = 7680.0 / 14.7;
constexpr int32_t kOutputClamp = (1 << 26) - 1;

int32_t gPrototype[kResamplerTaps];
int32_t gShared[kResamplerTaps];
std::once_flag gTablesBuilt;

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
}

int Step(const ResamplerState* s) { return s->outputRate / 100; }
int Inc(const ResamplerState* s) { return s->inputRate / 100; }

// Taps are `step` indices apart, so the filter's gain is 441 / step and its corner
// sits near 0.46 of the output rate. Above 48 kHz output that would cost 6.7 dB at
// 96 kHz and 12.8 dB at 192 kHz, and the corner would climb past the input's own
// band, letting the images through. Above 48 kHz the taps therefore stay 480
// indices apart and the phase is scaled to that spacing: every output rate from
// 48 kHz up keeps the 48 kHz gain (441 / 480) and a corner below the input band.
constexpr int kWidestStride = 480;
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

template <int C>
int ConvertOutputDriven(const int32_t* in, int32_t* out, int outFrames, int channels, ResamplerState* s) {
    const int step = Step(s);
    const int inc = Inc(s);
    if (step <= 0 || inc <= 0 || outFrames <= 0) return 0;
    const int n = C > 0 ? C : channels;
    int consumed = 0;
    int phase = s->phase;
    for (int j = 0; j < outFrames; ++j) {
        OneFrame<C>(s->coefficients, in + static_cast<size_t>(consumed) * n, out + static_cast<size_t>(j) * n,
                    step, phase, n);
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
        int phase = s->phase;
        while (consumed + margin <= inFrames) {
            OneFrame<C>(gShared, in + static_cast<size_t>(consumed) * n, out + static_cast<size_t>(made) * n,
                        step, phase, n);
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
