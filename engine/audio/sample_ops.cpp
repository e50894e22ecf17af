/*
 * Changes the channel layout of interleaved frames and mixes channels or whole buffers together,
 * scaling samples down before they are added. StereoPair gets each side through MixFrameToMono,
 * and no state is kept between calls.
 */
#include "audio/sample_ops.h"

#include <cstddef>
#include <cstring>

void ConvertChannels(int32_t* dst, int D, const int32_t* src, int S, int frames) {
    if (frames <= 0 || D <= 0) return;
    if (D == S) {
        // memmove lets dst and src overlap; widening in place would instead overwrite source
        // frames not yet read.
        std::memmove(dst, src, sizeof(int32_t) * static_cast<size_t>(frames) * D);
        return;
    }
    for (int i = 0; i < frames; ++i) {
        const int32_t* f = src + static_cast<size_t>(i) * S;
        int32_t* o = dst + static_cast<size_t>(i) * D;
        if (S == 1 && D == 2) {
            o[0] = o[1] = f[0];
        } else if (S == 2 && D == 1) {
            o[0] = (f[0] >> 1) + (f[1] >> 1);
        } else if (D < S) {
            for (int c = 0; c < D; ++c) o[c] = f[c];
        } else {
            for (int c = 0; c < S; ++c) o[c] = f[c];
            for (int c = S; c < D; ++c) o[c] = 0;
        }
    }
}

int32_t MixFrameToMono(const int32_t* frame, int channels) {
    if (channels <= 1) return frame[0];
    if (channels == 2) return (frame[0] >> 1) + (frame[1] >> 1);
    int64_t sum = 0;
    // Integer division drops each remainder, so three samples of 100 give 33 + 33 + 33 = 99.
    for (int c = 0; c < channels; ++c) sum += frame[c] / channels;
    return SaturateToInt32(sum);
}

void StereoPair(int32_t* dst, const int32_t* a, int A, const int32_t* b, int B, int frames) {
    for (int i = 0; i < frames; ++i) {
        dst[2 * i] = MixFrameToMono(a + static_cast<size_t>(i) * A, A);
        dst[2 * i + 1] = b ? MixFrameToMono(b + static_cast<size_t>(i) * B, B) : 0;
    }
}

void HalfSum(int32_t* dst, const int32_t* a, const int32_t* b, int samples) {
    // The shift drops each low bit: 3 and 5 give 1 + 2 = 3.
    for (int i = 0; i < samples; ++i) dst[i] = (a[i] >> 1) + (b[i] >> 1);
}
