#pragma once
// Channel conversions and small sample helpers of the audio path. Samples are
// int32 with the audio in the top bits; nothing here allocates.

#include <cstdint>

inline int32_t SaturateToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// dst has D channels, src S; equal counts copy, 1 -> 2 duplicates, 2 -> 1 halves
// the sum, fewer keep the first D, more fill the first S and zero the rest.
void ConvertChannels(int32_t* dst, int dstChannels, const int32_t* src, int srcChannels, int frames);
// One sample of a frame mixed to one channel: itself, half the sum, or each sample
// divided by the count and summed.
int32_t MixFrameToMono(const int32_t* frame, int channels);
// left = first source mixed to mono, right = second; a null second gives silence.
void StereoPair(int32_t* dst, const int32_t* a, int aChannels, const int32_t* b, int bChannels, int frames);
// dst[i] = a[i] / 2 + b[i] / 2 (each halved before adding, so it cannot overflow).
void HalfSum(int32_t* dst, const int32_t* a, const int32_t* b, int samples);
